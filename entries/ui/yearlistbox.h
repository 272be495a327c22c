#pragma once

#include "entries/fiscalyear.h"

#include <QComboBox>

class QStandardItemModel;
class QTreeView;

// A fiscal-year list: closed it shows "[id]  description" (at most 60 characters); its
// drop-down is a table of the years with the columns "Nº", "Ejercicio", "Inicio" and "Fin".
class YearListBox : public QComboBox
{
    Q_OBJECT

public:
    explicit YearListBox(QWidget *parent = nullptr);

    // Lists the years in the order given, selecting the first (none when empty), quietly.
    void setYears(const QList<FiscalYear> &years);
    // The selected year's id; 0 when none is selected.
    int selectedYearId() const;
    QTreeView *table() const { return m_table; }

    static QString itemText(const FiscalYear &year);

    void showPopup() override;

private:
    QStandardItemModel *m_model;
    QTreeView *m_table;
};

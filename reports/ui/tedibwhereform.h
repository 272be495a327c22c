#pragma once

#include "reports/tnbibquery.h"

#include <QDialog>

namespace db {
class Company;
}
class Prompter;
class QLineEdit;
class QTableWidget;
class QTabWidget;

// The report definition editor: name, the columns to print, the conditions of the rows to
// list and the order. "Aceptar" stores the definition in one transaction and closes.
class TEdIBWhereForm : public QDialog
{
    Q_OBJECT

public:
    // `oldName` empty: a new definition ("Agregar Informe").
    TEdIBWhereForm(const db::Company &company, Prompter &prompter, const TNBIBQuery &query, const QString &oldName,
                   QWidget *parent = nullptr);

    // The definition as the controls hold it: complete rows only.
    ReportDefinition definition() const;
    QString savedName() const { return m_savedName; }

    void BtAceptarClick();
    // Grid rows; the field is chosen by its end-user name.
    void addColumnRow(const ColumnDefinition &column = {});
    void addConditionRow(const ConditionCode &condition = {});
    void addOrderRow(const OrderCode &order = {});

private:
    void offerConnectives();
    void fieldChosen(int row);
    void conditionFieldChosen(int row);
    void moveColumn(int delta);
    const QueryField *rowField(const QTableWidget *grid, int row, int column) const;

    const db::Company &m_company;
    Prompter &m_prompter;
    TNBIBQuery m_query;
    QString m_oldName, m_savedName;
    QLineEdit *m_EdNombre;
    QTabWidget *m_tabs;
    QTableWidget *m_columns, *m_conditions, *m_order;
};

#pragma once

#include "reports/tnbibquery.h"

#include <QDialog>

namespace db {
class Company;
}
class Prompter;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Gestor de informes": the report definitions of one query, with their descriptions; adds,
// changes and removes them, and chooses the current one.
class TMainForm : public QDialog
{
    Q_OBJECT

public:
    // An empty close caption hides the close button.
    TMainForm(const db::Company &company, Prompter &prompter, TNBIBQuery &query, const QString &selectCaption,
              const QString &closeCaption, QWidget *parent = nullptr);

    void BtAgregarClick();
    void BtModificarClick();
    void BtBorrarClick();
    void BtSeleccionarClick();
    // The name the list has selected (or its first); empty when the list is empty.
    QString selectedName() const;

protected:
    void done(int result) override;

private:
    void fill(const QString &select);
    void describe();
    void editor(const QString &oldName);

    const db::Company &m_company;
    Prompter &m_prompter;
    TNBIBQuery &m_query;
    QListWidget *m_list;
    QPlainTextEdit *m_columns, *m_filter, *m_order;
    QLabel *m_columnsLabel, *m_filterLabel, *m_orderLabel;
    QPushButton *m_agregar, *m_modificar, *m_borrar, *m_seleccionar;
};

// Opens the manager on the query; the chosen definition, or empty when closed without one.
QString OpenReportManager(const db::Company &company, Prompter &prompter, TNBIBQuery &query,
                          const QString &selectCaption, const QString &closeCaption, QWidget *parent = nullptr);

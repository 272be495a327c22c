#pragma once

#include "reports/reportsettings.h"

struct AppState;
class Prompter;
class QWidget;

// The accounting report commands of the main window. Each follows the same sequence: make
// its report.ini section current, show its option dialog, and send the report to the output
// the dialog was closed with.
class ReportCommands
{
public:
    ReportCommands(AppState &state, Prompter &prompter, QWidget *parent)
        : m_state(state), m_prompter(prompter), m_parent(parent)
    {
    }

    void ReportAccounts();
    void ReportBalance();
    void ReportDigest();
    void ReportJournal();
    void ReportSummary();
    void ReportLedger();
    void ReportAnalysis();
    // The VAT purchase (sales false) or sale book.
    void ReportVatBook(bool sales);
    void ReportVatPosition();
    // The report generator of a subject: "Compras", "Ventas", "Proveedores", "Clientes".
    void QueryReports(const QString &reportKey);
    // The journal of one entry, from the entry browser.
    void PrintEntry(int entryId);

    ReportSettings &settings() { return m_settings; }

private:
    AppState &m_state;
    Prompter &m_prompter;
    QWidget *m_parent;
    ReportSettings m_settings;
};

// Gives the entry browser the printed entry.
void ConnectEntryPrinting();

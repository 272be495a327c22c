#pragma once

#include "reports/accountqueries.h"

#include <QDate>
#include <QString>

namespace db {
class Statement;
class Transaction;
} // namespace db

// What the journal and the summarised journal are asked for.
struct JournalQuery
{
    // "Asientos a generar" of the summarised journal; the journal itself is Journal, and one
    // entry printed from the entry browser is Entry.
    enum class Form { Journal, WholePeriod, ByMonth, ByMonthPurchasesSales, Entry };

    Form form = Form::Journal;
    int fiscalYear = 0;
    ReportPeriod period;
    int first = 1; // "Número del primer asiento"
    bool opening = true, resultClosing = true, closing = true;
    int entry = 0; // the entry's id, for Entry
};
// PDIARIO, pAsResumen2 or PASIENTO: the journal's columns, amounts in cents, entry by entry (IDAS).
// pAsResum2 or pAsResum3: the summarised journal's columns, decimal amounts, grouped by NRO.
db::Statement QueryJournal(db::Transaction &tr, const JournalQuery &q);
// Whether the form's rows come in the journal's columns (else in those of pAsResum2).
bool HasJournalColumns(JournalQuery::Form form);

// pMayorF: the ledger of the range in the period.
struct LedgerQuery
{
    int fiscalYear = 0;
    AccountRange range;
    ReportPeriod period;
    bool monthlyTotals = false;
};
db::Statement QueryLedger(db::Transaction &tr, const LedgerQuery &q);

// pResCtaxMes or pResCtaxDia: one row per month of the year, or per day of a month.
struct AnalysisQuery
{
    int fiscalYear = 0;
    QString code; // stored code
    bool byDay = false;
    QDate month; // any day of the analysed month
};
db::Statement QueryAnalysis(db::Transaction &tr, const AnalysisQuery &q);

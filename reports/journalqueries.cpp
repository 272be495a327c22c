/*
 * Picks the stored procedure for each journal, ledger and analysis request and runs it in the
 * given transaction with positional parameters. It returns the statement for the caller to step
 * through. The journal's forms split into those that return the journal's columns and the two
 * summarised by-month ones.
 */
#include "reports/journalqueries.h"

#include "db/statement.h"
#include "db/transaction.h"

using namespace Qt::StringLiterals;

bool HasJournalColumns(JournalQuery::Form form)
{
    // True for Journal, WholePeriod and Entry; false for both by-month forms.
    return form == JournalQuery::Form::Journal || form == JournalQuery::Form::WholePeriod
        || form == JournalQuery::Form::Entry;
}

db::Statement QueryJournal(db::Transaction &tr, const JournalQuery &q)
{
    const ReportPeriod &p = q.period;
    switch (q.form) {
    case JournalQuery::Form::Journal:
        return tr.query(u"select * from PDIARIO(?, ?, ?, ?)"_s, {q.fiscalYear, p.start, p.end, int(q.opening)});
    case JournalQuery::Form::WholePeriod:
        return tr.query(u"select * from pAsResumen2(?, ?, ?, ?, ?, '')"_s,
                        {q.fiscalYear, p.start, p.end, q.first, int(q.opening)});
    case JournalQuery::Form::Entry: return tr.query(u"select * from PASIENTO(?, ?)"_s, {q.fiscalYear, q.entry});
    // The two by-month forms leave the switch to share one call that differs only in the
    // procedure's name.
    case JournalQuery::Form::ByMonth:
    case JournalQuery::Form::ByMonthPurchasesSales: break;
    }
    // ByMonth calls pAsResum2 and ByMonthPurchasesSales calls pAsResum3. The period start is
    // passed twice, and the three flags go as 0 or 1.
    const QString procedure = q.form == JournalQuery::Form::ByMonth ? u"pAsResum2"_s : u"pAsResum3"_s;
    return tr.query(
        u"select * from "_s + procedure + u"(?, ?, ?, ?, ?, ?, ?, ?, '')"_s,
        {q.fiscalYear, p.start, p.end, p.start, q.first, int(q.opening), int(q.resultClosing), int(q.closing)});
}

db::Statement QueryLedger(db::Transaction &tr, const LedgerQuery &q)
{
    // Day 0 of the date scale: the balance brought forward takes every earlier line.
    return tr.query(u"select * from pMayorF(?, ?, ?, ?, ?, ?, ?)"_s,
                    {q.fiscalYear, q.range.start, q.range.end, QDate(1899, 12, 30), q.period.start, q.period.end,
                     int(q.monthlyTotals)});
}

db::Statement QueryAnalysis(db::Transaction &tr, const AnalysisQuery &q)
{
    if (!q.byDay)
        return tr.query(u"select * from pResCtaxMes(?, ?)"_s, {q.code, q.fiscalYear});
    // Any day of the month is normalised to its first day, so 17 March becomes 1 March.
    const QDate first(q.month.year(), q.month.month(), 1);
    return tr.query(u"select * from pResCtaxDia(?, ?, ?)"_s, {q.code, first, q.fiscalYear});
}

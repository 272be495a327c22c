/*
 * Prints the summarised journal by running the journal query and passing its rows to the journal
 * layout, which reads each entry's number, debit and credit through the callbacks set here. The
 * worksheet comes from the shared journal sheet writer over the same query.
 */
#include "reports/tinfresumform.h"

#include "db/statement.h"
#include "reports/engine/statementsource.h"
#include "reports/journallayout.h"
#include "reports/reportsheets.h"

using namespace Qt::StringLiterals;

report::BandReport::Result TInfResumForm::generate(db::Transaction &tr, report::PageDocument &document,
                                                   const report::BandReport::Control &control)
{
    db::Statement rows = QueryJournal(tr, m_query);
    const int nro = rows.column(u"NRO"_s), debe = rows.column(u"DEBE"_s), haber = rows.column(u"HABER"_s);
    JournalLayout::Columns columns;
    // Column positions are looked up once by name. The callbacks hold the statement by reference,
    // so each call reads whatever row the statement is on at that moment.
    columns.entryKey = [&rows, nro] { return QString::number(rows.integer(nro)); };
    columns.debit = [&rows, debe] { return rows.cents(debe); };
    columns.credit = [&rows, haber] { return rows.cents(haber); };
    JournalLayout layout(report, rows, m_conf, m_company, m_sumasIguales, std::move(columns));
    report::StatementSource source(rows);
    return report.generate(source, document, control);
}

bool TInfResumForm::writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress)
{
    return WriteJournalSheet(tr, m_query, m_company, sheet, progress);
}

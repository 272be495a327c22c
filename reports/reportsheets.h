#pragma once

#include "base/companydata.h"
#include "reports/accountqueries.h"
#include "reports/journalqueries.h"
#include "reports/sheetwriter.h"

#include <optional>

namespace db {
class Transaction;
}

// The accounting reports as worksheets, read from the same procedure calls as the printed
// reports: the report line, the company rows, the period (when given), the headings on row 8
// and the data from row 9. Each returns false when cancelled or when the sheet failed
// (SheetWriter::error()).

// The five company rows from `firstRow`, and the period on row 6 when given.
void WriteCompanyRows(SheetWriter &sheet, const CompanyData &company, int firstRow,
                      const std::optional<ReportPeriod> &period);

bool WritePlanSheet(db::Transaction &tr, const PlanQuery &query, const CompanyData &company, SheetWriter &sheet,
                    const SheetProgress &progress = {});
bool WriteBalanceSheet(db::Transaction &tr, const BalanceQuery &query, const CompanyData &company, SheetWriter &sheet,
                       const SheetProgress &progress = {});
// The journal and the summarised journal ("Informe: ASIENTO RESUMEN" unless the form is the
// journal or one entry), in either form of rows.
bool WriteJournalSheet(db::Transaction &tr, const JournalQuery &query, const CompanyData &company, SheetWriter &sheet,
                       const SheetProgress &progress = {});
bool WriteLedgerSheet(db::Transaction &tr, const LedgerQuery &query, bool carryBalances, const CompanyData &company,
                      SheetWriter &sheet, const SheetProgress &progress = {});
bool WriteSumasSheet(db::Transaction &tr, const SumasQuery &query, const CompanyData &company, SheetWriter &sheet,
                     const SheetProgress &progress = {});
// `account`: the account as the dialog shows it; `year`: the fiscal year's text in the main window.
bool WriteAnalysisSheet(db::Transaction &tr, const AnalysisQuery &query, const QString &account, const QString &year,
                        const CompanyData &company, SheetWriter &sheet, const SheetProgress &progress = {});

// Text lines as a sheet, one line a row, cells split at "|", all plain text.
void WriteLinesSheet(const QStringList &lines, SheetWriter &sheet);

#pragma once

#include "reports/journalqueries.h"
#include "reports/reportform.h"

// The general ledger ("Libro Mayor"): per account its lines with the running balance, the
// balance brought forward ("Arrastrar Saldos"), the month totals of the procedure and the
// account's totals; each account on its own page when asked.
class TInfoMayForm : public ReportForm
{
public:
    struct Options
    {
        bool separatePages = false; // "Cuentas en hojas separadas"
        bool carryBalances = false; // "Arrastrar Saldos"
    };

    TInfoMayForm(const tReportConf &conf, const CompanyData &company, LedgerQuery query, Options options)
        : ReportForm(conf, company), m_query(std::move(query)), m_options(options)
    {
    }

    report::BandReport::Result generate(db::Transaction &tr, report::PageDocument &document,
                                        const report::BandReport::Control &control = {}) override;

    bool hasSheet() const override { return true; }
    bool writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress) override;

private:
    LedgerQuery m_query;
    Options m_options;
};

#pragma once

#include "reports/accountqueries.h"
#include "reports/reportform.h"

// "Sumas y Saldos": per account, a line per month with the month's and the accumulated
// debit, credit and balance. No rows, no pages.
class TFInfSumas : public ReportForm
{
public:
    TFInfSumas(const tReportConf &conf, const CompanyData &company, SumasQuery query)
        : ReportForm(conf, company), m_query(std::move(query))
    {
    }

    void prepare(const db::Connection &connection) override { FoldMonthlySums(connection, m_query.fiscalYear); }
    report::BandReport::Result generate(db::Transaction &tr, report::PageDocument &document,
                                        const report::BandReport::Control &control = {}) override;
    QString emptyMessage() const override;

    bool hasSheet() const override { return true; }
    bool writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress) override;

private:
    SumasQuery m_query;
};

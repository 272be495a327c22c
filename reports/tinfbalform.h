#pragma once

#include "reports/accountqueries.h"
#include "reports/reportform.h"

// "Balance": each account's balance of the period under the column of its level, and the
// sum of every level (credit minus debit).
class TInfBalForm : public ReportForm
{
public:
    TInfBalForm(const tReportConf &conf, const CompanyData &company, BalanceQuery query)
        : ReportForm(conf, company), m_query(std::move(query))
    {
    }

    void prepare(const db::Connection &connection) override { FoldMonthlySums(connection, m_query.fiscalYear); }
    report::BandReport::Result generate(db::Transaction &tr, report::PageDocument &document,
                                        const report::BandReport::Control &control = {}) override;

    bool hasSheet() const override { return true; }
    bool writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress) override;

private:
    BalanceQuery m_query;
};

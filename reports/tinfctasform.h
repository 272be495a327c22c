/*
 * Declares the chart-of-accounts report form. Its spreadsheet output comes from the same PlanQuery
 * as the printed one.
 */
#pragma once

#include "reports/accountqueries.h"
#include "reports/reportform.h"

// "Plan de Cuentas": code, abbreviation and name of every account of the range.
class TInfCtasForm : public ReportForm
{
public:
    TInfCtasForm(const tReportConf &conf, const CompanyData &company, PlanQuery query)
        : ReportForm(conf, company), m_query(std::move(query))
    {
    }

    report::BandReport::Result generate(db::Transaction &tr, report::PageDocument &document,
                                        const report::BandReport::Control &control = {}) override;

    bool hasSheet() const override { return true; }
    // Delegates to WritePlanSheet with the stored query and company data.
    bool writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress) override;

private:
    PlanQuery m_query;
};

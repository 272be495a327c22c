#pragma once

#include "reports/journalqueries.h"
#include "reports/reportform.h"

// The summarised journal by month: one entry per month, or per month the purchases and sales
// summarised and the generic entries as they are; laid out as the journal.
class TInfResumForm : public ReportForm
{
public:
    TInfResumForm(const tReportConf &conf, const CompanyData &company, JournalQuery query, bool sumasIguales)
        : ReportForm(conf, company), m_query(std::move(query)), m_sumasIguales(sumasIguales)
    {
    }

    report::BandReport::Result generate(db::Transaction &tr, report::PageDocument &document,
                                        const report::BandReport::Control &control = {}) override;

    bool hasSheet() const override { return true; }
    bool writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress) override;

private:
    JournalQuery m_query;
    bool m_sumasIguales;
};

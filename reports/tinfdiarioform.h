#pragma once

#include "reports/journalqueries.h"
#include "reports/reportform.h"

// The journal ("Libro Diario"), and the summarised journal of the whole period, which comes in
// the journal's columns: entry by entry with its lines, "Sumas iguales" when asked.
class TInfDiarioForm : public ReportForm
{
public:
    TInfDiarioForm(const tReportConf &conf, const CompanyData &company, JournalQuery query, bool sumasIguales)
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

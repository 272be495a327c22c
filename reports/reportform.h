#pragma once

#include "base/companydata.h"
#include "reports/engine/bandreport.h"
#include "reports/sheetwriter.h"
#include "reports/treportconf.h"

namespace db {
class Connection;
class Transaction;
} // namespace db
namespace report {
class PageDocument;
}

// A report of the program: its bands in the standard frame, filled from one procedure call.
// It keeps copies of the settings and the company data it was made with.
class ReportForm
{
public:
    ReportForm(const tReportConf &conf, const CompanyData &company) : m_conf(conf), m_company(company) { }
    virtual ~ReportForm() = default;
    ReportForm(const ReportForm &) = delete;
    ReportForm &operator=(const ReportForm &) = delete;

    report::BandReport report;

    // Housekeeping in transactions of its own before the report's transaction starts, so that
    // the report's snapshot already sees it.
    virtual void prepare(const db::Connection &) { }
    // Runs the procedure and lays the pages out into the document.
    virtual report::BandReport::Result generate(db::Transaction &tr, report::PageDocument &document,
                                                const report::BandReport::Control &control = {}) = 0;
    // The message shown instead of a preview when the report has no pages; empty when an
    // empty report still prints its frame.
    virtual QString emptyMessage() const { return {}; }
    // Whether the report has a worksheet layout.
    virtual bool hasSheet() const { return false; }
    // Writes the report as a worksheet from the same procedure call; false when cancelled or
    // when the sheet failed (its error()).
    virtual bool writeSheet(db::Transaction &tr, SheetWriter &sheet, const SheetProgress &progress)
    {
        Q_UNUSED(tr);
        Q_UNUSED(sheet);
        Q_UNUSED(progress);
        return false;
    }
    const tReportConf &conf() const { return m_conf; }

protected:
    tReportConf m_conf;
    CompanyData m_company;
};

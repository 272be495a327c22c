#pragma once

#include "base/companydata.h"
#include "money/cents.h"
#include "reports/reportframe.h"
#include "reports/treportconf.h"

#include <functional>
#include <optional>

namespace db {
class Statement;
}
namespace report {
class BandReport;
}

// The layout the journal and the summarised journal share: a group per entry with date,
// number and description, a line per posting, "Sumas iguales" under each entry when asked,
// and the count of entries and lines. The entry key and the amounts (in cents) are read
// through functions, since the two reports' queries differ in both. It must live while the
// report generates.
class JournalLayout
{
public:
    struct Columns
    {
        std::function<QString()> entryKey;
        std::function<Cents()> debit, credit;
    };

    JournalLayout(report::BandReport &report, db::Statement &rows, const tReportConf &conf, const CompanyData &company,
                  bool sumasIguales, Columns columns);
    JournalLayout(const JournalLayout &) = delete;
    JournalLayout &operator=(const JournalLayout &) = delete;

private:
    Columns m_columns;
    qint64 m_entries = 0, m_lines = 0;
    Cents m_debit, m_credit; // of the current entry
    std::optional<ReportFrame> m_frame;
};

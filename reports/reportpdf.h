#pragma once

#include "reports/engine/bandreport.h"

#include <QString>

namespace db {
class Transaction;
}
class ReportForm;

// Lays the report out straight into a PDF file: pages are written and freed as they are
// completed, so memory stays bounded however long the report. `control` (the wait window)
// may cancel. Returns the message to show, empty on success; `empty` tells a report without
// pages apart (no file is written then).
QString WriteReportPdf(ReportForm &form, db::Transaction &tr, const QString &fileName,
                       const report::BandReport::Control &control, bool *empty = nullptr, bool *cancelled = nullptr);

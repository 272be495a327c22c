#pragma once

#include "reports/sheetwriter.h"

#include <QStringList>

namespace db {
class Transaction;
}
class ReportForm;

// Writes the report as a worksheet to fileName, in the form its extension chooses (".xlsx",
// else the legacy ".xls"). The file appears only once complete. Returns the message to show,
// empty on success or when cancelled (`cancelled` tells).
QString ExportReportToSpreadsheet(ReportForm &form, db::Transaction &tr, const QString &fileName,
                                  const SheetProgress &progress = {}, bool *cancelled = nullptr);

// Text lines as a worksheet, one line a row, cells split at "|". The message to show, empty
// on success.
QString SaveLinesAsSpreadsheet(const QStringList &lines, const QString &fileName);

// The file name with the worksheet extension the dialog's filter implies when none was typed.
QString WithSheetExtension(const QString &fileName);

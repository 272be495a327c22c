/*
 * Writes reports, or plain text lines, to worksheet files through a SheetWriter opened from the
 * file name. Writer errors become the message returned to the caller.
 */
#include "reports/reportexport.h"

#include "reports/reportform.h"
#include "reports/reportsheets.h"

using namespace Qt::StringLiterals;

QString ExportReportToSpreadsheet(ReportForm &form, db::Transaction &tr, const QString &fileName,
                                  const SheetProgress &progress, bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    // The writer is dropped on any way out but a finished sheet: no partial file is left.
    const std::unique_ptr<SheetWriter> sheet = OpenSheetWriter(fileName);
    if (QString error = sheet->error(); !error.isEmpty())
        return error;
    if (!form.writeSheet(tr, *sheet, progress)) {
        const QString error = sheet->error();
        // A false return with no sheet error is reported as a cancellation with an empty message;
        // a real error is returned as the message.
        if (error.isEmpty() && cancelled)
            *cancelled = true;
        return error;
    }
    return sheet->finish();
}

QString SaveLinesAsSpreadsheet(const QStringList &lines, const QString &fileName)
{
    const std::unique_ptr<SheetWriter> sheet = OpenSheetWriter(fileName);
    WriteLinesSheet(lines, *sheet);
    if (QString error = sheet->error(); !error.isEmpty())
        return error;
    return sheet->finish();
}

QString WithSheetExtension(const QString &fileName)
{
    // For example, "libro" becomes "libro.xlsx", while "Libro.XLS" is kept as typed.
    if (fileName.endsWith(u".xls"_s, Qt::CaseInsensitive) || fileName.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return fileName;
    return fileName + u".xlsx"_s;
}

#pragma once

#include "money/cents.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

// One worksheet being written, whatever the file's form. Columns and rows are 1-based.
// Nothing reaches the file's name until finish() succeeds: a failed or abandoned sheet
// leaves no file, and an old file of that name intact.
class SheetWriter
{
public:
    // The cell styles of the reports (the legacy form's attribute flags).
    enum Flag { Plain = 0, Shaded = 0x004, Centred = 0x100, Right = 0x200 };

    virtual ~SheetWriter() = default;

    virtual void text(int column, int row, const QString &text, int flags = Plain) = 0;
    virtual void number(int column, int row, double value, int flags = Plain) = 0;
    // In currency units, shown with two decimals.
    virtual void amount(int column, int row, Cents value, int flags = Plain) = 0;
    virtual void date(int column, int row, const QDate &date, int flags = Plain) = 0;
    // Rows 1..rows stay in view while scrolling; columns are fitted to the cells from that row on.
    virtual void freezeRows(int rows) { Q_UNUSED(rows); }
    // Why the sheet cannot be written (a cell beyond what the form holds, a write error);
    // empty while it can.
    virtual QString error() const = 0;
    // Writes the file whole; the message to show, empty on success.
    virtual QString finish() = 0;
};

// Asked every few rows; false cancels.
using SheetProgress = std::function<bool(qint64 rows)>;

// A writer for the file by its extension: ".xlsx" the current form, anything else the legacy one.
std::unique_ptr<SheetWriter> OpenSheetWriter(const QString &fileName);
bool IsXlsxFileName(const QString &fileName);
// The legacy form's writer, in memory, for files and for tests.
std::unique_ptr<SheetWriter> OpenXlsSheetWriter(const QString &fileName);
// The current form holds 1,048,576 rows a sheet; the rows beyond go on in the next sheet
// ("Hoja2", ...) at the same place, counted from its first row.
std::unique_ptr<SheetWriter> OpenXlsxSheetWriter(const QString &fileName, int sheetRows = 1048576);

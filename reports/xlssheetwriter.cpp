/*
 * Writes report cells in either spreadsheet format. File names ending in .xlsx get the xlsx
 * writer; others get a TXLSfile-backed writer that passes each cell straight through, turning
 * amounts into numbers and dates into text.
 */
#include "reports/sheetwriter.h"

#include "base/datemask.h"
#include "reports/txlsfile.h"

using namespace Qt::StringLiterals;

namespace {

class XlsSheetWriter : public SheetWriter
{
public:
    explicit XlsSheetWriter(const QString &fileName)
    {
        m_file.fileName = fileName;
        m_file.Clear();
    }

    void text(int column, int row, const QString &text, int flags) override
    {
        m_file.WriteText(column, row, text, flags);
    }
    void number(int column, int row, double value, int flags) override
    {
        m_file.WriteNumber(column, row, value, flags);
    }
    void amount(int column, int row, Cents value, int flags) override
    {
        // Cents become whole units, so 12345 cents are written as 123.45.
        m_file.WriteNumber(column, row, double(value.value()) / 100.0, flags);
    }
    // The legacy form has no date cells: the system's short date, as text.
    void date(int column, int row, const QDate &date, int flags) override
    {
        m_file.WriteText(column, row, FormatDateMask(date, u"dd/mm/yyyy"), flags);
    }
    // Overflow is the only error reported while writing; any later failure comes back from finish
    // as the message from Save.
    QString error() const override { return m_file.overflowed() ? XlsTooBigMessage() : QString(); }
    QString finish() override { return m_file.Save(); }

private:
    TXLSfile m_file;
};

} // namespace

bool IsXlsxFileName(const QString &fileName)
{
    return fileName.endsWith(u".xlsx"_s, Qt::CaseInsensitive);
}

std::unique_ptr<SheetWriter> OpenXlsSheetWriter(const QString &fileName)
{
    return std::make_unique<XlsSheetWriter>(fileName);
}

std::unique_ptr<SheetWriter> OpenSheetWriter(const QString &fileName)
{
    // The test ignores case. "Libro.XLSX" gets the xlsx writer, while ".xls" or a name with no
    // extension gets the legacy one.
    return IsXlsxFileName(fileName) ? OpenXlsxSheetWriter(fileName) : OpenXlsSheetWriter(fileName);
}

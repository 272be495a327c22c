/*
 * Writes report cells into an xlsx workbook through libxlsxwriter, spreading rows over numbered
 * sheets once a sheet holds sheetRows rows. Each cell call goes through place, which checks the
 * position, records the widest content per column and creates sheets on demand. It then goes
 * through format, which caches one libxlsxwriter format per pair of flags and kind. The first
 * failure is kept in m_error and turns every later write into a no-op. finish sets column widths,
 * closes the workbook into a temporary file beside the target and renames that file over the final
 * name.
 */
#include "reports/sheetwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class XlsxSheetWriter : public SheetWriter
{
public:
    XlsxSheetWriter(const QString &fileName, int sheetRows) : m_fileName(fileName), m_sheetRows(sheetRows)
    {
        // Written beside its final name and renamed there once complete.
        const QFileInfo info(fileName);
        // Example: "/data/Libro.xlsx" gives the hidden template "/data/.Libro.xlsx.XXXXXX", so the
        // final rename stays within one directory.
        m_temporary.setFileTemplate(info.absoluteDir().filePath(u"."_s + info.fileName() + u".XXXXXX"_s));
        if (!m_temporary.open()) {
            m_error = u"No se pudo crear el archivo "_s + fileName + u": "_s + m_temporary.errorString();
            return;
        }
        // The file is closed at once and only its reserved name is kept; libxlsxwriter opens that
        // path itself.
        m_temporary.close();
        m_temporaryName = QFile::encodeName(m_temporary.fileName());
        lxw_workbook_options options{};
        // Rows go to disk as they are completed: memory does not grow with the book.
        options.constant_memory = LXW_TRUE;
        // Zip64 lets the package grow past the 4 GB limit of plain zip archives.
        options.use_zip64 = LXW_TRUE;
        m_book = workbook_new_opt(m_temporaryName.constData(), &options);
        if (!m_book)
            m_error = u"No se pudo crear el archivo "_s + fileName;
    }

    ~XlsxSheetWriter() override
    {
        // Only a book that finish did not close is freed here. finish clears the pointer after
        // closing, so the book is never freed twice.
        if (m_book)
            lxw_workbook_free(m_book);
    }

    void text(int column, int row, const QString &text, int flags) override
    {
        if (lxw_worksheet *sheet = place(column, row, flags, text.size())) {
            const QByteArray utf8 = text.toUtf8();
            check(worksheet_write_string(sheet, m_row, m_column, utf8.constData(), format(flags, Kind::Text)));
        }
    }
    void number(int column, int row, double value, int flags) override
    {
        // Width is judged by the number's default text, so 1234.5 counts as 6 characters.
        if (lxw_worksheet *sheet = place(column, row, flags, QString::number(value).size()))
            check(worksheet_write_number(sheet, m_row, m_column, value, format(flags, Kind::Number)));
    }
    void amount(int column, int row, Cents value, int flags) override
    {
        if (lxw_worksheet *sheet = place(column, row, flags, value.format(u",0.00").size()))
            check(worksheet_write_number(sheet, m_row, m_column, double(value.value()) / 100.0,
                                         format(flags, Kind::Amount)));
    }
    void date(int column, int row, const QDate &date, int flags) override
    {
        // 10 is the length of the dd/mm/yyyy format given to date cells.
        if (lxw_worksheet *sheet = place(column, row, flags, 10)) {
            // The time parts are zero, so the cell holds the date at midnight.
            lxw_datetime value{date.year(), date.month(), date.day(), 0, 0, 0};
            check(worksheet_write_datetime(sheet, m_row, m_column, &value, format(flags, Kind::Date)));
        }
    }
    // Takes effect only if called before the first cell, because panes are frozen when the first
    // sheet is created.
    void freezeRows(int rows) override { m_freeze = rows; }
    QString error() const override { return m_error; }

    QString finish() override
    {
        if (!m_error.isEmpty())
            return m_error;
        // A book with no cells still gets one empty sheet, since a workbook needs at least one.
        if (m_sheets.empty())
            sheet(0);
        for (size_t i = 0; i < m_widths.size(); ++i) {
            // Example: a widest value of 12 characters gives width 14. Anything of 58 characters
            // or more is capped at 60.
            const double width = std::min(60.0, m_widths[i] + 2.0);
            // Every sheet gets the same widths, measured over the rows of all sheets.
            for (lxw_worksheet *s : m_sheets)
                worksheet_set_column(s, lxw_col_t(i), lxw_col_t(i), width, nullptr);
        }
        const lxw_error closed = workbook_close(m_book);
        m_book = nullptr;
        if (closed != LXW_NO_ERROR)
            return u"No se pudo escribir el archivo "_s + m_fileName + u": "_s
                + QString::fromUtf8(lxw_strerror(closed));
        // Widens the owner-only mode that QTemporaryFile creates files with, so the result reads
        // like an ordinarily created file.
        QFile::setPermissions(m_temporary.fileName(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                  | QFile::ReadOther);
        if (std::rename(m_temporaryName.constData(), QFile::encodeName(m_fileName).constData()) != 0)
            return u"No se pudo escribir el archivo "_s + m_fileName + u": "_s
                + QString::fromLocal8Bit(std::strerror(errno));
        // After the rename the temporary path no longer exists. On every earlier return autoremove
        // stays on, and the temporary file is deleted along with the writer.
        m_temporary.setAutoRemove(false);
        return {};
    }

private:
    enum class Kind { Text, Number, Amount, Date };

    lxw_worksheet *sheet(size_t index)
    {
        // Sheets are added in order up to the index asked for, named Hoja1, Hoja2 and so on.
        while (m_sheets.size() <= index) {
            const QByteArray name = (u"Hoja"_s + QString::number(m_sheets.size() + 1)).toUtf8();
            lxw_worksheet *s = workbook_add_worksheet(m_book, name.constData());
            // Only the first sheet gets frozen header rows.
            if (m_freeze > 0 && m_sheets.empty())
                worksheet_freeze_panes(s, lxw_row_t(m_freeze), 0);
            m_sheets.push_back(s);
        }
        return m_sheets[index];
    }

    // The sheet and the 0-based place of a cell; null once the book has failed.
    lxw_worksheet *place(int column, int row, int flags, qsizetype width)
    {
        Q_UNUSED(flags);
        // Positions are 1-based. Rows or columns below 1 are dropped without an error, while a
        // column past 16384, the xlsx limit, records one.
        if (!m_error.isEmpty() || !m_book || column < 1 || row < 1 || column > 16384) {
            if (m_error.isEmpty() && (column > 16384))
                m_error = u"El informe tiene más columnas de las que caben en una planilla."_s;
            return nullptr;
        }
        // Example: with sheetRows 1000, row 1001 goes to the second sheet as its 0-based row 0.
        m_row = lxw_row_t((row - 1) % m_sheetRows);
        m_column = lxw_col_t(column - 1);
        // Rows before the frozen count are left out of the widths; with no freeze, every row
        // counts.
        if (row >= m_freeze) {
            if (m_widths.size() < size_t(column))
                m_widths.resize(size_t(column), 0.0);
            m_widths[size_t(column - 1)] = std::max(m_widths[size_t(column - 1)], double(width));
        }
        return sheet(size_t((row - 1) / m_sheetRows));
    }

    lxw_format *format(int flags, Kind kind)
    {
        // The kind takes bits 16 and up, so flags are expected to fit in the low 16 bits.
        const int key = flags | (int(kind) << 16);
        auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found->second;
        if (flags == Plain && kind == Kind::Text)
            return m_formats[key] = nullptr;
        lxw_format *f = workbook_add_format(m_book);
        if (flags & Shaded) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, 0xD9D9D9);
        }
        // Centred wins when both alignments are set.
        if (flags & Centred)
            format_set_align(f, LXW_ALIGN_CENTER);
        else if (flags & Right)
            format_set_align(f, LXW_ALIGN_RIGHT);
        if (kind == Kind::Amount)
            format_set_num_format(f, "#,##0.00");
        else if (kind == Kind::Date)
            format_set_num_format(f, "dd/mm/yyyy");
        return m_formats[key] = f;
    }

    void check(lxw_error e)
    {
        // Only the first error is kept, so the message names the failure that started the trouble.
        if (e != LXW_NO_ERROR && m_error.isEmpty())
            m_error = u"No se pudo escribir el archivo "_s + m_fileName + u": "_s + QString::fromUtf8(lxw_strerror(e));
    }

    QString m_fileName;
    int m_sheetRows;
    QTemporaryFile m_temporary;
    QByteArray m_temporaryName;
    lxw_workbook *m_book = nullptr;
    std::vector<lxw_worksheet *> m_sheets;
    std::map<int, lxw_format *> m_formats;
    std::vector<double> m_widths;
    int m_freeze = 0;
    lxw_row_t m_row = 0;
    lxw_col_t m_column = 0;
    QString m_error;
};

} // namespace

std::unique_ptr<SheetWriter> OpenXlsxSheetWriter(const QString &fileName, int sheetRows)
{
    return std::make_unique<XlsxSheetWriter>(fileName, sheetRows);
}

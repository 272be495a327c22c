#pragma once

#include <QByteArray>
#include <QString>

// The legacy worksheet file (.xls in its earliest binary form): a beginning-of-file record,
// the sheet's extent, text and number cells in the order written, an end-of-file record.
// Columns and rows are 1-based for the caller. The form holds at most 16,384 rows and 256
// columns: a cell beyond is refused and Save says so instead of writing a cut sheet.
class TXLSfile
{
public:
    enum Flag {
        Hidden = 0x001,
        Locked = 0x002,
        Shaded = 0x004,
        BottomBorder = 0x008,
        TopBorder = 0x010,
        RightBorder = 0x020,
        LeftBorder = 0x040,
        AlignLeft = 0x080,
        AlignCenter = 0x100,
        AlignRight = 0x200,
        Fill = 0x400,
    };
    static constexpr int MaxRows = 16384, MaxColumns = 256;

    QString fileName;

    // Drops every cell and starts a new sheet.
    void Clear();
    // Texts beyond 255 characters are cut there.
    void WriteText(int column, int row, const QString &text, int flags = 0);
    void WriteNumber(int column, int row, double value, int flags = 0);
    // Writes the file anew under fileName, whole or not at all. Returns the message to show,
    // empty on success.
    QString Save() const;

    // The bytes Save writes.
    QByteArray bytes() const;
    // Whether a cell fell outside what the form holds.
    bool overflowed() const { return m_overflow; }

    static QByteArray attributes(int flags);

private:
    bool place(int column, int row);

    QByteArray m_cells;
    int m_lastRow = 0, m_lastColumn = 0; // 1-based; 0 while the sheet is empty
    bool m_overflow = false;
};

// The message of a sheet too big for the legacy form.
QString XlsTooBigMessage();

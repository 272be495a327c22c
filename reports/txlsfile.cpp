/*
 * Builds a legacy binary worksheet in memory and writes it to disk. Each Write call first checks
 * the cell through place, which widens the tracked extent or sets the overflow flag. It then
 * appends one little-endian record to m_cells: type, body length, body. bytes wraps those cells
 * with a beginning-of-file, code-page and extent record in front and an end-of-file record behind.
 * Save refuses to write once overflow is set; otherwise it commits the whole file at once.
 */
#include "reports/txlsfile.h"

#include "base/windows1252.h"

#include <QSaveFile>
#include <QtEndian>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

void put16(QByteArray &out, quint16 value)
{
    char b[2];
    qToLittleEndian(value, b);
    out.append(b, 2);
}

// The body length is stored in 16 bits.
void record(QByteArray &out, quint16 type, const QByteArray &body)
{
    put16(out, type);
    put16(out, quint16(body.size()));
    out.append(body);
}

} // namespace

QString XlsTooBigMessage()
{
    return u"El informe no cabe en una planilla .xls (hasta 16.384 filas y 256 columnas). "
           "Guárdelo como .xlsx."_s;
}

// Of the three attribute bytes, the first holds hidden and locked, the second stays zero, and the
// third holds shading, the borders and the alignment in its low bits. Example: AlignRight | Fill |
// TopBorder gives 3 + 4 = 7, ORed with 0x20, so the third byte is 0x27.
QByteArray TXLSfile::attributes(int flags)
{
    QByteArray a(3, '\0');
    quint8 b0 = 0, b2 = 0;
    if (flags & Hidden)
        b0 |= 0x80;
    if (flags & Locked)
        b0 |= 0x40;
    if (flags & Shaded)
        b2 |= 0x80;
    if (flags & BottomBorder)
        b2 |= 0x40;
    if (flags & TopBorder)
        b2 |= 0x20;
    if (flags & RightBorder)
        b2 |= 0x10;
    if (flags & LeftBorder)
        b2 |= 0x08;
    quint8 align = 0;
    // Only one alignment is kept: left wins over center, and center wins over right when several
    // flags are set.
    if (flags & AlignLeft)
        align = 1;
    else if (flags & AlignCenter)
        align = 2;
    else if (flags & AlignRight)
        align = 3;
    if (flags & Fill)
        align += 4;
    b2 |= align;
    a[0] = char(b0);
    a[2] = char(b2);
    return a;
}

void TXLSfile::Clear()
{
    m_cells.clear();
    m_lastRow = m_lastColumn = 0;
    m_overflow = false;
}

bool TXLSfile::place(int column, int row)
{
    // Coordinates are 1-based. Zero, negatives, or anything beyond 256 columns or 16,384 rows
    // drops the cell and sets overflow, which stays set until Clear.
    if (column < 1 || row < 1 || column > MaxColumns || row > MaxRows) {
        m_overflow = true;
        return false;
    }
    m_lastRow = std::max(m_lastRow, row);
    m_lastColumn = std::max(m_lastColumn, column);
    return true;
}

void TXLSfile::WriteText(int column, int row, const QString &text, int flags)
{
    if (!place(column, row))
        return;
    // The text is cut to 255 characters before encoding because its length goes into a single
    // byte.
    const QByteArray bytes = Windows1252::encode(QStringView(text).left(255));
    QByteArray body;
    // The stored row and column are 0-based, so cell (1, 1) is written as 0, 0.
    put16(body, quint16(row - 1));
    put16(body, quint16(column - 1));
    body.append(attributes(flags));
    body.append(char(quint8(bytes.size())));
    body.append(bytes);
    record(m_cells, 0x0004, body);
}

void TXLSfile::WriteNumber(int column, int row, double value, int flags)
{
    if (!place(column, row))
        return;
    QByteArray body;
    put16(body, quint16(row - 1));
    put16(body, quint16(column - 1));
    body.append(attributes(flags));
    quint64 bits;
    // memcpy takes the double's raw bits so they can be written little-endian whatever the host's
    // byte order.
    std::memcpy(&bits, &value, sizeof bits);
    char b[8];
    qToLittleEndian(bits, b);
    body.append(b, 8);
    record(m_cells, 0x0003, body);
}

QByteArray TXLSfile::bytes() const
{
    QByteArray out;
    QByteArray bof;
    put16(bof, 0);
    put16(bof, 0x0010);
    put16(bof, 0);
    record(out, 0x0809, bof);
    // Texts are Windows-1252: a reader told nothing would guess another code page for accents.
    QByteArray codePage;
    put16(codePage, 1252);
    record(out, 0x0042, codePage);
    // The extent as readers expect it: first row and column, then one past the last.
    QByteArray dimensions;
    put16(dimensions, 0);
    // m_lastRow is 1-based, so read as a 0-based bound it is one past the last row: cells reaching
    // row 3 store 3.
    put16(dimensions, quint16(m_lastRow));
    put16(dimensions, 0);
    put16(dimensions, quint16(m_lastColumn));
    record(out, 0x0000, dimensions);
    out.append(m_cells);
    record(out, 0x000A, {});
    return out;
}

QString TXLSfile::Save() const
{
    if (m_overflow)
        return XlsTooBigMessage();
    // QSaveFile writes to a temporary file and replaces fileName only on commit, so a failure
    // leaves any earlier file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return u"No se pudo crear el archivo "_s + fileName + u": "_s + file.errorString();
    const QByteArray data = bytes();
    // A short write and a failed commit both return the write error.
    if (file.write(data) != data.size() || !file.commit())
        return u"No se pudo escribir el archivo "_s + fileName + u": "_s + file.errorString();
    return {};
}

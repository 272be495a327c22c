/*
 * Reads spreadsheet files back into cells keyed by 1-based row and column. ReadXls walks a binary
 * record stream and checks its framing as it goes. ReadXlsx unzips the shared strings and every
 * numbered sheet. TextAt and RowsWith query the resulting cells.
 */
#include "reports/tests/sheetreader.h"

#include "base/windows1252.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

SheetCells ReadXls(const QString &fileName, int extent[4])
{
    SheetCells cells;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << fileName.toStdString();
        return cells;
    }
    const QByteArray data = file.readAll();
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    qsizetype at = 0;
    bool first = true, ended = false, codePage = false;
    // Each record is a 2-byte type and a 2-byte length, both little-endian, followed by the body;
    // at always points at the next record header.
    while (at + 4 <= data.size()) {
        const quint16 type = qFromLittleEndian<quint16>(p + at), length = qFromLittleEndian<quint16>(p + at + 2);
        const uchar *body = p + at + 4;
        // A length that runs past the file ends the read with the cells found so far.
        if (at + 4 + length > data.size()) {
            ADD_FAILURE() << "record past the end";
            return cells;
        }
        if (first && type != 0x0809)
            ADD_FAILURE() << "the file does not begin with BOF";
        first = false;
        // When extent is given, the first four 16-bit values of this record are copied into it.
        if (type == 0x0000 && extent)
            for (int i = 0; i < 4; ++i)
                extent[i] = qFromLittleEndian<quint16>(body + 2 * i);
        // Only a 2-byte body holding 1252 counts; a later code-page record can clear the flag
        // again.
        if (type == 0x0042)
            codePage = length == 2 && qFromLittleEndian<quint16>(body) == 1252;
        if (type == 0x0003 || type == 0x0004) {
            // Texts are Windows-1252 bytes: a reader must be told so before the first cell.
            if (!codePage) {
                ADD_FAILURE() << "no code-page record 1252 before the cells";
                codePage = true; // said once
            }
            SheetCell cell;
            const int row = qFromLittleEndian<quint16>(body) + 1, column = qFromLittleEndian<quint16>(body + 2) + 1;
            cell.attributes = QByteArray(reinterpret_cast<const char *>(body + 4), 3);
            if (type == 0x0003) {
                // Two row bytes, two column bytes, three attribute bytes and an 8-byte double make
                // 15.
                EXPECT_EQ(length, 15);
                quint64 bits = qFromLittleEndian<quint64>(body + 7);
                // Converted from little-endian as an integer first, then copied bit for bit, so
                // the double reads right on either host byte order.
                std::memcpy(&cell.number, &bits, 8);
                cell.isNumber = true;
            } else {
                // The text length is one byte, so at most 255 bytes follow the 8 fixed bytes.
                EXPECT_EQ(length, 8 + body[7]);
                cell.text = Windows1252::decode(QByteArrayView(reinterpret_cast<const char *>(body + 8), body[7]));
            }
            // A later cell at the same place replaces the earlier one.
            cells[{row, column}] = cell;
        }
        at += 4 + length;
        if (type == 0x000A) {
            ended = true;
            break;
        }
    }
    EXPECT_TRUE(ended) << "no EOF record";
    // Passes only if the EOF record ends exactly at the last byte.
    EXPECT_EQ(at, data.size()) << "bytes after EOF";
    return cells;
}

namespace {

QByteArray zipEntry(zip_t *archive, const char *name)
{
    zip_file_t *f = zip_fopen(archive, name, 0);
    if (!f)
        return {};
    QByteArray out;
    char buffer[65536];
    zip_int64_t n;
    // Reads until zip_fread returns 0 or an error; a missing entry and an empty entry both give an
    // empty array.
    while ((n = zip_fread(f, buffer, sizeof buffer)) > 0)
        out.append(buffer, qsizetype(n));
    zip_fclose(f);
    return out;
}

// "B12" -> (12, 2)
std::pair<int, int> cellPlace(QStringView ref)
{
    int column = 0, i = 0;
    while (i < ref.size() && ref[i].isLetter())
        column = column * 26 + (ref[i++].unicode() - 'A' + 1);
    return {ref.mid(i).toInt(), column};
}

} // namespace

SheetCells ReadXlsx(const QString &fileName)
{
    SheetCells cells;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    if (!archive) {
        ADD_FAILURE() << "not a zip: " << fileName.toStdString();
        return cells;
    }
    std::vector<QString> shared;
    {
        QXmlStreamReader xml(zipEntry(archive, "xl/sharedStrings.xml"));
        // Each si starts a new string and its t runs are joined, so rich text yields one plain
        // string. A workbook without this entry has no shared strings.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si")
                shared.push_back({});
            else if (xml.isStartElement() && xml.name() == u"t" && !shared.empty())
                shared.back() += xml.readElementText();
        }
    }
    int rowOffset = 0;
    // Reads sheet1, sheet2 and so on until a sheet is missing or empty.
    for (int sheet = 1;; ++sheet) {
        const QByteArray data = zipEntry(archive, ("xl/worksheets/sheet" + std::to_string(sheet) + ".xml").c_str());
        if (data.isEmpty())
            break;
        QXmlStreamReader xml(data);
        std::pair<int, int> place;
        QString type;
        SheetCell cell;
        int lastRow = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"c") {
                place = cellPlace(xml.attributes().value(u"r"_s));
                place.first += rowOffset;
                lastRow = std::max(lastRow, place.first);
                type = xml.attributes().value(u"t"_s).toString();
                cell = {};
            } else if (xml.isStartElement() && xml.name() == u"v") {
                const QString v = xml.readElementText();
                // s indexes the shared strings, str holds the text itself, and any other type is
                // read as a number.
                if (type == u"s")
                    cell.text = shared.at(size_t(v.toInt()));
                else if (type == u"str")
                    cell.text = v;
                else {
                    cell.number = v.toDouble();
                    cell.isNumber = true;
                }
            } else if (xml.isStartElement() && xml.name() == u"t") {
                cell.text += xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == u"c") {
                // The cell is stored at its end tag, so a cell with neither v nor t is stored as
                // empty text.
                cells[place] = cell;
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        // Each sheet's rows are shifted by 1048576, the row count of an xlsx sheet, so row 1 of
        // sheet 2 becomes 1048577.
        rowOffset += 1048576;
    }
    zip_close(archive);
    return cells;
}

QByteArray XlsxSheetXml(const QString &fileName, int n)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    const QByteArray xml = zipEntry(archive, ("xl/worksheets/sheet" + std::to_string(n) + ".xml").c_str());
    zip_close(archive);
    return xml;
}

QString TextAt(const SheetCells &cells, int row, int column)
{
    const auto found = cells.find({row, column});
    // Numeric cells and absent cells both give an empty string.
    return found == cells.end() || found->second.isNumber ? QString() : found->second.text;
}

std::vector<int> RowsWith(const SheetCells &cells, int column, const QString &text)
{
    std::vector<int> rows;
    for (const auto &[place, cell] : cells)
        if (place.second == column && !cell.isNumber && cell.text == text)
            rows.push_back(place.first);
    return rows;
}

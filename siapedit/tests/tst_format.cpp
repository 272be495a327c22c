/*
 * Tests the tax-file formats: the Windows-1252 code page, the four record layouts and how their
 * fields are written, shown and parsed, the editor's rate and voucher-type lists, and the line
 * file's splitting, encoding and all-or-nothing writing. Most tests are tables of cases, and each
 * failure prints the input that broke.
 */
#include "base/windows1252.h"
#include "fixturefiles.h"
#include "taxformats/linefile.h"
#include "taxformats/recordlayout.h"
#include "taxformats/vatrate.h"
#include "taxformats/vouchertype.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // An ASSERT in a void helper only returns from the helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Same order as the record lengths in FieldsFollowEachOtherToTheRecordLength.
const RecordLayout *const kLayouts[] = {&RecordLayout::salesVoucher(), &RecordLayout::salesRate(),
                                        &RecordLayout::purchaseVoucher(), &RecordLayout::purchaseRate()};

} // namespace

TEST(Windows1252, EveryByteReadsBackUnchanged)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 byte values, decoded and encoded again, must come back byte for byte, so reading a
    // file loses no byte.
    EXPECT_EQ(Windows1252::encode(Windows1252::decode(all)), all);
}

TEST(Windows1252, SpanishTextAndCharactersTheCodePageLacks)
{
    const struct
    {
        const char16_t *text;
        QByteArray bytes;
    } cases[] = {
        {u"ÑANDÚ",
         "\xD1"
         "AND\xDA"},
        {u"€ “x” – Š", "\x80 \x93x\x94 \x96 \x8A"},
        {u"Łódź",
         "?\xF3"
         "d?"},
        {u"a😀b", "a?b"}, // one character beyond the 16-bit plane is one byte
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Windows1252::encode(QString::fromUtf16(c.text)), c.bytes) << QString::fromUtf16(c.text).toStdString();
        // representable must give as many characters as encode gives bytes, since field widths are
        // measured on it.
        EXPECT_EQ(Windows1252::representable(QString::fromUtf16(c.text)).size(), c.bytes.size());
    }
    EXPECT_EQ(Windows1252::decode("\xD1\x80"), u"Ñ€"_s);
}

TEST(RecordLayout, FieldsFollowEachOtherToTheRecordLength)
{
    const int lengths[] = {266, 62, 325, 84};
    // Each layout's fields are numbered from 1 and sit end to end from position 1, so their widths
    // sum to the record length.
    for (int i = 0; i < 4; ++i) {
        const RecordLayout &layout = *kLayouts[i];
        EXPECT_EQ(layout.length(), lengths[i]);
        int position = 1;
        for (int n = 0; n < layout.fields().size(); ++n) {
            const RecordField &f = layout.fields()[n];
            EXPECT_EQ(f.number, n + 1) << f.name.toStdString();
            EXPECT_EQ(f.position, position) << f.name.toStdString();
            position += f.width;
        }
        EXPECT_EQ(position - 1, layout.length());
    }
}

TEST(RecordLayout, FieldsAreWrittenByTheirKind)
{
    // As the expected strings show, field 8 is 30 characters of text and field 9 an amount of 15
    // digits.
    const RecordField name = RecordLayout::salesVoucher().field(8);
    const RecordField amount = RecordLayout::salesVoucher().field(9);
    const RecordField number = RecordLayout::salesVoucher().field(4);
    // "12,34" means nothing to format: it is neither digits nor 15 long, so it is written as
    // zeros; parsing typed amounts is the work of accepted.
    const struct
    {
        const RecordField &field;
        const char16_t *value, *written;
    } cases[] = {
        {name, u"ACME", u"ACME                          "},
        {name, u"  ACME  ", u"ACME                          "},
        {name, u"UNA RAZON SOCIAL DE MAS DE TREINTA LETRAS", u"UNA RAZON SOCIAL DE MAS DE TRE"},
        {name, u"ŁÓDŹ", u"?ÓD?                          "},
        {amount, u"1234", u"000000000001234"},
        {amount, u" 1234 ", u"000000000001234"},
        {amount, u"12,34", u"000000000000000"},
        {amount, u"", u"000000000000000"},
        {amount, u"000000000001234", u"000000000001234"},
        {amount, u"00000000000ABCD", u"00000000000ABCD"},             // read so from the file: written back as read
        {number, u"123456789012345678901", u"123456789012345678901"}, // kept whole: the length check refuses it
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.field.format(QString::fromUtf16(c.value)), QString::fromUtf16(c.written))
            << QString::fromUtf16(c.value).toStdString();
}

TEST(RecordLayout, EnteringAndLeavingAField)
{
    // Amounts are stored in cents, so "000000000001234" shows as "12,34".
    const RecordField amount = RecordLayout::salesVoucher().field(9);
    const RecordField dueDate = RecordLayout::salesVoucher().field(22);
    const RecordField dispatch = RecordLayout::purchaseVoucher().field(5);
    const struct
    {
        const RecordField &field;
        const char16_t *stored, *entered, *left;
    } cases[] = {
        {amount, u"000000000001234", u"12,34", u"000000000001234"},
        {amount, u"000000000000000", u"0,00", u"000000000000000"},
        {amount, u"000000123456789", u"1.234.567,89", u"000000123456789"},
        {amount, u"   12A", u"   12A", u"   12A"}, // no number: shown and kept as it is
        {dueDate, u"20240205", u"05/02/2024", u"20240205"},
        {dueDate, u"        ", u"        ", u"        "}, // may be blank
        {dueDate, u"2024", u"2024", u"2024"},             // no date: shown and kept as it is
        {dispatch, u"24001IC04000123A", u"24001IC04000123A", u"24001IC04000123A"},
    };
    // Each stored value is shown by entering, and the shown text, left again, must give back the
    // stored value.
    for (const auto &c : cases) {
        const QString entered = c.field.entering(QString::fromUtf16(c.stored));
        EXPECT_EQ(entered, QString::fromUtf16(c.entered)) << QString::fromUtf16(c.stored).toStdString();
        EXPECT_EQ(c.field.leaving(entered), QString::fromUtf16(c.left)) << QString::fromUtf16(c.stored).toStdString();
    }
}

TEST(RecordLayout, AmountsAreTypedAsAnAccountantWritesThem)
{
    // "12,345" is refused because comma groups need decimals after a dot, "1.23.4" groups wrongly,
    // and "1234567890123456" needs 18 digits in cents, more than the field holds.
    const RecordField amount = RecordLayout::purchaseRate().field(6);
    const struct
    {
        const char16_t *typed, *stored;
    } cases[] = {
        {u"12,30", u"000000000001230"},
        {u"12.30", u"000000000001230"},
        {u"12,3", u"000000000001230"},
        {u"1.234,56", u"000000000123456"},
        {u"1,234.56", u"000000000123456"},
        {u"1.234", u"000000000123400"},
        {u"1234", u"000000000123400"},
        {u"0,05", u"000000000000005"},
        {u" 7 ", u"000000000000700"},
        {u"", u"000000000000000"},
        {u"12,345", nullptr},
        {u"1.23.4", nullptr},
        {u"12,30,1", nullptr},
        {u"-5", nullptr},
        {u"12a", nullptr},
        {u"1234567890123456", nullptr},
    };
    // A null stored value means the typed text must be refused.
    for (const auto &c : cases) {
        const std::optional<QString> stored = amount.parseAmount(QString::fromUtf16(c.typed));
        if (c.stored)
            EXPECT_EQ(stored, std::optional<QString>(QString::fromUtf16(c.stored)))
                << QString::fromUtf16(c.typed).toStdString();
        else
            EXPECT_EQ(stored, std::nullopt) << QString::fromUtf16(c.typed).toStdString();
    }
}

TEST(RecordLayout, DatesAreTypedWholeWithOrWithoutSlashes)
{
    // Field 1 may not be blank and field 22 may, so an empty date is refused in one and stored as
    // eight blanks in the other.
    const RecordField voucherDate = RecordLayout::salesVoucher().field(1);
    const RecordField dueDate = RecordLayout::salesVoucher().field(22);
    const struct
    {
        const RecordField &field;
        const char16_t *typed, *stored;
    } cases[] = {
        {voucherDate, u"05/02/2024", u"20240205"},
        {voucherDate, u"5/2/24", u"20240205"},
        {voucherDate, u"05022024", u"20240205"},
        {voucherDate, u"050224", u"20240205"},
        {voucherDate, u"29/02/2023", nullptr},
        {voucherDate, u"2024", nullptr},
        {voucherDate, u"", nullptr},
        {dueDate, u"", u"        "},
        {dueDate, u"31/12/2024", u"20241231"},
    };
    for (const auto &c : cases) {
        const std::optional<QString> stored = c.field.accepted(QString::fromUtf16(c.typed));
        if (c.stored)
            EXPECT_EQ(stored, std::optional<QString>(QString::fromUtf16(c.stored)))
                << QString::fromUtf16(c.typed).toStdString();
        else
            EXPECT_EQ(stored, std::nullopt) << QString::fromUtf16(c.typed).toStdString();
    }
}

// Every line of the fixture files, read into fields and written again, is the same line.
TEST(RecordLayout, ReadAndWriteReproduceTheFixtureRecords)
{
    const struct
    {
        const char *file;
        const RecordLayout &layout;
    } files[] = {
        {"VENTAS.txt", RecordLayout::salesVoucher()},
        {"VENTAS_ALICUOTAS.txt", RecordLayout::salesRate()},
        {"COMPRAS.txt", RecordLayout::purchaseVoucher()},
        {"COMPRAS_ALICUOTAS.txt", RecordLayout::purchaseRate()},
    };
    for (const auto &f : files) {
        QString error;
        const auto lines = LineFile::read(fixture(QLatin1String(f.file)), &error);
        ASSERT_TRUE(lines) << error.toStdString();
        // An empty fixture would pass trivially, hence the check that lines were read.
        ASSERT_FALSE(lines->isEmpty());
        for (const QString &line : *lines)
            EXPECT_EQ(f.layout.write(f.layout.read(line)), line) << f.file;
    }
}

TEST(RecordLayout, ReadingTrimsAndCutsTheLine)
{
    const RecordLayout &rate = RecordLayout::salesRate();
    const QString record = u"00100003000000000000000001010000000000100000005000000000002100"_s;
    // Leading blanks are trimmed, and whatever passes the 62 characters of the layout is dropped.
    const QStringList fields = rate.read(u"  "_s + record + u"XYZ \t"_s);
    EXPECT_EQ(fields,
              (QStringList{u"001"_s, u"00003"_s, u"00000000000000000101"_s, u"000000000010000"_s, u"0005"_s,
                           u"000000000002100"_s}));
    // A short line gives the part it holds: the second field cut to "00" and the rest empty.
    EXPECT_EQ(rate.read(u"00100"_s), (QStringList{u"001"_s, u"00"_s, {}, {}, {}, {}}));
}

TEST(EditorLists, RatesAndVoucherTypes)
{
    const struct
    {
        const char16_t *code;
        const char16_t *name;
    } rates[] = {
        {u"0001", u"No gravado"}, {u"0004", u"10.5%"}, {u"0009", u"2.5%"}, {u"0007", u"21%"}, {u"", u"21%"},
    };
    // Each code is looked up by indexOfCode and its name compared; the empty code must land on the
    // 21% entry.
    for (const auto &r : rates)
        EXPECT_EQ(VatRate::all().at(VatRate::indexOfCode(r.code)).name, QString::fromUtf16(r.name));

    const QStringList types = VoucherType::items();
    EXPECT_EQ(types.first(), u"001  FACTURA A"_s);
    EXPECT_EQ(types.last(), u"202  RETENCION DE INGRESOS BRUTOS"_s);
    QSet<QString> codes;
    // Every voucher type has a three-digit code, but only those marked inEditor are listed, and
    // those codes must be as many as the items.
    for (const VoucherType &t : VoucherType::all()) {
        EXPECT_TRUE(RecordField::isDigits(t.code) && t.code.size() == 3) << t.code.toStdString();
        if (t.inEditor)
            codes.insert(t.code);
    }
    EXPECT_EQ(codes.size(), types.size());
    // A type left out of the editor must not show among the items.
    EXPECT_FALSE(types.contains(u"033  LIQUIDACION PRIMARIA DE GRANOS"_s));
}

TEST(LineFile, LineEnds)
{
    const struct
    {
        const char16_t *text;
        QStringList lines;
    } cases[] = {
        {u"a\r\nb\r\n", {u"a"_s, u"b"_s}},
        {u"a\r\nb", {u"a"_s, u"b"_s}},
        {u"a\nb\rc\r\n\r\nd", {u"a"_s, u"b"_s, u"c"_s, u""_s, u"d"_s}},
        {u"", {}},
    };
    // Lone LF and CR also end lines, an empty line between two line ends is kept, and empty text
    // gives no lines.
    for (const auto &c : cases)
        EXPECT_EQ(LineFile::split(QString::fromUtf16(c.text)), c.lines) << QString::fromUtf16(c.text).toStdString();
    // encode trims the line, writes Ñ as one byte and ends even the empty last line with CR LF.
    EXPECT_EQ(LineFile::encode({u" ÑA \t"_s, u""_s}),
              QByteArray("\xD1"
                         "A\r\n\r\n"));
}

TEST(LineFile, AFailedWriteLeavesEveryFileAsItWas)
{
    testsupport::TempWorkFolder folder;
    const QString first = folder.file(u"VENTAS.txt"_s);
    writeBytes(first, "old\r\n");
    QString error;
    // The second file's folder does not exist, so its save fails to open after the first file was
    // already written to a temporary file.
    EXPECT_FALSE(
        LineFile::writeAll({{first, {u"new"_s}}, {folder.file(u"missing/VENTAS_ALICUOTAS.txt"_s), {u"x"_s}}}, &error));
    EXPECT_TRUE(error.contains(u"VENTAS_ALICUOTAS.txt"_s)) << error.toStdString();
    // The first file keeps its old bytes, and no temporary file stays behind in the folder.
    EXPECT_EQ(fileBytes(first), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"VENTAS.txt"_s});
}

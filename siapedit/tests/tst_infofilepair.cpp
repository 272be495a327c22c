/*
 * Tests InfoFilePair, which pairs a voucher file with its rate file, reads both, groups each
 * voucher's rate lines, edits or removes vouchers with their rate lines, and saves. Each test gets
 * a new temporary folder and copies the fixture files it needs into it, so the fixtures stay
 * unchanged and can be compared byte for byte. The helpers open a pair only through pairOf
 * followed by open, the same path the editor uses. The checks cover name matching, rate-line
 * grouping, refusals from apply, width problems found on opening, and saving that leaves unchanged
 * files as they were.
 */
#include "fixturefiles.h"
#include "taxformats/infofilepair.h"
#include "taxformats/linefile.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The fixture pair of a mode, copied under the given names.
class PairTest : public ::testing::Test
{
protected:
    // A fresh folder per test; file(name) gives a path inside it.
    testsupport::TempWorkFolder folder;
    // Opened again in place when a test switches mode, as OpeningAndSavingChangesNoByte does from
    // sales to purchases.
    InfoFilePair pair;

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void; a failed copy still returns the target path and the later open fails.
    QString copy(const QString &from, const QString &to)
    {
        EXPECT_TRUE(QFile::copy(fixture(from), folder.file(to)));
        return folder.file(to);
    }
    // Opens from the voucher file, while openPurchases opens from the rate file, so both
    // directions of pairOf are exercised.
    void openSales()
    {
        copy(u"VENTAS.txt"_s, u"VENTAS.txt"_s);
        copy(u"VENTAS_ALICUOTAS.txt"_s, u"VENTAS_ALICUOTAS.txt"_s);
        open(folder.file(u"VENTAS.txt"_s));
    }
    void openPurchases()
    {
        copy(u"COMPRAS.txt"_s, u"COMPRAS.txt"_s);
        copy(u"COMPRAS_ALICUOTAS.txt"_s, u"COMPRAS_ALICUOTAS.txt"_s);
        open(folder.file(u"COMPRAS_ALICUOTAS.txt"_s));
    }
    // An ASSERT failure here returns only from this helper, so the calling test goes on, and its
    // later checks also fail.
    void open(const QString &chosen)
    {
        const auto paths = InfoFilePair::pairOf(chosen);
        ASSERT_TRUE(paths);
        QString error;
        ASSERT_TRUE(pair.open(*paths, &error)) << error.toStdString();
    }
    // Returns the text of a voucher's rate lines, cutting the block described by first and count
    // out of the whole rate list.
    QStringList ratesOf(int voucher) const
    {
        const auto lines = pair.ratesOf(voucher);
        return pair.rates().mid(lines.first, lines.count);
    }
};

} // namespace

// pairOf matches names in any letter case: the chosen path is kept as given, and the partner file
// takes the spelling found on disk.
TEST_F(PairTest, TheChosenNameSelectsThePairInAnyLetterCase)
{
    // Empty files are enough here because pairOf looks only at names and not at content.
    for (const char *name : {"ventas.txt", "ventas_alicuotas.txt", "Compras.Txt", "COMPRAS_ALICUOTAS.TXT"})
        QFile(folder.file(QLatin1String(name))).open(QIODevice::WriteOnly);
    const struct
    {
        const char *chosen;
        InfoFilePair::Mode mode;
        const char *vouchers, *rates;
    } cases[] = {
        {"ventas.txt", InfoFilePair::Mode::Sales, "ventas.txt", "ventas_alicuotas.txt"},
        {"VENTAS_ALICUOTAS.TXT", InfoFilePair::Mode::Sales, "ventas.txt", "VENTAS_ALICUOTAS.TXT"},
        {"COMPRAS_ALICUOTAS.TXT", InfoFilePair::Mode::Purchases, "Compras.Txt", "COMPRAS_ALICUOTAS.TXT"},
        {"compras.txt", InfoFilePair::Mode::Purchases, "compras.txt", "COMPRAS_ALICUOTAS.TXT"},
    };
    for (const auto &c : cases) {
        const auto paths = InfoFilePair::pairOf(folder.file(QLatin1String(c.chosen)));
        ASSERT_TRUE(paths) << c.chosen;
        EXPECT_EQ(paths->mode, c.mode) << c.chosen;
        EXPECT_EQ(paths->vouchers, folder.file(QLatin1String(c.vouchers))) << c.chosen;
        EXPECT_EQ(paths->rates, folder.file(QLatin1String(c.rates))) << c.chosen;
    }
    // Rejected: a name with an extra character, another extension, a bare rate name, and a name
    // with a prefix.
    for (const char *name : {"VENTAS2.TXT", "VENTAS.CSV", "ALICUOTAS.TXT", "xventas.txt"})
        EXPECT_FALSE(InfoFilePair::pairOf(folder.file(QLatin1String(name)))) << name;
    // A rate file that is not on disk keeps its usual name, and opening then fails.
    EXPECT_EQ(InfoFilePair::pairOf(u"/nowhere/VENTAS.TXT"_s)->rates, u"/nowhere/VENTAS_ALICUOTAS.txt"_s);
}

// With only the voucher file present, open fails, the error names the missing rate file, and no
// voucher is left loaded.
TEST_F(PairTest, AMissingRateFileEndsTheOpen)
{
    copy(u"VENTAS.txt"_s, u"VENTAS.txt"_s);
    QString error;
    EXPECT_FALSE(pair.open(*InfoFilePair::pairOf(folder.file(u"VENTAS.txt"_s)), &error));
    EXPECT_TRUE(error.contains(u"VENTAS_ALICUOTAS.txt"_s)) << error.toStdString();
    EXPECT_TRUE(pair.vouchers().isEmpty());
}

// Opening and saving each mode without edits must reproduce the fixture bytes of all four files.
TEST_F(PairTest, OpeningAndSavingChangesNoByte)
{
    openSales();
    QString error;
    ASSERT_TRUE(pair.save(&error)) << error.toStdString();
    openPurchases();
    ASSERT_TRUE(pair.save(&error)) << error.toStdString();
    for (const QString &name :
         {u"VENTAS.txt"_s, u"VENTAS_ALICUOTAS.txt"_s, u"COMPRAS.txt"_s, u"COMPRAS_ALICUOTAS.txt"_s})
        EXPECT_EQ(fileBytes(folder.file(name)), fileBytes(fixture(name))) << name.toStdString();
}

TEST_F(PairTest, SalesRateLinesAreTheConsecutiveMatches)
{
    openSales();
    // Voucher 4's key comes again after voucher 3's line: that line is not its second rate.
    const struct
    {
        // first is -1 and count is 0 for a voucher with no rate line, as for voucher 2.
        int voucher, first, count;
    } cases[] = {{0, 0, 1}, {1, 1, 2}, {2, -1, 0}, {3, 4, 1}, {4, 3, 1}};
    for (const auto &c : cases) {
        const auto lines = pair.ratesOf(c.voucher);
        EXPECT_EQ(lines.first, c.first) << c.voucher;
        EXPECT_EQ(lines.count, c.count) << c.voucher;
    }
}

// Purchase rate lines match a voucher by type, point of sale, number and seller document together.
TEST_F(PairTest, PurchaseRatesBelongToTheSellerToo)
{
    openPurchases();
    // Vouchers 0 and 1 have the same type, point of sale and number from two sellers.
    EXPECT_EQ(pair.ratesOf(0).first, 2);
    EXPECT_EQ(pair.ratesOf(0).count, 1);
    EXPECT_EQ(pair.ratesOf(1).first, 0);
    EXPECT_EQ(pair.ratesOf(1).count, 2);

    // Before the removal the rate file has 4 lines, and voucher 0 owns one of them. Removing it
    // leaves 2 vouchers and 3 rate lines, and the former voucher 1 keeps its same two lines.
    const QStringList secondSellers = ratesOf(1);
    pair.removeVoucher(0);
    EXPECT_EQ(pair.vouchers().size(), 2);
    EXPECT_EQ(ratesOf(0), secondSellers);
    EXPECT_EQ(pair.rates().size(), 3);
}

// Voucher 1 with a third rate line: applying gives it the new key, removing takes it too.
TEST_F(PairTest, AThirdRateLineStaysWithItsVoucher)
{
    openSales();
    QStringList rates = pair.rates();
    rates.insert(3, rates[2]);
    QString error;
    ASSERT_TRUE(LineFile::writeAll({{pair.paths().rates, rates}}, &error)) << error.toStdString();
    open(pair.paths().vouchers);
    ASSERT_EQ(pair.ratesOf(1).count, 3);

    QStringList voucher = pair.voucherLayout().read(pair.vouchers()[1]);
    // Index 3 of the read voucher is its number, which is part of the rate key; 999 shows up in
    // the expected rate line below.
    voucher[3] = u"999"_s;
    ASSERT_FALSE(pair.apply(1, voucher, {{u"1"_s, u"0004"_s, u"2"_s}, {u"3"_s, u"0005"_s, u"4"_s}}));
    EXPECT_EQ(pair.rates()[3],
              u"001"
              u"00003"
              u"00000000000000000999"
              u"000000000010000"
              u"0006"
              u"000000000002700"_s);
    ASSERT_EQ(pair.ratesOf(1).count, 3);

    pair.removeVoucher(1);
    EXPECT_EQ(pair.rates().size(), rates.size() - 3);
    EXPECT_EQ(pair.rates()[0], rates[0]);
    EXPECT_EQ(pair.rates()[1], rates[4]);
}

// removeType takes the combo item text, type code first. It reports 3 vouchers and 4 rate lines
// removed. Items whose code matches no voucher, or that are empty, remove nothing and return no
// value.
TEST_F(PairTest, RemovingAVoucherType)
{
    openSales();
    const auto removed = pair.removeType(u"001  FACTURA A");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->vouchers, 3);
    EXPECT_EQ(removed->rates, 4);
    EXPECT_EQ(pair.vouchers().size(), 2);
    EXPECT_EQ(pair.rates().size(), 2);
    for (const char16_t *item : {u"", u"0", u"A01  X"})
        EXPECT_FALSE(pair.removeType(item));
    EXPECT_EQ(pair.vouchers().size(), 2);
}

TEST_F(PairTest, ApplyingReplacesTheVoucherAndItsRates)
{
    openPurchases();
    QStringList voucher = pair.voucherLayout().read(pair.vouchers()[1]);
    voucher[7] = u"OTRO NOMBRE"_s;
    voucher[6] = u"30999999990"_s; // the seller's document is part of the key
    const QStringList rates[] = {{u"1"_s, u"0004"_s, u"2"_s}, {u"3"_s, u"0005"_s, u"4"_s}};
    ASSERT_FALSE(pair.apply(1, voucher, {rates[0], rates[1]}));

    // In the purchase voucher record, the name read at index 7 sits at characters 74 to 103,
    // padded with spaces to 30.
    EXPECT_EQ(pair.vouchers()[1].mid(74, 30), u"OTRO NOMBRE                   "_s);
    EXPECT_EQ(pair.rates()[0],
              u"001"
              u"00002"
              u"00000000000000000100"
              u"80"
              u"00000000030999999990"
              u"000000000000001"
              u"0004"
              u"000000000000002"_s);
    EXPECT_EQ(pair.rates()[1].mid(50),
              u"000000000000003"
              u"0005"
              u"000000000000004"_s);
    EXPECT_EQ(pair.ratesOf(1).first, 0);
    EXPECT_EQ(pair.ratesOf(1).count, 2);
}

// A 21-digit number makes the voucher record 267 characters instead of 266. A 16-digit net makes
// the rate record 63 instead of 62. Both refusals must leave vouchers and rates untouched.
TEST_F(PairTest, ApplyingARecordOfTheWrongLengthChangesNothing)
{
    openSales();
    const QStringList before = pair.vouchers();
    const QStringList rates = pair.rates();
    QStringList voucher = pair.voucherLayout().read(before[0]);
    voucher[3] = u"123456789012345678901"_s;
    const auto refusal = pair.apply(0, voucher, {{u"1"_s, u"0005"_s, u"1"_s}});
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->voucher);
    EXPECT_EQ(refusal->expected, 266);
    EXPECT_EQ(refusal->actual, 267);

    voucher = pair.voucherLayout().read(before[0]);
    const auto rateRefusal = pair.apply(0, voucher, {{u"1234567890123456"_s, u"0005"_s, u"1"_s}});
    ASSERT_TRUE(rateRefusal);
    EXPECT_FALSE(rateRefusal->voucher);
    EXPECT_EQ(rateRefusal->expected, 62);
    EXPECT_EQ(rateRefusal->actual, 63);
    EXPECT_EQ(pair.vouchers(), before);
    EXPECT_EQ(pair.rates(), rates);
}

TEST_F(PairTest, LinesOfTheWrongWidthAreFoundOnOpening)
{
    const QByteArray sales = fileBytes(fixture(u"VENTAS.txt"_s));
    const QByteArray firstLine = sales.left(sales.indexOf("\r\n"));
    QByteArray noDueDate = firstLine;
    // Blanks the last 8 characters of the 266-character record. The case checks that a line
    // shortened only by trailing blanks, and LF endings, are both accepted.
    noDueDate.replace(258, 8, QByteArray(8, ' '));
    const QByteArray random = testsupport::randomBytes(100 * 1024, 2024);
    const QByteArray bad = firstLine + "\r\n" + firstLine.left(70) + "\r\n";
    const struct
    {
        const char *name;
        QByteArray vouchers;
        int line, length;
    } cases[] = {
        {"the fixture", sales, 0, 0},
        {"a trailing blank due date, trimmed by saving", noDueDate.trimmed() + "\r\n" + noDueDate + "\n", 0, 0},
        {"a short second line", bad, 2, 70},
        {"a long line", firstLine + "X\r\n", 1, 267},
        {"an empty line between records", firstLine + "\r\n\r\n" + firstLine, 2, 0},
        {"random bytes", random, 1, -1},
    };
    copy(u"VENTAS_ALICUOTAS.txt"_s, u"VENTAS_ALICUOTAS.txt"_s);
    for (const auto &c : cases) {
        const QString path = folder.file(u"VENTAS.txt"_s);
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.vouchers);
        file.close();
        open(path);
        const auto problem = pair.widthProblem();
        if (c.line == 0) {
            // gtest builds this message only when the expectation fails, that is when problem
            // holds a value, so the dereference only happens then.
            EXPECT_FALSE(problem) << c.name << ": line " << problem->line;
            continue;
        }
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(problem->path, path) << c.name;
        EXPECT_EQ(problem->line, c.line) << c.name;
        // A length of -1 skips the length check for random bytes, where only the line number is
        // fixed.
        if (c.length >= 0) {
            EXPECT_EQ(problem->length, c.length) << c.name;
        }
        EXPECT_EQ(problem->expected, 266) << c.name;
    }
    // The rate file is looked at too.
    QFile rates(folder.file(u"VENTAS_ALICUOTAS.txt"_s));
    ASSERT_TRUE(rates.open(QIODevice::Append));
    rates.write("0010000200000000000000000001\r\n");
    rates.close();
    QFile::remove(folder.file(u"VENTAS.txt"_s));
    QFile::copy(fixture(u"VENTAS.txt"_s), folder.file(u"VENTAS.txt"_s));
    open(folder.file(u"VENTAS.txt"_s));
    const auto problem = pair.widthProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(InfoFilePair::widthProblemText(*problem),
              u"El archivo \""_s + folder.file(u"VENTAS_ALICUOTAS.txt"_s)
                  + u"\" no tiene el formato esperado: la línea 7 tiene 28 caracteres y deben ser 62.\r\n"
                    "Quiere abrirlo de todos modos?"_s);
}

// Saving writes only what the user changed: a file with other line ends or random bytes stays
// as it is unless one of its own lines was changed.
TEST_F(PairTest, SavingLeavesUnchangedFilesUntouched)
{
    // Random vouchers and LF-ended rates still open, report no change, and are not rewritten by
    // save.
    const QByteArray random = testsupport::randomBytes(100 * 1024, 7);
    QByteArray withLf = fileBytes(fixture(u"VENTAS_ALICUOTAS.txt"_s));
    withLf.replace("\r\n", "\n");
    auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(folder.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    write(u"VENTAS.txt"_s, random);
    write(u"VENTAS_ALICUOTAS.txt"_s, withLf);
    open(folder.file(u"VENTAS.txt"_s));
    EXPECT_FALSE(pair.isChanged());
    QString error;
    ASSERT_TRUE(pair.save(&error)) << error.toStdString();
    EXPECT_EQ(fileBytes(folder.file(u"VENTAS.txt"_s)), random);
    EXPECT_EQ(fileBytes(folder.file(u"VENTAS_ALICUOTAS.txt"_s)), withLf);

    // A new name for a voucher keeps its rate records as they were: only the voucher file is written.
    write(u"VENTAS.txt"_s, fileBytes(fixture(u"VENTAS.txt"_s)));
    open(folder.file(u"VENTAS.txt"_s));
    QStringList voucher = pair.voucherLayout().read(pair.vouchers()[0]);
    voucher[7] = u"OTRO NOMBRE"_s;
    const auto lines = pair.ratesOf(0);
    QList<QStringList> own;
    for (int i = 0; i < lines.count; ++i)
        own.append(pair.rateLayout().read(pair.rates()[lines.first + i]).mid(3));
    ASSERT_FALSE(pair.apply(0, voucher, own));
    ASSERT_TRUE(pair.isChanged());
    ASSERT_TRUE(pair.save(&error)) << error.toStdString();
    EXPECT_TRUE(fileBytes(folder.file(u"VENTAS.txt"_s)).contains("OTRO NOMBRE"));
    // The rate file keeps its LF endings because none of its lines changed.
    EXPECT_EQ(fileBytes(folder.file(u"VENTAS_ALICUOTAS.txt"_s)), withLf);
}

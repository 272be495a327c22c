/*
 * Tests the spreadsheet voucher import from reading one amount cell to storing whole entries.
 * Amount reading is checked under both decimal separators, and the column configuration is checked
 * through its text round trip. ParseRow feeds tab-separated rows built by the fixture's line() to
 * ParseVoucherRow and compares the exact error markers and normalized fields. ImportRunTest runs
 * whole imports through importLines, or through VerifyRows then ImportVouchers, against the
 * fixture's database and inspects asientos, pases, cuentas and the lot counters. The cancel and
 * damage tests leave their transaction uncommitted, so nothing they store outlives the test.
 */
#include "accounts/accountcodes.h"
#include "base/amountreading.h"
#include "db/statement.h"
#include "importfixture.h"
#include "interchange/importlots.h"
#include "vat/voucher.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Party documents shared by the cases below: Cuit1 and Cuit2 are expected to pass purchase
// verification, and Cuit1 is what "30-50001091-2" normalizes to.
const QString Cuit1 = u"30500010912"_s;
const QString Cuit2 = u"20123456786"_s;
const QString Cuit3 = u"27234567891"_s;

TEST(ReadAmount, ImportCellsThousandsInGroupsOfThreeAndTheConfiguredDecimalSeparator)
{
    // Each case gives the expected cents when read with the decimal comma and with the decimal
    // point; -1 means the reading must be refused, never guessed.
    const struct
    {
        const char16_t *in;
        qint64 comma, point;
    } amounts[] = {
        // The decimal comma of an Argentine spreadsheet, with or without its thousands points.
        {u"1.000,00", 100000, -1},
        {u"1.234,56", 123456, -1},
        {u"1.234.567,8", 123456780, -1},
        {u"12.345", 1234500, -1},
        {u"1.234", 123400, -1},
        // The decimal point, grouped by commas, when the configuration says so.
        {u"1,234.56", -1, 123456},
        {u"1,000", -1, 100000},
        {u"12,345,678.9", -1, 1234567890},
        // A separator followed by one or two digits can only be the decimal one.
        {u"100,00", 10000, 10000},
        {u"1234.5", 123450, 123450},
        {u"10,5", 1050, 1050},
        {u"21", 2100, 2100},
        {u"", 0, 0},
        {u"  7 ", 700, 700},
        {u"9999999999999,99", 999999999999999, 999999999999999},
        {u"9.999.999.999.999,99", 999999999999999, -1},
        // Signs, misplaced separators, third decimals and stray characters are errors, not guesses.
        {u"-5", -1, -1},
        {u"1.23,45", -1, -1},
        {u"1234.567,00", -1, -1},
        {u"1.000,001", -1, -1},
        {u"1..000", -1, -1},
        {u".100", -1, -1},
        {u"1.000.", -1, -1},
        {u"abc", -1, -1},
        {u",5", -1, -1},
        {u"5,", -1, -1},
        {u"$100", -1, -1},
        {u"1e5", -1, -1},
        {u"99999999999999", -1, -1},
        {u"99.999.999.999.999", -1, -1},
        {u"1 000", -1, -1},
        {u"(12,00)", -1, -1},
    };
    for (const auto &c : amounts) {
        const QString in = QString::fromUtf16(c.in);
        // Each input is read twice, pairing the separator with its expected column. For example,
        // "12.345" reads as 1234500 cents with the comma, because the point groups thousands, but
        // is refused with the point, where three decimals are not allowed.
        for (const auto &[separator, expected] : {std::pair{QChar(u','), c.comma}, std::pair{QChar(u'.'), c.point}}) {
            const std::optional<Cents> got = ReadAmount(
                in, separator == u'.' ? AmountReading::ImportPoint : AmountReading::ImportComma);
            // No case expects a negative amount, since signs are refused, so -1 is free to stand
            // for "no value".
            if (expected < 0) {
                EXPECT_FALSE(got.has_value()) << in.toStdString() << " with " << char(separator.unicode());
            } else {
                // For example, "10,5" gives 1050 under both separators: a separator followed by
                // one or two digits can only be the decimal one.
                EXPECT_EQ(got, Cents(expected)) << in.toStdString() << " with " << char(separator.unicode());
            }
        }
    }
}

TEST(ColumnConfiguration, TextRoundTripKeepsWholeValues)
{
    ColumnConfiguration c;
    // Every field gets its own 1-based column, so a round trip that swapped or dropped fields
    // would not compare equal.
    for (int i = 0; i < ImportFieldCount; ++i)
        c.fields[i].column = i + 1;
    // The expected text below shows the three numbers written as two digits each, followed by the
    // value: {2, 3, 1, "B"} becomes "020301B".
    c[FieldLetra] = {2, 3, 1, u"B"_s};
    c[FieldSucursal] = {3, 1, 4, u"0012"_s};
    c[FieldResIva].value = u"CF"_s;
    c[FieldAlicuota].value = u"10,50"_s; // longer than the four characters the slot once held
    const QString text = c.text();
    // With the decimal comma the text holds exactly 15 '|', and it starts with field 0 written as
    // just its two-digit column.
    EXPECT_EQ(text.count(u'|'), 15);
    EXPECT_TRUE(text.startsWith(u"01|020301B|0301040012|"_s)) << text.toStdString();
    EXPECT_EQ(ColumnConfiguration::parse(text), c);
    // Text with too few fields parses as not valid, rather than being filled in.
    EXPECT_FALSE(ColumnConfiguration::parse(u"01|02|03|"_s).valid);
    // A file with a decimal point adds one field; the usual decimal comma writes the text as before.
    EXPECT_FALSE(ColumnConfiguration::parse(text).decimalPoint);
    c.decimalPoint = true;
    // The decimal-point flag only appends ".|", so text written for the comma format stays
    // unchanged.
    EXPECT_EQ(c.text(), text + u".|"_s);
    EXPECT_EQ(ColumnConfiguration::parse(c.text()), c);
    // Empty text is also invalid, unlike boxes that are present but empty, which read as column 0.
    EXPECT_FALSE(ColumnConfiguration::parse({}).valid);
    // Boxes left empty or holding no number count as 0.
    EXPECT_EQ(ColumnConfiguration::parse(u"xx|||||||||||||"_s).fields[0].column, 0);
}

class ParseRow : public ImportFixture
{
protected:
    // Sales are the default, with the fixture's sample configuration; the row number passed is
    // always 1.
    TRecData parse(const QString &l, bool purchases = false, ColumnConfiguration conf = sampleConfiguration())
    {
        return ParseVoucherRow(conf, ImportRowFields(l), 1, context(purchases));
    }
};

TEST_F(ParseRow, TheMarkersOfEachFault)
{
    const struct
    {
        QString line;
        // The markers are compared as one exact string, spacing included. An empty string means a
        // correct row.
        const char16_t *errors;
    } cases[] = {
        {line(u"01/03/2024"_s, u"A"_s, u"2"_s, u"1234"_s, Cuit1, u"RI"_s, u"21"_s, u"Cliente Uno"_s, u"100,00"_s,
              u"21,00"_s, u"121,00"_s),
         u""},
        {line(u"1/3/24"_s, u"A"_s, u"2"_s, u"1"_s, Cuit1, u"RI"_s, u"21"_s, u"Cli"_s, u"1"_s, u"0,21"_s, u""_s),
         u" -FECHA MAL "},
        {line(u"01/03/2023"_s, u"A"_s, u"2"_s, u"1"_s, Cuit1, u"RI"_s, u"21"_s, u"Cli"_s, u"1"_s, u"0,21"_s, u""_s),
         u" -FECHA FUERA EJERC "},
        {line(u"01/03/24"_s, u"a"_s, u"2"_s, u"1"_s, Cuit1, u"RI"_s, u"21"_s, u"Cli"_s, u"1"_s, u"0,21"_s, u""_s),
         u"- LETRA MAL(a) "},
        {line(u"01/03/24"_s, u"A"_s, u"2"_s, u"1"_s, Cuit1, u"RI"_s, u"21"_s, u"Cli"_s, u"1"_s, u"0,21"_s, u"2"_s),
         u" -TOTAL NO CIERRA "},
        {line(u"01/03/24"_s, u"A"_s, u"2"_s, u"1"_s, Cuit1, u"RI"_s, u"21"_s, u"Cli"_s, u"-100"_s, u"0"_s, u""_s),
         u" -NETO MAL "},
        {line(u"01/03/24"_s, u"A"_s, u"2"_s, u"1"_s, Cuit1, u"RI"_s, u"21"_s, u"Cli"_s, u"1,000.00"_s, u"210"_s, u""_s),
         u" -NETO MAL "},
        {line(u"01/03/24"_s, u"A"_s, u"2"_s, u"1"_s, Cuit1, u"RI"_s, u"21"_s, u"Cli"_s, u"1.000,00"_s, u"210"_s,
              u"1.210,00"_s),
         u""},
        {line(u"01/03/24"_s, u"A"_s, u"2"_s, u"1"_s, Cuit1, u"XX"_s, u"21"_s, u"Cli"_s, u"1"_s, u"0,21"_s, u""_s),
         u" -RESP.IVA MAL "},
        {line(u"01/03/24"_s, u"A"_s, u"2"_s, u"1"_s, Cuit1, u"RI"_s, u"7"_s, u"Cli"_s, u"1"_s, u"0,07"_s, u""_s),
         u" -ALICUOTA MAL "},
        {line(u"01/03/24"_s, u"A"_s, u"2"_s, u"123456789"_s, Cuit1, u"RI"_s, u"21"_s, u"C"_s, u"1"_s, u"0,21"_s, u""_s),
         u" -CLIENT MAL "},
        {u"01/03/24\tA"_s,
         u" -COLUM SUC MAL  -COLUM NUMERO MAL  -NUMERO MAL  -COLUM CUIT MAL  -COLUM RESP.IVA MAL  "
         u"-COLUM CLIENT MAL  -CLIENT MAL  -COLUM NETO MAL  -COLUM IVA MAL "},
    };
    // The cases show that "1/3/24" fails while "01/03/24" passes, that a year outside the
    // context's fiscal year is its own fault, that "1,000.00" is refused under the comma
    // configuration, and that an empty total is not checked. The two-cell row gets a marker for
    // each mapped column it lacks, plus the value faults these cause.
    for (const auto &c : cases)
        EXPECT_EQ(parse(c.line).errors, QString::fromUtf16(c.errors)) << c.line.toStdString();
}

TEST_F(ParseRow, ValuesOfACorrectRow)
{
    // This row uses a dashed document, a lower-case responsibility and three extra amount columns
    // after the empty total.
    const TRecData r = parse(line(u"01/03/24"_s, u"A"_s, u"2"_s, u"1234"_s, u"30-50001091-2"_s, u"ri"_s, u"10,5"_s,
                                  u"Cliente `Uno`"_s, u"100,00"_s, u"10,50"_s, u""_s, u"1"_s, u"2"_s, u"3"_s));
    EXPECT_EQ(r.errors, QString());
    // The two-digit year expands to 2024, the branch pads to four digits and the number to eight.
    EXPECT_EQ(r.dateText, u"01/03/2024"_s);
    EXPECT_EQ(r.branch, u"0002"_s);
    EXPECT_EQ(r.number1, u"00001234"_s);
    EXPECT_EQ(r.number2, r.number1);
    // The dashes are stripped, and a CUIT gives document type "80".
    EXPECT_EQ(r.document, Cuit1);
    EXPECT_EQ(r.documentType, u"80"_s);
    EXPECT_EQ(r.responsibility, u"RI"_s);
    // "10,5" is stored as the cent-scaled text "1050", at rate position 1 (the same position
    // checked again when the voucher reopens below).
    EXPECT_EQ(r.rate, u"1050"_s);
    EXPECT_EQ(r.ratePosition, 1);
    // Letter A gives voucher type 1; the unmapped-column test shows B gives 6.
    EXPECT_EQ(r.voucherType, 1);
    // Net 10000 plus VAT 1050 plus the extra cells 1, 2 and 3 read as 100, 200 and 300 cents,
    // giving 12650.
    EXPECT_EQ(r.total.value(), 10000 + 1050 + 100 + 200 + 300);
}

TEST_F(ParseRow, PurchasesNeedAValidCuitAndAreAlwaysRI)
{
    // For purchases an eight-digit document is refused as a CUIT, and the responsibility is forced
    // to RI even though the cell says CF.
    const TRecData dni = parse(line(u"01/03/24"_s, u"A"_s, u"2"_s, u"1"_s, u"12345678"_s, u"CF"_s, u"21"_s, u"Prov"_s,
                                    u"1"_s, u"0,21"_s, u""_s),
                               true);
    EXPECT_EQ(dni.errors, u" -CUIT ERRONEO "_s);
    EXPECT_EQ(dni.responsibility, u"RI"_s);
    // An empty cell reads as the document "00000000000": verification already refuses it.
    EXPECT_EQ(
        parse(line(u"01/03/24"_s, u"A"_s, u"2"_s, u"1"_s, u""_s, u"RI"_s, u"21"_s, u"Prov"_s, u"1"_s, u"0,21"_s, u""_s),
              true)
            .errors,
        u" -CUIT ERRONEO "_s);
    // With a valid CUIT the same CF cell is overridden to RI and nothing is flagged.
    EXPECT_TRUE(
        parse(line(u"01/03/24"_s, u"A"_s, u"2"_s, u"1"_s, Cuit1, u"CF"_s, u"21"_s, u"Prov"_s, u"1"_s, u"0,21"_s, u""_s),
              true)
            .isCorrect());
}

TEST_F(ParseRow, ColumnsUpToTwentyAndFixedValuesForUnmappedColumns)
{
    ColumnConfiguration conf = sampleConfiguration();
    // Columns beyond the first few are reachable: the client name is mapped to column 20.
    conf[FieldCliente].column = 20;
    // A column of 0 makes the field take its fixed value, so the "?" cells in the row are never
    // read.
    conf[FieldLetra] = {0, 0, 0, u"B"_s};
    conf[FieldSucursal] = {0, 0, 0, u"7"_s};
    QStringList fields = ImportRowFields(
        line(u"01/03/24"_s, u"?"_s, u"?"_s, u"5"_s, Cuit1, u"CF"_s, u"21"_s, u"no"_s, u"1"_s, u"0,21"_s, u""_s));
    // The row is padded with empty cells to 19, so the name lands in column 20, and a 21st cell is
    // added that no field maps.
    while (fields.size() < 19)
        fields << QString();
    fields << u"Nombre en la 20"_s << u"campo 21, nunca leído"_s;
    const TRecData r = ParseVoucherRow(conf, ImportRowFields(fields.join(u'\t')), 1, context(false));
    EXPECT_EQ(r.errors, QString());
    EXPECT_EQ(r.name, u"Nombre en la 20"_s);
    EXPECT_EQ(r.letter, u"B"_s);
    EXPECT_EQ(r.voucherType, 6);
    // The fixed branch "7" is padded like a read one.
    EXPECT_EQ(r.branch, u"0007"_s);
}

class ImportRunTest : public ImportFixture
{ };

TEST_F(ImportRunTest, ASaleIsStoredAsTheVoucherWindowStoresIt)
{
    const ImportResult result = importLines({line(u"01/03/2024"_s, u"A"_s, u"2"_s, u"1234"_s, Cuit1, u"RI"_s, u"21"_s,
                                                  u"Cliente Uno"_s, u"100,00"_s, u"21,00"_s, u"121,00"_s)});
    ASSERT_EQ(result.imported, 1) << (result.rejected.isEmpty() ? QString() : result.rejected[0].error).toStdString();
    EXPECT_GT(result.lot, 0);
    db::Transaction tr = begin();
    const QStringList header = testsupport::rows(
        tr.query(u"select nro, nro2, tipo, clas, num, npas, imp, nlote, mes, actividad, codprov from asientos"_s));
    ASSERT_EQ(header.size(), 1);
    // The expected header is nro, nro2, tipo, clas, num, npas, imp, nlote, mes, actividad and
    // codprov, in that order; the number combines branch 0002 and number 00001234.
    const QString party = DottedToCode(u"1.1.8.3"_s); // after the last customer, 1.1.8.2
    EXPECT_EQ(header[0],
              u"000200001234|000200001234|1|2|1|3|12100.00|"_s + QString::number(result.lot) + u"|"_s
                  + QString::number(MonthIndexOfDate(QDate(2024, 3, 1))) + u"|000RI0|"_s + party);
    // The single debit of 12100 balances the credits 10000 and 2100. The "$" regex appends the lot
    // number to every expected row, because nlote is the last column.
    EXPECT_EQ(testsupport::rows(tr.query(u"select dh, imp, substring(ivadata from 1 for 12), nlote from pases "
                                         "order by id"_s)),
              (QStringList{u"D|12100|00000000000D|"_s, u"C|10000|02100000000C|"_s, u"C|2100|03110210010C|"_s})
                  .replaceInStrings(QRegularExpression(u"$"_s), QString::number(result.lot)));
    // Each entry's checksum must equal the sum of the ids of its lines.
    EXPECT_EQ(testsupport::rows(tr.query(u"select count(*) from asientos a where checksum = "
                                         "(select sum(id) from pases p where p.idasi = a.id)"_s)),
              QStringList{u"1"_s});
    EXPECT_EQ(
        testsupport::rows(tr.query(u"select cuenta, doc, tipodoc, clase, imp from cuentas where cod = ?"_s, {party})),
        QStringList{u"Cliente Uno|30500010912|80|2|1"_s});
    EXPECT_EQ(testsupport::rows(tr.query(u"select count(*) from lotesimp"_s)), QStringList{u"1"_s});
}

TEST_F(ImportRunTest, TheSameFileTwiceRejectsEveryVoucherTheSecondTime)
{
    // The second row has no document and is CF, so its party can only be found by name on the
    // second run.
    const QStringList file = {
        line(u"01/03/24"_s, u"A"_s, u"1"_s, u"1"_s, Cuit1, u"RI"_s, u"21"_s, u"Uno"_s, u"100"_s, u"21"_s, u""_s),
        line(u"02/03/24"_s, u"B"_s, u"1"_s, u"2"_s, u""_s, u"CF"_s, u"21"_s, u"Dos"_s, u"100"_s, u"21"_s, u""_s),
        line(u"03/03/24"_s, u"A"_s, u"1"_s, u"3"_s, Cuit2, u"RI"_s, u"10,5"_s, u"Tres"_s, u"100"_s, u"10,5"_s, u""_s),
    };
    const ImportResult first = importLines(file);
    EXPECT_EQ(first.imported, 3);
    const qint64 accounts = count(u"select count(*) from cuentas"_s);
    const ImportResult second = importLines(file);
    // A run that imports nothing reports lot 0 and leaves empresa.ultimolote at the first run's
    // lot.
    EXPECT_EQ(second.imported, 0);
    EXPECT_EQ(second.lot, 0);
    ASSERT_EQ(second.rejected.size(), 3);
    for (const RejectedRecord &r : second.rejected)
        EXPECT_EQ(r.error, DuplicateInvoiceError);
    EXPECT_EQ(count(u"select count(*) from asientos"_s), 3);
    EXPECT_EQ(count(u"select count(*) from cuentas"_s), accounts);    // the parties were found again
    EXPECT_EQ(count(u"select ultimolote from empresa"_s), first.lot); // no lot consumed
    // Entry numbers are consecutive.
    EXPECT_EQ(text(u"select list(num, ',') from (select num from asientos order by num)"_s), u"1,2,3"_s);
}

TEST_F(ImportRunTest, PurchaseDuplicatesAreThoseOfTheSameProvider)
{
    // Empty responsibility cells are accepted for purchases. The first two rows share a number but
    // not a provider, so both are stored; only the third, repeating the first, is a duplicate.
    const ImportResult r = importLines(
        {line(u"01/03/24"_s, u"A"_s, u"1"_s, u"7"_s, Cuit1, u""_s, u"21"_s, u"Prov Uno"_s, u"100"_s, u"21"_s, u""_s),
         line(u"01/03/24"_s, u"A"_s, u"1"_s, u"7"_s, Cuit2, u""_s, u"21"_s, u"Prov Dos"_s, u"100"_s, u"21"_s, u""_s),
         line(u"01/03/24"_s, u"A"_s, u"1"_s, u"7"_s, Cuit1, u""_s, u"21"_s, u"Prov Uno"_s, u"100"_s, u"21"_s, u""_s)},
        true);
    EXPECT_EQ(r.imported, 2);
    ASSERT_EQ(r.rejected.size(), 1);
    EXPECT_EQ(r.rejected[0].error, DuplicateInvoiceError);
    EXPECT_EQ(count(u"select count(*) from cuentas where clase = 1 and imp = 1"_s), 3); // 2.1.8.1 and two new
}

TEST_F(ImportRunTest, PartiesAreFoundByDocumentOrNameBeforeOneIsCreated)
{
    exec(u"insert into cuentas (cod, cuenta, imp, clase, doc, tipodoc, idtipoper) values (?, 'Cliente Viejo', 1, 2, "
         "'30-50001091-2', '80', 0)"_s,
         {DottedToCode(u"1.1.8.5"_s)});
    // This party has no document at all; the second row finds it by a name that differs only in
    // case, accented letter included.
    exec(u"insert into cuentas (cod, cuenta, imp, clase) values (?, 'Juan Pérez', 1, 2)"_s,
         {DottedToCode(u"1.1.8.6"_s)});
    const ImportResult r = importLines({line(u"01/03/24"_s, u"A"_s, u"1"_s, u"1"_s, u"0030500010912"_s, u"RI"_s,
                                             u"21"_s, u"Otro nombre"_s, u"100"_s, u"21"_s, u""_s),
                                        line(u"01/03/24"_s, u"B"_s, u"1"_s, u"2"_s, u""_s, u"CF"_s, u"21"_s,
                                             u"JUAN PÉREZ"_s, u"100"_s, u"21"_s, u""_s),
                                        line(u"01/03/24"_s, u"B"_s, u"1"_s, u"3"_s, u""_s, u"CF"_s, u"21"_s,
                                             u"Ana Nueva"_s, u"100"_s, u"21"_s, u""_s)});
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(text(u"select list(codprov, ',') from (select codprov from asientos order by num)"_s),
              DottedToCode(u"1.1.8.5"_s) + u","_s + DottedToCode(u"1.1.8.6"_s) + u","_s + DottedToCode(u"1.1.8.7"_s));
}

TEST_F(ImportRunTest, ACancelledImportStoresNothing)
{
    QList<QStringList> rows;
    for (int i = 1; i <= 5; ++i)
        rows << ImportRowFields(line(u"01/03/24"_s, u"B"_s, u"1"_s, QString::number(i), u""_s, u"CF"_s, u"21"_s,
                                     u"Nuevo "_s + QString::number(i), u"100"_s, u"21"_s, u""_s));
    const VerifiedRows verified = VerifyRows(sampleConfiguration(), rows, context(false));
    const qint64 accounts = count(u"select count(*) from cuentas"_s);
    {
        db::Transaction tr = begin();
        // The progress callback gets the count done and an unused second int; returning false
        // after the third voucher cancels the run, which still reports the three it stored.
        const ImportResult r = ImportVouchers(tr, verified.correct, run(false), [](int done, int) { return done < 3; });
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.imported, 3);
    } // not committed
    // Leaving the scope without commit discards the vouchers, the new parties and the lot number
    // alike.
    EXPECT_EQ(count(u"select count(*) from asientos"_s), 0);
    EXPECT_EQ(count(u"select count(*) from pases"_s), 0);
    EXPECT_EQ(count(u"select count(*) from cuentas"_s), accounts);
    EXPECT_EQ(count(u"select ultimolote from empresa"_s), 0);
}

TEST_F(ImportRunTest, ATenAndAHalfPercentVoucherReopensAsItAndSavesUnchanged)
{
    // Two extra amount columns, 5,00 and 3,00, follow the empty total; the VAT cell equals 10.5%
    // of 200,00.
    const ImportResult r = importLines(
        {line(u"05/03/24"_s, u"A"_s, u"3"_s, u"77"_s, Cuit3, u"RI"_s, u"10,5"_s, u"Cliente Medio"_s, u"200,00"_s,
              u"21,00"_s, u""_s, u"5,00"_s, u"3,00"_s)});
    ASSERT_EQ(r.imported, 1);
    const int id = int(count(u"select id from asientos"_s));
    EXPECT_EQ(text(u"select ivadata from pases where nconcep = 3 and idasi = ?"_s, {id}).left(12), u"03111105010C"_s);
    QString before;
    {
        db::Transaction tr = begin();
        // The fingerprint and the load each use their own transaction, like separate window
        // actions.
        before = EntryFingerprint(tr, id);
    }
    Voucher v;
    {
        db::Transaction tr = begin();
        v = LoadVoucher(tr, id);
    }
    EXPECT_EQ(v.groups[0].ratePosition, 1);
    EXPECT_TRUE(v.groups[0].calc);
    EXPECT_EQ(v.groups[0].vat.amount, Cents(2100));
    // The first extra column loads as concept 1 and the second as concept 3, in that order.
    EXPECT_EQ(v.concepts[0].conceptIndex, 1); // internal taxes
    EXPECT_EQ(v.concepts[0].amount, Cents(500));
    EXPECT_EQ(v.concepts[1].conceptIndex, 3); // VAT perception
    EXPECT_EQ(v.concepts[1].amount, Cents(300));
    // The total is recomputed from the groups and concepts: 20000 + 2100 + 500 + 300.
    CalculateForward(v); // what the window does before it stores
    EXPECT_EQ(v.total.amount, Cents(20000 + 2100 + 500 + 300));
    {
        db::Transaction tr = begin();
        ASSERT_EQ(SaveChangedVoucher(tr, v), std::nullopt);
        // Saving the reopened voucher must write back exactly what the import stored.
        EXPECT_EQ(EntryFingerprint(tr, id), before);
        tr.commit();
    }
}

// Random damage to the lines of a valid file: whatever the parser lets through is stored whole
// (balanced, with consistent totals) or not at all.
TEST_F(ImportRunTest, RandomlyDamagedRowsNeverStoreHalfAVoucher)
{
    const QStringList base = {
        line(u"01/03/24"_s, u"A"_s, u"1"_s, u"1"_s, Cuit1, u"RI"_s, u"21"_s, u"Uno"_s, u"100,00"_s, u"21,00"_s,
             u"121,00"_s, u"1"_s, u"2"_s, u"3"_s),
        line(u"02/03/24"_s, u"B"_s, u"1"_s, u"2"_s, u"12345678"_s, u"CF"_s, u"10,5"_s, u"Dos"_s, u"10"_s, u"1,05"_s,
             u""_s),
    };
    // Separators, digits, tab, letters, quote, an accented letter and '|' are included so edits
    // can break cells, dates, amounts and codes.
    const QString alphabet = u"0123456789,.-\t/ABCMRTxz' é|~"_s;
    // The fixed seed makes every run apply the same damage, so a failure can be reproduced.
    QRandomGenerator random(20241213);
    const ImportRun r = run(false);
    db::Transaction tr = begin();
    int stored = 0;
    // The mutations alternate between the two base lines, each taking one to four edits.
    for (int m = 0; m < 300; ++m) {
        QString l = base[m % 2];
        const int edits = 1 + int(random.bounded(4));
        for (int e = 0; e < edits; ++e) {
            // The position may equal the length, which appends; a replacement there is skipped.
            const int at = int(random.bounded(l.size() + 1));
            const QChar c = alphabet[int(random.bounded(alphabet.size()))];
            switch (random.bounded(4)) {
            case 0: l.insert(at, c); break;
            case 1:
                if (at < l.size())
                    l[at] = c;
                break;
            case 2: l.remove(at, 1 + int(random.bounded(3))); break;
            // Inserting up to 29 nines makes over-long numbers, aimed at amount and number
            // overflow.
            default: l.insert(at, QString(int(random.bounded(30)), u'9')); break;
            }
        }
        const VerifiedRows v = VerifyRows(sampleConfiguration(), {ImportRowFields(l)}, context(false));
        ImportResult result;
        // Every row that passed verification must import without throwing, whatever the damage.
        ASSERT_NO_THROW(result = ImportVouchers(tr, v.correct, r)) << l.toStdString();
        stored += result.imported;
    }
    // An entry is bad if its line count, checksum, header amount or debit-credit balance disagree
    // with its lines.
    const QStringList bad = testsupport::rows(
        tr.query(u"select a.id from asientos a where a.npas <> (select count(*) from pases p where p.idasi = a.id) "
                 "or a.checksum <> (select sum(id) from pases p where p.idasi = a.id) "
                 "or a.imp <> (select sum(imp) from pases p where p.idasi = a.id and p.dh = 'D') "
                 "or (select sum(imp) from pases p where p.idasi = a.id and p.dh = 'D') <> "
                 "   (select sum(imp) from pases p where p.idasi = a.id and p.dh = 'C')"_s));
    EXPECT_EQ(bad, QStringList());
    EXPECT_EQ(count(u"select count(*) from asientos"_s), 0); // nothing outside the open transaction
    db::Statement s = tr.query(u"select count(*) from asientos"_s);
    ASSERT_TRUE(s.next());
    // Inside the transaction the count matches what the runs reported as imported.
    EXPECT_EQ(s.integer(0), stored);
    // At least some damaged rows must get through, so the consistency check is not vacuous.
    EXPECT_GT(stored, 0);
}

} // namespace

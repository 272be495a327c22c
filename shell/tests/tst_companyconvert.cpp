/*
 * Tests converting a company file of the previous version into this version's format. Rule
 * functions are checked alone with worked inputs: account code padding, voucher types and letters,
 * line codes, splitting one old net among several VAT rates, and code lists. The Conversion
 * fixture builds an old company from an SQL script in a temporary folder and converts it into a
 * Datos folder from the nubo0.fdb template. The result is then read with plain queries, the
 * balance and journal reports, and the voucher loader and saver. Other tests cover refusing an
 * existing target, leaving nothing after a failure, and the later adjustment of old voucher
 * numbering.
 */
#include "company/companyconvert.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "reports/accountqueries.h"
#include "reports/journalqueries.h"
#include "testsupport/testsupport.h"
#include "vat/voucher.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ConversionRules, AccountCodesLoseTheirPaddingOnlyInTheFixedForm)
{
    // The fixed form is a 20-character code: after blanks are trimmed, trailing groups of four
    // zeros are dropped but the first group always stays, while codes of any other length, or with
    // no zero group at the end, come back unchanged.
    const struct
    {
        QString in, out;
    } cases[] = {
        {u"00010002000000000000"_s, u"00010002"_s},
        {u"0001"_s, u"0001"_s},
        {u"  00010000000000000000 "_s, u"0001"_s},
        {u"00000000000000000000"_s, u"0000"_s},
        {u"000100020000"_s, u"000100020000"_s}, // not the fixed form: kept
        {u"00010002000300040005"_s, u"00010002000300040005"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalisedAccountCode(c.in), c.out) << c.in.toStdString();
}

TEST(ConversionRules, VoucherTypesAndLetters)
{
    const struct
    {
        QString old, type;
    } cases[] = {{u"NC"_s, u"3"_s}, {u" nd"_s, u"2"_s}, {u"B"_s, u"6"_s}, {u"T"_s, u"83"_s},
                 {u"Z"_s, u"80"_s}, {u"Q"_s, u"1"_s},   {u""_s, u"1"_s}};
    for (const auto &c : cases)
        EXPECT_EQ(ConvertedVoucherType(c.old), c.type) << c.old.toStdString();
    // VoucherLetter maps a numeric type to its letter; 83 and 201 both give X.
    EXPECT_EQ(VoucherLetter(3), u"A"_s);
    EXPECT_EQ(VoucherLetter(83), u"X"_s);
    EXPECT_EQ(VoucherLetter(13), u"C"_s);
    EXPECT_EQ(VoucherLetter(51), u"M"_s);
    EXPECT_EQ(VoucherLetter(201), u"X"_s);
}

// Concept rows carry the concept index kind - 3 and each VAT rate its own position and code, as
// the voucher lines of this version are read.
TEST(ConversionRules, OldLineKindsAreRecodedAsThisVersionReadsThem)
{
    // Every code is empty (old concept 0) or 12 characters ending in the side; the one subtracting
    // case has 1 before the side where the others have 0, and for kinds 4, 6 and 10 the fourth and
    // fifth digits are the position and the kind minus 3, as 06133000000D shows for kind 6 at
    // position 3.
    const struct
    {
        int oldConcept, position;
        bool subtract;
        QChar side;
        QString code;
    } cases[] = {
        {1, 2, false, u'C', u"02100000000C"_s},  {2, 2, false, u'D', u"03110210000D"_s},
        {3, 2, true, u'D', u"03211105001D"_s},   {4, 2, false, u'D', u"04121000000D"_s},
        {6, 3, false, u'D', u"06133000000D"_s},  {10, 4, false, u'C', u"10147000000C"_s},
        {5, 2, false, u'D', u"05010000000D"_s},  {11, 2, false, u'D', u"01010000000D"_s},
        {12, 2, false, u'C', u"00000000000C"_s}, {0, 2, false, u'D', u""_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ConvertedLineCode(c.oldConcept, c.position, c.subtract, c.side), c.code) << c.oldConcept;
        // Checks the table itself: every expected code is empty or 12 characters long.
        EXPECT_TRUE(c.code.isEmpty() || c.code.size() == 12);
    }
}

// The old book kept one net for every rate of a voucher: each later rate's group gets the net its
// VAT stands for, the first the rest; a split that would not stand keeps the net whole.
TEST(ConversionRules, OneNetIsSplitByTheRatesOfItsVats)
{
    using Vats = QList<std::pair<qint64, int>>;
    // A later rate's net is its VAT times 1000 over the rate: 2463 × 1000 / 105 is 23457.1, kept
    // as 23457, and the first group takes 123456 − 23457 = 99999. A split is refused for a zero
    // VAT or rate, a negative net, a single rate, or when the later nets use up the whole net, as
    // 10000 does in the third case.
    const struct
    {
        qint64 net;
        Vats vats;
        std::optional<QList<qint64>> nets;
    } cases[] = {
        {123456, {{21000, 210}, {2463, 105}}, QList<qint64>{99999, 23457}},
        {60000, {{2100, 210}, {1050, 105}, {2700, 270}}, QList<qint64>{40000, 10000, 10000}},
        {10000, {{2100, 210}, {1050, 105}}, std::nullopt}, // nothing would be left for the first rate
        {30000, {{4200, 210}, {0, 105}}, std::nullopt},
        {30000, {{0, 210}, {1050, 105}}, std::nullopt},
        {30000, {{4200, 210}, {1050, 0}}, std::nullopt},
        {30000, {{4200, 0}, {1050, 105}}, std::nullopt},
        {-30000, {{4200, 210}, {1050, 105}}, std::nullopt},
        {30000, {{4200, 210}}, std::nullopt},
    };
    for (const auto &c : cases) {
        // Raw numbers become Cents for the call and the result turns back into plain integers, so
        // std::nullopt and a list compare in one EXPECT.
        QList<std::pair<Cents, int>> vats;
        for (const auto &[vat, rate] : c.vats)
            vats << std::pair(Cents(vat), rate);
        std::optional<QList<qint64>> nets;
        if (const auto split = SplitNetByRates(Cents(c.net), vats)) {
            nets.emplace();
            for (Cents n : *split)
                *nets << n.value();
        }
        EXPECT_EQ(nets, c.nets) << c.net;
    }
}

TEST(ConversionRules, CodeListsTakeTheirSlotsStripped)
{
    // Slot 0 with its side, slot 1 taking the default side.
    EXPECT_EQ(ConvertedCodeList(u"0004000100000000000000010002000000000000"_s, u"H"_s), u"C4.1|D1.2|"_s);
    // Empty input gives empty output whatever the default side.
    EXPECT_EQ(ConvertedCodeList(u""_s, u""_s), u""_s);
}

class Conversion : public ::testing::Test
{
protected:
    QString oldCompany(const QString &name = u"dagostino.nub"_s)
    {
        // The old company is built inside the work folder from the SQL fixture; the default name
        // dagostino.nub converts to dagostino.nb3.
        const QString file = m_work.file(name);
        testsupport::buildDatabase(file, {testsupport::testDataFile(u"nubo2_company.sql"_s)});
        return file;
    }
    QString dataDir() const { return m_work.file(u"Datos"_s); }
    QString templatePath() const { return QDir(testsupport::programDir()).filePath(u"nubo0.fdb"_s); }

    // Debit/credit in cents of the given accounts in the calendar year.
    static QMap<QString, QString> trialBalance(db::Transaction &tr, int yearId, int year,
                                               const QMap<QString, QString> &expected)
    {
        // Mode 1 over the whole account range and the calendar year; rows for accounts not in
        // `expected` are dropped, so comparing the result with `expected` checks both which
        // accounts appear and their "debit/credit" figures, such as "150000/0".
        BalanceQuery balance;
        balance.fiscalYear = yearId;
        balance.mode = 1;
        balance.range = FullAccountRange(tr);
        balance.period = {QDate(year, 1, 1), QDate(year, 12, 31)};
        QMap<QString, QString> sums;
        for (db::Statement s = QueryBalance(tr, balance); s.next();)
            if (expected.contains(s.text(u"cod"_s).trimmed()))
                sums.insert(s.text(u"cod"_s).trimmed(),
                            u"%1/%2"_s.arg(s.cents(u"debe"_s).value()).arg(s.cents(u"haber"_s).value()));
        return sums;
    }

    testsupport::TempWorkFolder m_work;
};

TEST_F(Conversion, RecognisesOnlyPreviousVersionFiles)
{
    // Random bytes are no database at all, so the check throws db::Error rather than answering
    // false.
    EXPECT_TRUE(IsPreviousVersion({oldCompany()}));
    EXPECT_FALSE(IsPreviousVersion({testsupport::copyTemplate(m_work.path())}));
    QFile junk(m_work.file(u"junk.nub"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(testsupport::randomBytes(40000, 7));
    junk.close();
    EXPECT_THROW(IsPreviousVersion({junk.fileName()}), db::Error);
}

TEST_F(Conversion, TheFixtureConvertsOpensAndBalances)
{
    const ConversionResult result = ConvertCompany({oldCompany()}, dataDir(), templatePath());
    ASSERT_EQ(result.outcome, ConversionResult::Outcome::Converted) << result.error.toStdString();
    // The converted file lands in the data folder under the old base name with the .nb3 extension.
    EXPECT_EQ(result.path, QDir(dataDir()).filePath(u"dagostino.nb3"_s));
    EXPECT_FALSE(IsPreviousVersion({result.path}));
    // The 2023 voucher keeps one net for two rates that no split stands for (below): it is listed
    // to be split by hand; those of 2024 were split and are not.
    EXPECT_EQ(result.unsplitVouchers,
              QStringList{u"Ejercicio 2023 (D'Agostino) - asiento Nº 2 del 10/03/2023: FAC-A 0001-00000123 "
                          "Proveedor D`Oro"_s});
    // The summary starts with the done line and, when vouchers were left unsplit, ends with a
    // colon line followed by them; an empty result gives the done line alone.
    EXPECT_TRUE(ConversionSummary(result).startsWith(u"Proceso terminado\n\n"_s));
    EXPECT_TRUE(ConversionSummary(result).endsWith(u":\n"_s + result.unsplitVouchers.value(0)));
    EXPECT_EQ(ConversionSummary(ConversionResult{}), u"Proceso terminado"_s);

    db::Transaction tr = db::OpenCompanyConnection({result.path});
    EXPECT_EQ(
        testsupport::rows(tr.query(u"select nombre, obs, vmodo, desdecuenta, hastacuenta, ccodlist from empresa"_s)),
        QStringList{u"D'Agostino S.R.L.|Los 'viejos' datos|30|0001|00040003|D4.1|D1.2|"_s});
    EXPECT_EQ(testsupport::rows(tr.query(u"select tip, descrip from tipoper order by id"_s)),
              (QStringList{u"C|Compras de bienes"_s, u"V|Ventas al contado"_s}));
    EXPECT_EQ(testsupport::rows(tr.query(u"select cod, imp, clase, tipodoc, doc, respiva, contacto, porib, "
                                         "t.descrip from cuentas c left join tipoper t on t.id = c.idtipoper "
                                         "where clase = 1"_s)),
              QStringList{u"000200010001|1|1|80|20123456786|RI|José D'Oro|350.00|Compras de bienes"_s});
    EXPECT_EQ(testsupport::rows(tr.query(u"select count(*), min(cod), max(cod) from cuentas"_s)),
              QStringList{u"12|0001|00040003"_s});

    // Every year, the 21st and 22nd too, with the closing reference on the converted entry.
    EXPECT_EQ(testsupport::rows(tr.query(u"select count(*) from ejerc"_s)), QStringList{u"22"_s});
    db::Statement year = tr.query(u"select e.id, a.descrip, e.idcierre from ejerc e join asientos a "
                                  "on a.id = e.idrefun and a.idej = e.id where e.descrip = ?"_s,
                                  {u"Ejercicio 2023 (D'Agostino)"_s});
    // The 2023 year is found through its closing entry, which idrefun links to within the same
    // year; idcierre is 0.
    ASSERT_TRUE(year.next());
    const int yearId = int(year.integer(0));
    EXPECT_EQ(year.text(1), u"Refundición de cuentas de resultado"_s);
    EXPECT_EQ(year.integer(2), 0);

    // The voucher is entry 2, class 1, keeping the old type, letter, supplier, number and
    // percentage; entry 1 has class -1 and entries 3 and 4 class 0, each with its text.
    EXPECT_EQ(testsupport::rows(tr.query(u"select num, clas, tipo, letra, codprov, nro, mes, porib, idtipop, "
                                         "descrip from asientos where idej = ? order by num"_s,
                                         {yearId})),
              (QStringList{u"1|-1|0|A|||0|0.00|0|Asiento de apertura"_s,
                           u"2|1|1|A|000200010001|000100000123|1479|350.00|1|FAC-A 0001-00000123 Proveedor D`Oro"_s,
                           u"3|0|0|A|||0|0.00|0|Venta a D'Agostino"_s,
                           u"4|0|0|A|||0|0.00|0|Refundición de cuentas de resultado"_s}));

    // Line kinds: opening and closing kept, voucher lines recoded with their line texts, in the
    // order the voucher window writes them. Its VATs stand for nets of 200.00 but the old net is
    // 100.00: no split stands, the net stays whole in the first group.
    EXPECT_EQ(testsupport::rows(tr.query(u"select a.num, p.nconcep, p.dh, p.imp, p.cod, p.ivadata from pases p "
                                         "join asientos a on a.id = p.idasi where p.idej = ? order by a.num, p.nro"_s,
                                         {yearId})),
              (QStringList{
                  u"1|-1|D|100000|00010001|"_s,
                  u"1|-1|C|100000|00030001|"_s,
                  u"2|0|C|13450|000200010001|00000000000C|2.1.1|D`Oro|13450|||"_s,
                  u"2|6|D|300|00010002|06123000000D|1.2|Percepción IVA|300|||"_s,
                  u"2|2|D|10000|00040001|02100000000D|4.1|Neto|10000|||"_s,
                  u"2|3|D|2100|00010002|03110210000D|1.2|IVA 21%|2100|||"_s,
                  u"2|3|D|1050|00010002|03211105000D|1.2|IVA 10,5%|1050|||"_s,
                  u"3|0|D|50000|00010001|"_s,
                  u"3|0|C|50000|00040002|"_s,
                  u"4|-2|D|50000|00040002|"_s,
                  u"4|-2|C|10000|00040001|"_s,
                  u"4|-2|C|40000|00040003|"_s,
              }));

    // npas, checksum and imp follow the lines of every entry.
    EXPECT_EQ(testsupport::rows(tr.query(
                  u"select count(*) from asientos a where npas <> (select count(*) from pases p where p.idasi = a.id) "
                  "or checksum <> (select sum(p.id) from pases p where p.idasi = a.id) "
                  "or imp <> (select sum(p.imp) from pases p where p.idasi = a.id and p.dh = 'D')"_s)),
              QStringList{u"0"_s});

    // The trial balance and the journal give the old book's own figures.
    const QMap<QString, QString> sums2023{{u"00010001"_s, u"150000/0"_s},    {u"00010002"_s, u"3450/0"_s},
                                          {u"000200010001"_s, u"0/13450"_s}, {u"00030001"_s, u"0/100000"_s},
                                          {u"00040001"_s, u"10000/10000"_s}, {u"00040002"_s, u"50000/50000"_s},
                                          {u"00040003"_s, u"0/40000"_s}};
    // Worked from the lines above: 00010002 has 300 + 2100 + 1050 = 3450 in debit, and 00040001
    // has the 10000 net in debit and 10000 from the closing in credit.
    EXPECT_EQ(trialBalance(tr, yearId, 2023, sums2023), sums2023);
    JournalQuery journal;
    journal.fiscalYear = yearId;
    journal.period = {QDate(2023, 1, 1), QDate(2023, 12, 31)};
    qint64 debit = 0, credit = 0, lines = 0;
    for (db::Statement s = QueryJournal(tr, journal); s.next(); ++lines) {
        debit += s.integer(u"debe"_s);
        credit += s.integer(u"haber"_s);
    }
    // Twelve journal lines, one per line row listed above; the debit adds up to 213450, and the
    // credit must equal it.
    EXPECT_EQ(lines, 12);
    EXPECT_EQ(debit, 100000 + 13450 + 50000 + 50000);
    EXPECT_EQ(credit, debit);

    // The year after the first twenty converted as well; the net kept for two rates is split
    // between their groups, a lone second rate takes the first group.
    db::Statement next = tr.query(u"select id from ejerc where fech1 = '2024-01-01'"_s);
    // The 2024 year is found by its start date.
    ASSERT_TRUE(next.next());
    const int nextYear = int(next.integer(0));
    // Entry 2's total 146919.00 is both nets and both VATs, 99999 + 21000 + 23457 + 2463; entry
    // 3's 11050.00 is 10000 + 1050.
    EXPECT_EQ(testsupport::rows(tr.query(u"select a.num, a.imp, a.tipo, e.descrip from asientos a join ejerc e "
                                         "on e.id = a.idej where e.id = ? order by a.num"_s,
                                         {nextYear})),
              (QStringList{u"1|1025.00|0|Ejercicio 2024"_s, u"2|146919.00|1|Ejercicio 2024"_s,
                           u"3|11050.00|1|Ejercicio 2024"_s}));
    // Entry 2's old net of 123456 is split as SplitNetByRates gives it, 99999 to the 21% group and
    // 23457 to the 10.5% group, each net before its VAT; the third character of a code is the
    // group, 2 in 02200000000D and 1 for entry 3's lone VAT in 03111105000D.
    EXPECT_EQ(testsupport::rows(tr.query(u"select a.num, p.nro, p.nconcep, p.dh, p.imp, p.cod, p.detalle, p.ivadata "
                                         "from pases p join asientos a on a.id = p.idasi where p.idej = ? "
                                         "and a.num > 1 order by a.num, p.nro"_s,
                                         {nextYear})),
              (QStringList{
                  u"2|1|0|C|146919|000200010001|D`Oro|00000000000C|2.1.1|D`Oro|146919|||"_s,
                  u"2|2|2|D|99999|00040001|Mercaderías|02100000000D|4.1|Mercaderías|99999|||"_s,
                  u"2|3|3|D|21000|00010002|IVA 21%|03110210000D|1.2|IVA 21%|21000|||"_s,
                  u"2|4|2|D|23457|00040001|Mercaderías|02200000000D|4.1|Mercaderías|23457|||"_s,
                  u"2|5|3|D|2463|00010002|IVA 10,5%|03211105000D|1.2|IVA 10,5%|2463|||"_s,
                  u"3|1|0|C|11050|000200010001|D`Oro|00000000000C|2.1.1|D`Oro|11050|||"_s,
                  u"3|2|2|D|10000|00040001|Libros|02100000000D|4.1|Libros|10000|||"_s,
                  u"3|3|3|D|1050|00010002|IVA 10,5%|03111105000D|1.2|IVA 10,5%|1050|||"_s,
              }));
    // 00040001's 133456 is 99999 + 23457 + 10000, 00010002's 24513 is 21000 + 2463 + 1050, and the
    // supplier's 157969 credit is 146919 + 11050.
    const QMap<QString, QString> sums2024{{u"00010001"_s, u"1025/0"_s},
                                          {u"00010002"_s, u"24513/0"_s},
                                          {u"000200010001"_s, u"0/157969"_s},
                                          {u"00030001"_s, u"0/1025"_s},
                                          {u"00040001"_s, u"133456/0"_s}};
    EXPECT_EQ(trialBalance(tr, nextYear, 2024, sums2024), sums2024);
}

// The converted voucher reads back into the voucher window's rows and builds the same lines.
TEST_F(Conversion, AConvertedVoucherReopensAndRebuildsItsLines)
{
    const ConversionResult result = ConvertCompany({oldCompany()}, dataDir(), templatePath());
    ASSERT_EQ(result.outcome, ConversionResult::Outcome::Converted) << result.error.toStdString();
    db::Transaction tr = db::OpenCompanyConnection({result.path});
    // The 2023 voucher of class 1, whose net was not split.
    db::Statement entry = tr.query(u"select id from asientos where clas = 1 and fecha = '2023-03-10'"_s);
    ASSERT_TRUE(entry.next());
    // LoadVoucher reads the stored rows back into the window's form: type 1 with letter FA, branch
    // 1 and number 123 from nro 000100000123, the 10000 net only in the first group, and the 300
    // concept at index 3.
    const Voucher v = LoadVoucher(tr, int(entry.integer(0)));
    EXPECT_EQ(v.type, 1);
    EXPECT_EQ(v.typeLetter, u"FA"_s);
    EXPECT_EQ(v.porib, 350);
    EXPECT_EQ(v.branch, 1);
    EXPECT_EQ(v.number, 123);
    EXPECT_EQ(v.total.amount, Cents(13450));
    EXPECT_EQ(v.groups[0].net.amount, Cents(10000));
    EXPECT_EQ(v.groups[0].vat.amount, Cents(2100));
    EXPECT_EQ(v.groups[0].ratePosition, 0);
    EXPECT_EQ(v.groups[1].vat.amount, Cents(1050));
    EXPECT_EQ(v.groups[1].ratePosition, 1);
    EXPECT_EQ(v.concepts[0].amount, Cents(300));
    EXPECT_EQ(v.concepts[0].conceptIndex, 3);

    QStringList stored;
    for (db::Statement s = tr.query(u"select ivadata from pases where idasi = ?"_s, {entry.integer(0)}); s.next();)
        stored << s.text(0);
    // The old book kept one net for both rates: the second rate's group waits for its net to be
    // typed; every other line comes back as stored.
    const BuiltLines built = BuildVoucherLines(v);
    QStringList rebuilt;
    for (const VoucherLine &line : built.lines)
        rebuilt << line.text();
    // The second group has no net, so its VAT line is left unwritten; its stored copy is dropped
    // before comparing, and both lists are sorted so only the lines, not their order, are
    // compared.
    stored.removeAll(u"03211105000D|1.2|IVA 10,5%|1050|||"_s);
    stored.sort();
    rebuilt.sort();
    EXPECT_EQ(rebuilt, stored);
    EXPECT_FALSE(built.unwritten.isEmpty());
}

// Vouchers whose old net stood for more than one rate reopen with a net in every group: the nets
// add up to the old one, each group's VAT worked again from its net is the stored one, nothing
// is left to type, and saving the voucher unchanged rewrites every row as it was.
TEST_F(Conversion, OldVouchersOfSeveralRatesReopenWithANetPerRate)
{
    const ConversionResult result = ConvertCompany({oldCompany()}, dataDir(), templatePath());
    ASSERT_EQ(result.outcome, ConversionResult::Outcome::Converted) << result.error.toStdString();
    // The second case's lone 10.5% VAT sits in group 0 with rate position 1, its 10000 net giving
    // 1050.
    const struct
    {
        const char *date;
        qint64 oldNet;
        QList<qint64> nets, vats;
        QList<int> rates;
    } cases[] = {
        {"2024-05-15", 123456, {99999, 23457}, {21000, 2463}, {0, 1}},
        {"2024-05-20", 10000, {10000}, {1050}, {1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date);
        // Rows of the entry's lines and of the entry itself, ids included, so a save that
        // recreates or renumbers rows would show.
        auto stored = [&](db::Transaction &tr, qint64 id) {
            return testsupport::rows(tr.query(u"select id, nro, cod, dh, resta, nconcep, imp, clas, detalle, fecha, "
                                              "fechav, ivadata from pases where idasi = ? order by nro"_s,
                                              {id}))
                + testsupport::rows(tr.query(u"select num, clas, tipo, tip2, letra, nro, nro2, mes, porib, idtipop, "
                                             "codprov, descrip, fecha, fechav, actividad, npas, checksum, imp "
                                             "from asientos where id = ?"_s,
                                             {id}));
        };
        db::Transaction tr = db::OpenCompanyConnection({result.path});
        db::Statement entry = tr.query(u"select id from asientos where clas = 1 and fecha = ?"_s,
                                       {QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate)});
        ASSERT_TRUE(entry.next());
        const qint64 id = entry.integer(0);
        const QStringList before = stored(tr, id);

        Voucher v = LoadVoucher(tr, int(id));
        qint64 sum = 0;
        // Each active group's VAT worked again as net × RateTenths(position) / 1000 must be the
        // stored one: 99999 × 210 / 1000 = 20999.79 gives 21000 and 23457 × 105 / 1000 = 2462.985
        // gives 2463; groups past the expected ones must be off.
        for (int g = 0; g < TaxGroups; ++g) {
            const TaxGroup &group = v.groups[g];
            EXPECT_EQ(group.on, g < c.nets.size()) << g;
            if (g >= c.nets.size())
                continue;
            EXPECT_EQ(group.net.amount, Cents(c.nets[g])) << g;
            EXPECT_EQ(group.vat.amount, Cents(c.vats[g])) << g;
            EXPECT_EQ(group.ratePosition, c.rates[g]) << g;
            EXPECT_EQ(group.net.amount.scaled(RateTenths(group.ratePosition), 1000), group.vat.amount) << g;
            sum += group.net.amount.value();
        }
        EXPECT_EQ(sum, c.oldNet);
        const BuiltLines built = BuildVoucherLines(v);
        // Nothing is left to type, and the rebuilt lines balance.
        EXPECT_TRUE(built.unwritten.isEmpty()) << built.unwritten.join(u", "_s).toStdString();
        EXPECT_EQ(built.debit, built.credit);

        // Saving the unchanged voucher is expected to return std::nullopt and leave every row, ids
        // included, as before.
        EXPECT_EQ(SaveChangedVoucher(tr, v), std::nullopt);
        EXPECT_EQ(stored(tr, id), before);
    }
}

TEST_F(Conversion, ConvertingTwiceIsRefusedAndTheFirstFileStays)
{
    const QString old = oldCompany();
    const ConversionResult first = ConvertCompany({old}, dataDir(), templatePath());
    ASSERT_EQ(first.outcome, ConversionResult::Outcome::Converted);
    // The first conversion's bytes, read before the second attempt.
    const QByteArray before = [&] {
        QFile f(first.path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const ConversionResult second = ConvertCompany({old}, dataDir(), templatePath());
    // The second run reports the existing target by its path and leaves its bytes alone.
    EXPECT_EQ(second.outcome, ConversionResult::Outcome::TargetExists);
    EXPECT_EQ(second.path, first.path);
    QFile f(first.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(Conversion, AFailedConversionLeavesNothingAndCanBeRetried)
{
    const QString old = oldCompany();
    {
        db::Transaction tr = db::OpenCompanyConnection({old});
        // Dropping a column the conversion reads makes it fail partway.
        tr.exec(u"alter table pases drop importe"_s);
        tr.commit();
    }
    const ConversionResult failed = ConvertCompany({old}, dataDir(), templatePath());
    EXPECT_EQ(failed.outcome, ConversionResult::Outcome::Failed);
    EXPECT_FALSE(failed.error.isEmpty());
    // No file, hidden ones included, is left in the data folder.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    {
        db::Transaction tr = db::OpenCompanyConnection({old});
        // With the column back the same old file converts, so the failure left nothing that blocks
        // a retry.
        tr.exec(u"alter table pases add importe numeric(15,2) default 1 not null"_s);
        tr.commit();
    }
    const ConversionResult retried = ConvertCompany({old}, dataDir(), templatePath());
    EXPECT_EQ(retried.outcome, ConversionResult::Outcome::Converted) << retried.error.toStdString();
}

TEST_F(Conversion, AdjustingRewritesOnlyTheOldNumbering)
{
    const ConversionResult converted = ConvertCompany({oldCompany()}, dataDir(), templatePath());
    ASSERT_EQ(converted.outcome, ConversionResult::Outcome::Converted);
    const db::ConnectionParams company{converted.path};
    auto types = [&] {
        db::Transaction tr = db::OpenCompanyConnection(company);
        return testsupport::rows(tr.query(u"select tipo from asientos order by id"_s));
    };
    const QStringList before = types();
    // A freshly converted company has nothing in the old numbering: the message says the process
    // is not needed and no type changes.
    EXPECT_EQ(AdjustVersion(company), u"Este proceso no es necesario en esta empresa"_s);
    EXPECT_EQ(types(), before);

    // A voucher still in the old numbering: old invoice B and old credit note A.
    {
        db::Transaction tr = db::OpenCompanyConnection(company);
        // Every class 1 voucher is set back to old type 0 with letter B, and a class 2 entry of
        // old type 3 with letter A is added with one line in the old eight-field VAT data form.
        tr.exec(u"update asientos set tipo = '0', letra = 'B' where clas = 1"_s);
        tr.exec(u"insert into asientos (idej, num, clas, fecha, tipo, letra) "
                "select idej, 99, 2, fecha, '3', 'A' from asientos where clas = 1 and fecha = '2023-03-10'"_s);
        tr.exec(u"insert into pases (idasi, idej, cod, dh, imp, ivadata) select id, idej, '0001', 'D', 1, "
                "'2101002|D|1.2|det|1210|0|x|y|' from asientos where num = 99"_s);
        tr.commit();
    }
    EXPECT_EQ(AdjustVersion(company), u""_s);
    db::Transaction tr = db::OpenCompanyConnection(company);
    // The three class 1 vouchers become type 6 and the class 2 entry type 3; the line's VAT data
    // loses its separate side field and its 0 field, and its first field becomes a 12-character
    // code ending in D.
    EXPECT_EQ(testsupport::rows(tr.query(u"select clas, tipo from asientos where clas in (1, 2) order by clas"_s)),
              (QStringList{u"1|6"_s, u"1|6"_s, u"1|6"_s, u"2|3"_s}));
    EXPECT_EQ(testsupport::rows(tr.query(u"select ivadata from pases p join asientos a on a.id = p.idasi "
                                         "where a.num = 99"_s)),
              QStringList{u"03210100000D|1.2|det|1210|x|y|"_s});
}

} // namespace

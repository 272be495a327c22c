/*
 * Tests entry packages. BuildPackage writes an IniFile from company A, ReadPackage parses it back,
 * and ImportPackage stores it into a fresh company B. SetUp fills A with an opening entry, generic
 * entries, an amount past 2^31, an entry in June outside the default period, a sale voucher and a
 * purchase dated before the year. The tests compare trial balances across the four kinds and check
 * the chart section, monthly bounds, template ids and entries outside the chosen dates. They also
 * check that malformed, partly erroneous or randomly damaged packages never store half an entry.
 */
#include "accounts/accountcodes.h"
#include "accounts/standardchart.h"
#include "base/helpers.h"
#include "base/inifile.h"
#include "db/company.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "entries/journalentry.h"
#include "interchange/entrypackage.h"
#include "testsupport/testsupport.h"
#include "vat/voucher.h"

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Company A with a year of entries of every sort; company B a fresh company to receive them.
class EntryPackages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A's database is a.nb3, made from the nubo0.fdb template in the work folder.
        m_a.setParams({testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"a.nb3"_s)});
        m_yearA = prepare(m_a);
        db::Transaction tr = m_a.operation();
        tr.exec(u"insert into cuentas (cod, cuenta, imp, clase) values (?, 'Caja Chica', 1, 0)"_s,
                {DottedToCode(u"1.1.1.9"_s)});
        tr.commit();
        const int opening = entry(QDate(2024, 1, 1), u"Apertura"_s, {{u"1.1.1.1"_s, 100000}, {u"3.1.1.1"_s, -100000}},
                                  OpeningEntry);
        // The opening entry's passes get nconcep -1 directly in the table. An entry-by-entry
        // package is later expected to bring these two passes over with the same value.
        exec(m_a, u"update pases set nconcep = -1 where idasi = ?"_s, {opening});
        entry(QDate(2024, 3, 5), u"Pago d'Ana"_s, {{u"4.2.2.1"_s, 5000}, {u"1.1.1.1"_s, -5000}});
        // 3000000000 cents is past 2^31 (2147483648), so the amount cannot fit in 32 bits.
        entry(QDate(2024, 3, 20), u"Grande"_s, {{u"1.1.1.9"_s, 3000000000LL}, {u"3.1.1.1"_s, -3000000000LL}});
        entry(QDate(2024, 5, 31), u"Mayo"_s, {{u"1.1.1.9"_s, 700}, {u"1.1.1.1"_s, -700}});
        // June 1 is after the request's end of May 31, so this entry stays out of the built
        // packages.
        entry(QDate(2024, 6, 1), u"Fuera del periodo"_s, {{u"4.2.2.1"_s, 900}, {u"1.1.1.1"_s, -900}});
        Voucher v;
        v.sales = true;
        v.yearId = m_yearA;
        v.party = u"1.1.8.1"_s;
        v.date = QDate(2024, 4, 2);
        v.due = QDate(2024, 5, 2);
        v.month = MonthIndexOfDate(v.date);
        v.number = 17;
        v.total.account = v.party;
        v.total.side = u'D';
        v.groups[0].on = true;
        v.groups[0].net = {u"4.1.1.1"_s, {}, u'C', false, Cents(10000)};
        v.groups[0].vat = {u"2.1.3.1"_s, {}, u'C', false, Cents(2100)};
        CalculateForward(v);
        db::Transaction vt = m_a.operation();
        // nullopt means the voucher was saved without an error.
        ASSERT_EQ(SaveNewVoucher(vt, v), std::nullopt);
        // A purchase dated before the year: booked on the year's first day.
        Voucher p;
        p.yearId = m_yearA;
        p.party = u"2.1.8.1"_s;
        p.date = QDate(2023, 12, 20);
        p.due = QDate(2024, 1, 19);
        // The month comes from 2024-01-01 and not from the voucher's date in 2023.
        p.month = MonthIndexOfDate(QDate(2024, 1, 1));
        p.number = 8308;
        p.total.account = p.party;
        p.total.side = u'C';
        p.groups[0].on = true;
        p.groups[0].net = {u"1.1.6.1"_s, {}, u'D', false, Cents(1550000)};
        p.groups[0].vat = {u"1.1.4.3"_s, {}, u'D', false, Cents(325500)};
        CalculateForward(p);
        ASSERT_EQ(SaveNewVoucher(vt, p), std::nullopt);
        vt.commit();
    }

    static int prepare(db::Company &c)
    {
        // The standard chart and the 2024 year go in one committed transaction, and the year's id
        // is returned.
        db::Transaction tr = c.operation();
        InsertStandardChart(tr, 4);
        const int year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
        tr.commit();
        return year;
    }
    static void exec(db::Company &c, const QString &sql, const db::Params &p = {})
    {
        db::Transaction tr = c.operation();
        tr.exec(sql, p);
        tr.commit();
    }
    int entry(const QDate &date, const QString &descrip, const QList<std::pair<QString, qint64>> &lines,
              int clas = GenericEntry)
    {
        JournalEntry e;
        e.yearId = m_yearA;
        e.fecha = date;
        e.descrip = descrip;
        e.clas = clas;
        int row = 0;
        for (const auto &[code, cents] : lines)
            e.lines << EntryLine{++row, code, {}, Cents(qMax(cents, qint64(0))), Cents(qMax(-cents, qint64(0)))};
        db::Transaction tr = m_a.operation();
        EXPECT_EQ(AddEntry(tr, e), std::nullopt);
        // The id is read after AddEntry, which fills e.id.
        const int id = e.id;
        tr.commit();
        return id;
    }

    PackageRequest request(int kind) const
    {
        PackageRequest r;
        r.yearId = m_yearA;
        r.company = u"Empresa A"_s;
        r.yearText = u"1. ENE/24 - DIC/24"_s;
        r.from = QDate(2024, 1, 1);
        // The period ends on May 31, so the June entry is outside it.
        r.to = QDate(2024, 5, 31);
        r.kind = kind;
        return r;
    }
    // The package as its file's bytes.
    QByteArray packageBytes(int kind) { return packageBytes(request(kind)); }
    QByteArray packageBytes(const PackageRequest &r)
    {
        IniFile ini(IniFile::Encoding::Windows1252);
        db::Transaction tr = m_a.operation();
        // BuildPackage writes into ini; its bytes are exactly what a package file would hold.
        BuildPackage(tr, r, ini);
        return ini.toBytes();
    }
    static PackageRead read(const QByteArray &bytes)
    {
        IniFile ini(IniFile::Encoding::Windows1252);
        ini.parse(bytes);
        // fault is empty when ReadPackage accepts the text.
        return ReadPackage(ini);
    }
    // Per posting account of the period: "code|debits|credits" (or "code|balance").
    static QStringList trialBalance(db::Company &c, bool balancesOnly)
    {
        db::Transaction tr = c.operation();
        // With balancesOnly, the net of each account is compared and zero balances are left out.
        // Otherwise separate debit and credit sums are compared.
        return testsupport::rows(
            tr.query(balancesOnly ? u"select cod, sum(iif(dh = 'D', imp, -imp)) from pases where fecha <= '2024-05-31' "
                                    "group by cod having sum(iif(dh = 'D', imp, -imp)) <> 0 order by cod"_s
                                  : u"select cod, sum(iif(dh = 'D', imp, 0)), sum(iif(dh = 'C', imp, 0)) from pases "
                                    "where fecha <= '2024-05-31' group by cod order by cod"_s));
    }
    PackageSelection selection(int year) const
    {
        PackageSelection s;
        s.targetYearId = year;
        s.from = QDate(2024, 1, 1);
        // The selection spans all of 2024, so every entry of the package falls inside it.
        s.to = QDate(2024, 12, 31);
        return s;
    }

    testsupport::TempWorkFolder m_work;
    db::Company m_a;
    int m_yearA = 0;
};

TEST_F(EntryPackages, EachKindCarriesTheSameTrialBalanceIntoAnotherCompany)
{
    // Kinds 0 to 3, each imported into its own fresh company b0.nb3 to b3.nb3.
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        db::Company b(
            {testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"b"_s + QString::number(kind) + u".nb3"_s)});
        const int yearB = prepare(b);
        const PackageRead p = read(packageBytes(kind));
        ASSERT_EQ(p.fault, std::nullopt);
        db::Transaction tr = b.operation();
        const PackageOutcome o = ImportPackage(tr, p.package, selection(yearB));
        ASSERT_EQ(o.refusal, std::nullopt);
        ASSERT_TRUE(o.erroneous.isEmpty()) << o.erroneous.first().errors.join(u' ').toStdString();
        EXPECT_GT(o.lot, 0);
        tr.commit();
        // Entry by entry and sums carry every debit and credit; the balance kinds each balance.
        const bool balancesOnly = kind == PackageBalances || kind == PackageMonthly;
        EXPECT_EQ(trialBalance(b, balancesOnly), trialBalance(m_a, balancesOnly));
        db::Transaction check = b.operation();
        // The query counts entries whose npas differs from their number of passes, whose checksum
        // is not the sum of their pass ids, whose imp is not their sum of debits, or whose lot
        // differs from the outcome's.
        EXPECT_EQ(
            testsupport::rows(check.query(
                u"select count(*) from asientos a where a.npas <> (select count(*) from pases p where p.idasi = a.id) "
                "or a.checksum <> (select sum(id) from pases p where p.idasi = a.id) "
                "or a.imp <> (select sum(imp) from pases p where p.idasi = a.id and p.dh = 'D') "
                "or a.nlote <> ?"_s,
                {o.lot})),
            QStringList{u"0"_s});
        // The entries are numbered from 1 up to the count imported, with that many rows.
        EXPECT_EQ(testsupport::rows(check.query(u"select count(*), min(num), max(num) from asientos"_s)),
                  QStringList{QStringLiteral("%1|1|%1").arg(o.imported)});
        if (kind == PackageEntries) {
            // The account missing in B came with its name; the voucher kept its due date and party.
            EXPECT_EQ(testsupport::rows(check.query(u"select cuenta, imp from cuentas where cod = ?"_s,
                                                    {DottedToCode(u"1.1.1.9"_s)})),
                      QStringList{u"Caja Chica|1"_s});
            EXPECT_EQ(
                testsupport::rows(check.query(u"select fecha, fechav, codprov, clas from asientos where clas = 2"_s)),
                QStringList{u"02/04/2024|02/05/2024|"_s + DottedToCode(u"1.1.8.1"_s) + u"|2"_s});
            // Both passes of the opening entry keep nconcep -1.
            EXPECT_EQ(testsupport::rows(check.query(u"select count(*) from pases where nconcep = -1"_s)),
                      QStringList{u"2"_s});
            // The purchase dated before the year keeps its date; the books count it on the first day.
            EXPECT_EQ(testsupport::rows(check.query(u"select distinct a.fecha, a.fechav, p.fecha from asientos a "
                                                    "join pases p on p.idasi = a.id where a.clas = 1"_s)),
                      QStringList{u"20/12/2023|19/01/2024|01/01/2024"_s});
        }
        if (kind == PackageMonthly) {
            // Opening, January (the purchase booked on the first day), March, April, May: June's entry does not move the dates.
            EXPECT_EQ(testsupport::rows(check.query(u"select fecha, clas from asientos order by num"_s)),
                      (QStringList{u"01/01/2024|-1"_s, u"31/01/2024|0"_s, u"31/03/2024|0"_s, u"30/04/2024|0"_s,
                                   u"31/05/2024|0"_s}));
        }
    }
}

// Entry by entry, an entry belongs to the period by its lines' dates; what the package cannot
// carry whole is counted and said, in the file and on reading it.
TEST_F(EntryPackages, AnEntryByEntryPackageTakesTheEntriesTheBooksCountAndSaysWhatItLeftOut)
{
    PackageRequest r = request(PackageEntries);
    // The opening entry is not requested, so it is counted as left out.
    r.opening = false;
    // "Mayo" straddles the period's end once one of its lines is booked in June.
    exec(m_a,
         u"update pases set fecha = '2024-06-01' where nro = 2 and idasi = "
         "(select id from asientos where descrip = 'Mayo')"_s);
    IniFile ini(IniFile::Encoding::Windows1252);
    PackageCounts counts;
    {
        db::Transaction tr = m_a.operation();
        // The transaction is scoped to the build and ends before the file is inspected.
        counts = BuildPackage(tr, r, ini);
    }
    // Purchase, Pago d'Ana, Grande, the sale: the opening and "Mayo" are left out and said.
    EXPECT_EQ(counts.entries, 4);
    EXPECT_EQ(counts.openingLeftOut, 1);
    EXPECT_EQ(counts.straddlingLeftOut, 1);
    const QString said = u"2 asientos del período no incluidos: 1 de apertura (no se pidió incluir el asiento de "
                         "apertura), 1 con pases dentro y fuera del período"_s;
    EXPECT_EQ(ini.value(u"General"_s, u"Omitidos"_s), said);
    // Section 1 is the purchase: it is booked on 01/01/2024, and its own date is kept under
    // FechaComprobante.
    EXPECT_EQ(ini.value(u"1"_s, u"Fecha"_s), u"01/01/2024"_s);
    EXPECT_EQ(ini.value(u"1"_s, u"FechaComprobante"_s), u"20/12/2023"_s);
    EXPECT_EQ(ini.value(u"2"_s, u"FechaComprobante"_s), QString()); // only where the dates differ
    const PackageRead p = read(ini.toBytes());
    ASSERT_EQ(p.fault, std::nullopt);
    EXPECT_TRUE(PackageSummary(u"x.PAQ"_s, p.package).contains(u"\tOmitidos     : "_s + said));
    ASSERT_EQ(p.package.entries.size(), 4);
    // On reading, ownDate holds the voucher's date and fecha holds the booked date.
    EXPECT_EQ(p.package.entries[0].ownDate, QDate(2023, 12, 20));
    EXPECT_EQ(p.package.entries[0].fecha, QDate(2024, 1, 1));

    // A voucher date more than 30 days before the target year is out of date there.
    db::Company b({testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"b.nb3"_s)});
    const int yearB = prepare(b);
    Package early = p.package;
    // November 30, 2023 is 32 days before January 1, 2024, which is past the 30-day limit.
    early.entries[0].ownDate = QDate(2023, 11, 30);
    db::Transaction tr = b.operation();
    const PackageOutcome o = ImportPackage(tr, early, selection(yearB));
    ASSERT_EQ(o.erroneous.size(), 1);
    // The expected error text ends with a space.
    EXPECT_EQ(o.erroneous[0].errors, QStringList{u"Asiento fuera de fecha "_s});
}

// The demo's current year, entry by entry, arrives whole in a company with no chart at all when
// the package carries its chart; without the chart every entry is refused as before.
TEST(DemoPackage, TheWholeYearEntersANewCompanyWithTheChartSection)
{
    testsupport::TempWorkFolder work;
    db::Company demo({testsupport::copyTemplate(work.path(), u"demo0.fdb"_s, u"demo.nb3"_s)});
    PackageRequest r;
    QStringList demoBalance;
    IniFile withChart(IniFile::Encoding::Windows1252), without(IniFile::Encoding::Windows1252);
    {
        db::Transaction tr = demo.operation();
        const QList<FiscalYearItem> years = LoadFiscalYearList(tr);
        // The demo holds two years; the second, years[1], is exported.
        ASSERT_EQ(years.size(), 2);
        const FiscalYear &year = years[1].year;
        r.yearId = year.id;
        r.from = year.fech1;
        r.to = year.fech2;
        r.kind = PackageEntries;
        const PackageCounts counts = BuildPackage(tr, r, without);
        // Every entry of the year is in the package and none is left out.
        EXPECT_EQ(QString::number(counts.entries),
                  testsupport::rows(tr.query(u"select count(*) from asientos where idej = ?"_s, {year.id})).value(0));
        EXPECT_EQ(counts.leftOut(), 0);
        r.includeChart = true;
        // The second build, with the chart option, writes at least one chart account.
        EXPECT_GT(BuildPackage(tr, r, withChart).chartAccounts, 0);
        // The net per account over the exported year is the target balance for both imports.
        demoBalance = testsupport::rows(tr.query(u"select cod, sum(iif(dh = 'D', imp, -imp)) from pases where idej = ? "
                                                 "group by cod order by cod"_s,
                                                 {year.id}));
    }
    const struct
    {
        const char *what;
        IniFile *ini;
    } cases[] = {{"without the chart", &without}, {"with the chart", &withChart}};
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        IniFile copy(IniFile::Encoding::Windows1252);
        // Each case re-parses the file's bytes, so only what was written survives.
        copy.parse(c.ini->toBytes());
        const PackageRead p = ReadPackage(copy);
        ASSERT_EQ(p.fault, std::nullopt);
        db::Company fresh({testsupport::copyTemplate(work.path(), u"nubo0.fdb"_s, u"new%1.nb3"_s.arg(++index))});
        db::Transaction tr = fresh.operation();
        // The target year takes the demo year's bounds, so the selection fits inside it whatever
        // its name.
        const int year = AddFiscalYear(tr, u"Ejercicio 2026"_s, r.from, r.to);
        PackageSelection s;
        s.targetYearId = year;
        s.from = r.from;
        s.to = r.to;
        const PackageOutcome o = ImportPackage(tr, p.package, s);
        ASSERT_EQ(o.refusal, std::nullopt);
        // Without the chart, B has no parents for the demo's accounts, so no entry is correct.
        if (p.package.chart.isEmpty()) {
            EXPECT_EQ(o.correct.size(), 0);
            ASSERT_FALSE(o.erroneous.isEmpty());
            EXPECT_TRUE(o.erroneous[0].errors.join(u' ').contains(u"no existe la cuenta madre"_s));
            continue;
        }
        ASSERT_TRUE(o.erroneous.isEmpty()) << o.erroneous.first().errors.join(u' ').toStdString();
        EXPECT_EQ(testsupport::rows(tr.query(u"select cod, sum(iif(dh = 'D', imp, -imp)) from pases "
                                             "group by cod order by cod"_s)),
                  demoBalance);
        // The groups came with their names, as group accounts; nothing left without its parent.
        EXPECT_EQ(
            testsupport::rows(tr.query(u"select cuenta, imp from cuentas where cod = ?"_s, {DottedToCode(u"1.1"_s)})),
            QStringList{u"ACTIVO CORRIENTE|0"_s});
        // Codes have four characters per level. Every code longer than four must have the parent
        // found by dropping its last four characters; for 00010001 that parent is 0001.
        EXPECT_EQ(testsupport::rows(tr.query(u"select count(*) from cuentas c where char_length(c.cod) > 4 and not "
                                             "exists (select 1 from cuentas m where m.cod = substring(c.cod from 1 "
                                             "for char_length(c.cod) - 4))"_s)),
                  QStringList{u"0"_s});
    }
}

// The chart section: read back in code order; a missing parent absent from it is still refused,
// and a group the chart rules refuse is named.
TEST_F(EntryPackages, TheChartSectionGivesMissingParentsWithTheChecksOfANewAccount)
{
    db::Company b({testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"b.nb3"_s)});
    const int yearB = prepare(b);
    // One entry with two passes of 100. %1 fills the first pass's code field, and the second pass
    // credits Gastos.
    const QString base = u"[General]\r\nDate1=01/01/2024\r\nDate2=31/12/2024\r\nAsientos=1\r\nPases=2\r\n"
                         "[1]\r\nFecha=01/03/2024\r\nClase=0\r\nExtra=0~0~0~0~0~0~0~~~\r\nPases=2\r\n"
                         "1=%1Nueva~1~D~0~0~100~~~~\r\n2=00040002000200010Gastos~2~C~0~0~100~~~~\r\n"_s;
    const QString nueva = u"00090009000900010"_s;
    const struct
    {
        const char *what;
        QString chart;
        QString error;
        // Every case uses the account of nueva except the last, which names an account under
        // 1.1.1.9.
        QString account = u"00090009000900010"_s;
    } cases[] = {
        {"no section", {}, u"Cuenta inexistente 9.9.9.1: no existe la cuenta madre 9.9.9"_s},
        {"a group missing from the section",
         u"[PlanDeCuentas]\r\nCuentas=2\r\n1=00090009~0~Nueve Nueve~\r\n2=0009~0~Nueve~\r\n"_s,
         u"Cuenta inexistente 9.9.9.1: no existe la cuenta madre 9.9.9"_s},
        {"the whole line of groups, out of order",
         u"[PlanDeCuentas]\r\nCuentas=3\r\n1=000900090009~0~Nueve tres~\r\n2=0009~0~Nueve~\r\n3=00090009~0~Nueve dos~\r\n"_s,
         {}},
        // 1.1.1 holds posting accounts in the standard chart: no group may join them.
        {"a group the chart rules refuse", u"[PlanDeCuentas]\r\nCuentas=1\r\n1=0001000100010009~0~Grupo~\r\n"_s,
         u"Cuenta inexistente 1.1.1.9.1: la cuenta madre 1.1.1.9: No se puede crear una cuenta de grupo para la "
         "cuenta madre 1.1.1"_s,
         u"000100010001000900010"_s},
    };
    // Each case runs in its own uncommitted transaction, so B is unchanged from one case to the
    // next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PackageRead p = read((base.arg(c.account) + c.chart).toLatin1());
        ASSERT_EQ(p.fault, std::nullopt);
        db::Transaction tr = b.operation();
        const PackageOutcome o = ImportPackage(tr, p.package, selection(yearB));
        if (c.error.isEmpty()) {
            ASSERT_TRUE(o.erroneous.isEmpty()) << o.erroneous.first().errors.join(u' ').toStdString();
            // The groups were listed out of order, yet each arrives with its name as a group (imp
            // 0), and the new account arrives as a posting account (imp 1).
            EXPECT_EQ(testsupport::rows(tr.query(u"select cod, cuenta, imp from cuentas where cod starting with '0009' "
                                                 "order by cod"_s)),
                      (QStringList{u"0009|Nueve|0"_s, u"00090009|Nueve dos|0"_s, u"000900090009|Nueve tres|0"_s,
                                   u"0009000900090001|Nueva|1"_s}));
        } else {
            ASSERT_EQ(o.erroneous.size(), 1);
            EXPECT_TRUE(o.erroneous[0].errors.join(u' ').contains(c.error))
                << o.erroneous[0].errors.join(u' ').toStdString();
        }
    } // each case rolled back
    // A damaged chart section is refused on reading, naming it.
    const PackageRead bad = read(
        (base.arg(nueva) + u"[PlanDeCuentas]\r\nCuentas=1\r\n1=00x9~0~Nueve~\r\n"_s).toLatin1());
    ASSERT_TRUE(bad.fault.has_value());
    EXPECT_TRUE(bad.fault->contains(u"sección [PlanDeCuentas], 1"_s)) << bad.fault->toStdString();
}

// The chart section the generator writes: every group above the accounts named, with its name.
TEST_F(EntryPackages, TheGeneratorsChartSectionHoldsTheGroupsAboveTheAccountsNamed)
{
    PackageRequest r = request(PackageBalances);
    r.includeChart = true;
    IniFile ini(IniFile::Encoding::Windows1252);
    ini.parse(packageBytes(r));
    const PackageRead p = read(ini.toBytes());
    ASSERT_EQ(p.fault, std::nullopt);
    QStringList chart;
    for (const PackageChartAccount &a : p.package.chart)
        chart << CodeToDotted(a.code) + u' ' + a.name;
    EXPECT_EQ(
        chart,
        (QStringList{u"1 ACTIVO"_s, u"1.1 ACTIVO CORRIENTE"_s, u"1.1.1 DISPONIBILIDADES"_s,
                     u"1.1.4 CREDITOS FISCALES"_s, u"1.1.6 BIENES DE CAMBIO"_s, u"1.1.8 CLIENTES"_s, u"2 PASIVO"_s,
                     u"2.1 PASIVO CORRIENTE"_s, u"2.1.3 CARGAS FISCALES"_s, u"2.1.8 PROVEEDORES"_s,
                     u"3 PATRIMONIO NETO"_s, u"3.1 PATRIMONIO NETO"_s, u"3.1.1 PATRIMONIO NETO"_s, u"4 RESULTADOS"_s,
                     u"4.1 INGRESOS"_s, u"4.1.1 INGRESOS CORRIENTES"_s, u"4.2 EGRESOS"_s, u"4.2.2 GASTOS"_s}));
    // Without the option the file has no such section, as before.
    IniFile plain(IniFile::Encoding::Windows1252);
    plain.parse(packageBytes(PackageBalances));
    EXPECT_FALSE(plain.sections().contains(u"PlanDeCuentas"_s));
}

// The monthly sections count only the period's days and are dated no later than its end.
TEST_F(EntryPackages, MonthlySectionsAreBoundedByAPeriodOffTheMonthsEdges)
{
    PackageRequest r = request(PackageMonthly);
    r.from = QDate(2024, 3, 10);
    // The period runs from March 10 to April 20, so it starts and ends inside a month.
    r.to = QDate(2024, 4, 20);
    r.opening = false;
    const PackageRead p = read(packageBytes(r));
    ASSERT_EQ(p.fault, std::nullopt);
    QStringList sections;
    for (const PackageEntry &e : p.package.entries) {
        QStringList lines;
        for (const PackageLine &l : e.lines)
            lines << CodeToDotted(l.account.left(16)) + u' ' + l.dh + QString::number(l.imp.value());
        sections << e.fecha.toString(u"dd/MM/yyyy"_s) + u": "_s + lines.join(u", "_s);
    }
    // March without the payment of the 5th; April's section ends on the 20th.
    EXPECT_EQ(sections,
              (QStringList{u"31/03/2024: 1.1.1.9 D3000000000, 3.1.1.1 C3000000000"_s,
                           u"20/04/2024: 1.1.8.1 D12100, 2.1.3.1 C2100, 4.1.1.1 C10000"_s}));
}

// A template's id means nothing in another company: a positive one arrives as 0, a special
// voucher's -1 stays.
TEST_F(EntryPackages, APackagesTemplateIdArrivesAsZeroAndASpecialVoucherStaysOne)
{
    db::Company b({testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"b.nb3"_s)});
    const int yearB = prepare(b);
    const struct
    {
        const char *idtip;
        const char *stored;
    } cases[] = {{"7", "0"}, {"-1", "-1"}, {"0", "0"}, {"", "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.idtip);
        // The case's idtip goes first in Extra; the rest of the entry is the same in every case.
        const QString text = u"[General]\r\nDate1=01/01/2024\r\nDate2=31/12/2024\r\nAsientos=1\r\nPases=2\r\n"
                             "[1]\r\nFecha=01/03/2024\r\nClase=0\r\nExtra="_s
            + QString::fromLatin1(c.idtip)
            + u"~0~0~0~0~0~0~~~\r\nPases=2\r\n1=00010001000100010Caja~1~D~0~0~100~~~~\r\n"
              "2=00040002000200010Gastos~2~C~0~0~100~~~~\r\n"_s;
        const PackageRead p = read(text.toLatin1());
        ASSERT_EQ(p.fault, std::nullopt);
        db::Transaction tr = b.operation();
        const PackageOutcome o = ImportPackage(tr, p.package, selection(yearB));
        // Each case imports exactly one entry, because the previous case's transaction was never
        // committed.
        ASSERT_EQ(o.imported, 1);
        EXPECT_EQ(testsupport::rows(tr.query(u"select idtip from asientos"_s)),
                  QStringList{QString::fromLatin1(c.stored)});
    }
}

// Entries of the chosen classes outside the chosen dates are not imported, but counted and listed.
TEST_F(EntryPackages, EntriesOutsideTheChosenDatesAreCountedAndListed)
{
    db::Company b({testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"b.nb3"_s)});
    const int yearB = prepare(b);
    const PackageRead p = read(packageBytes(PackageEntries));
    ASSERT_EQ(p.fault, std::nullopt);
    PackageSelection s = selection(yearB);
    s.from = QDate(2024, 3, 10);
    // Sales not chosen: the April 2 sale is neither imported nor listed.
    s.sales = false; // not chosen: neither imported nor listed
    db::Transaction tr = b.operation();
    const PackageOutcome o = ImportPackage(tr, p.package, s);
    QStringList outside;
    for (const PackageEntryOutcome &e : o.outsideDates)
        outside << e.text.section(u' ', 1) + u" | "_s + e.errors.join(QString());
    // Three chosen entries come before March 10. Grande (March 20) and Mayo (May 31) are the two
    // imported; the June entry was never in the package.
    EXPECT_EQ(outside,
              (QStringList{u"01/01/2024 -1-Apertura Ap:2 Apertura | Fuera de las fechas elegidas"_s,
                           u"01/01/2024 1-Compra  Ap:3  | Fuera de las fechas elegidas"_s,
                           u"05/03/2024 0-Genérico Ap:2 Pago d`Ana | Fuera de las fechas elegidas"_s}));
    EXPECT_EQ(o.summary(true),
              u"Comprobantes correctos: 2,  Comprobantes con error: 0,  Comprobantes importados: 2,  "
              "Fuera de las fechas elegidas: 3"_s);
    EXPECT_GT(o.lot, 0); // a skipped entry is no error: the lot is recorded
}

TEST_F(EntryPackages, AMalformedPackageImportsNothingAndNamesTheFault)
{
    // A good entry-by-entry package that must read without a fault before it is damaged.
    const QString good = QString::fromLatin1(packageBytes(PackageEntries));
    ASSERT_EQ(read(good.toLatin1()).fault, std::nullopt);
    auto firstLineOf = [&](const QString &key) {
        // The key is matched at the start of a line, and the line is returned without its CR.
        const qsizetype at = good.indexOf(u"\n"_s + key + u'=');
        return good.mid(at + 1, good.indexOf(u'\r', at + 1) - at - 1);
    };
    const QString line1 = firstLineOf(u"1"_s);
    // The amount is the sixth ~-separated field of pass 1.
    const QString amount = line1.split(u'~')[5];
    const struct
    {
        QString from, to;
        const char16_t *names;
    } cases[] = {
        {u"[2]"_s, u"[dos]"_s, u"sección [2]: falta la sección"},
        {u"Asientos="_s, u"Asientos=99999999999"_s, u"sección [General], Asientos"},
        {u"Asientos="_s, u"Asientos=5000"_s, u"anuncia 5000"},
        {line1, QString(line1).replace(u'~' + amount + u'~', u"~abc~"_s), u"el importe \"abc\""},
        {line1, QString(line1).replace(u'~' + amount + u'~', u"~-5~"_s), u"el importe \"-5\""},
        {line1, QString(line1).replace(u"~D~"_s, u"~X~"_s), u"no es D ni C"},
        {line1, u"1=x~"_s + line1.section(u'~', 1), u"no empieza con un código"},
        {line1, line1 + u"extra~"_s, u"nueve campos"},
        {u"Fecha=01/01/2024"_s, u"Fecha=31/02/2024"_s, u"no es una fecha"},
        {u"Fecha=01/01/2024"_s, u"Fecha=2024-01-01"_s, u"no es una fecha"},
        {u"Pases=2"_s, u"Pases=3"_s, u"falta el pase"},
        {u"Descrip=Apertura"_s, u"Descrip="_s + QString(61, u'x'), u"más de 60"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(good.contains(c.from)) << c.from.toStdString();
        QString bad = good;
        // Only the first occurrence of c.from is replaced.
        bad.replace(bad.indexOf(c.from), c.from.size(), c.to);
        const PackageRead r = read(bad.toLatin1());
        ASSERT_TRUE(r.fault.has_value()) << c.to.toStdString();
        EXPECT_TRUE(r.fault->contains(QString::fromUtf16(c.names))) << r.fault->toStdString();
        // A package refused on reading yields no entries at all.
        EXPECT_TRUE(r.package.entries.isEmpty());
    }
}

TEST_F(EntryPackages, HostileButValidValuesArriveExactly)
{
    // Day without leading zero, an apostrophe (stored as a backquote, as every writer stores texts),
    // an amount past 2^31 cents, a five-level code.
    db::Company b({testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"b.nb3"_s)});
    const int yearB = prepare(b);
    exec(b, u"insert into cuentas (cod, cuenta, imp, clase) values (?, 'Nivel cinco', 1, 0)"_s,
         {DottedToCode(u"1.1.1.1.7"_s)});
    // The five-level code has 20 characters, four per level.
    const QString code20 = DottedToCode(u"1.1.1.1.7"_s);
    const QString text = u"[General]\r\nDate1=01/01/2024\r\nDate2=31/12/2024\r\nAsientos=1\r\nPases=2\r\n"
                         "[1]\r\nFecha=5/03/2024\r\nDescrip=Pago d'Ana\r\nClase=0\r\nExtra=-1~0~9~0~0~0~0~ref'~~\r\n"
                         "Pases=2\r\n1="_s
        + code20
        + u"0Nivel cinco~1~D~0~0~4294967296~~~O'Neil~\r\n2=000100010001000102Caja~2~C~0~0~4294967296~~~~\r\n"_s;
    const PackageRead p = read(text.toLatin1());
    ASSERT_EQ(p.fault, std::nullopt);
    db::Transaction tr = b.operation();
    const PackageOutcome o = ImportPackage(tr, p.package, selection(yearB));
    ASSERT_TRUE(o.erroneous.isEmpty()) << o.erroneous.first().errors.join(u' ').toStdString();
    EXPECT_EQ(testsupport::rows(tr.query(u"select a.fecha, a.descrip, a.idtip, a.ref, p.cod, p.imp, p.detalle "
                                         "from asientos a join pases p on p.idasi = a.id order by p.nro"_s)),
              (QStringList{u"05/03/2024|Pago d`Ana|-1|ref`|"_s + code20 + u"|4294967296|O`Neil"_s,
                           u"05/03/2024|Pago d`Ana|-1|ref`|0001000100010001|4294967296|"_s}));
}

TEST_F(EntryPackages, AnEntryThatCannotBeStoredKeepsTheWholePackageOut)
{
    db::Company b({testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"b.nb3"_s)});
    const int yearB = prepare(b);
    // Two entries; the first is balanced, and each case supplies the second entry's passes.
    const QString base = u"[General]\r\nDate1=01/01/2024\r\nDate2=31/12/2024\r\nAsientos=2\r\nPases=4\r\n"
                         "[1]\r\nFecha=01/03/2024\r\nClase=0\r\nExtra=0~0~0~0~0~0~0~~~\r\nPases=2\r\n"
                         "1=00010001000100010Caja~1~D~0~0~100~~~~\r\n2=00040002000200010Gastos~2~C~0~0~100~~~~\r\n"
                         "[2]\r\nFecha=02/03/2024\r\nClase=0\r\nExtra=0~0~0~0~0~0~0~~~\r\nPases=2\r\n"_s;
    const struct
    {
        QString lines;
        const char16_t *error;
    } cases[] = {
        {u"1=00010001000100010Caja~1~D~0~0~100~~~~\r\n2=00040002000200010Gastos~2~C~0~0~99~~~~\r\n"_s,
         u"Asiento no cierra "},
        // No parent 9.9.9 for the missing account.
        {u"1=00090009000900090Nueva~1~D~0~0~100~~~~\r\n2=00040002000200010Gastos~2~C~0~0~100~~~~\r\n"_s,
         u"Cuenta inexistente 9.9.9.9"},
    };
    for (const auto &c : cases) {
        const PackageRead p = read((base + c.lines).toLatin1());
        ASSERT_EQ(p.fault, std::nullopt);
        db::Transaction tr = b.operation();
        const PackageOutcome o = ImportPackage(tr, p.package, selection(yearB));
        ASSERT_EQ(o.erroneous.size(), 1);
        EXPECT_TRUE(o.erroneous[0].errors.join(u' ').startsWith(QString::fromUtf16(c.error)))
            << o.erroneous[0].errors.join(u' ').toStdString();
        // With any erroneous entry, no lot is recorded, although the summary still counts the
        // correct entry as imported.
        EXPECT_EQ(o.lot, 0);
        EXPECT_EQ(o.summary(true),
                  u"Comprobantes correctos: 1,  Comprobantes con error: 1,  Comprobantes importados: 1"_s);
    } // rolled back: the window commits a package only without errors
    db::Transaction tr = b.operation();
    // Every case was rolled back, so B holds no entries.
    EXPECT_EQ(testsupport::rows(tr.query(u"select count(*) from asientos"_s)), QStringList{u"0"_s});
    // A target year that does not cover the period is refused before anything is read.
    PackageSelection s = selection(yearB);
    // January 31, 2025 is past the end of B's year on December 31, 2024, so the import is refused.
    s.to = QDate(2025, 1, 31);
    EXPECT_EQ(ImportPackage(tr, read((base + cases[0].lines).toLatin1()).package, s).refusal,
              u"El rango de fechas de asientos a importar no cabe dentro del rango de fechas del ejercicio destino"_s);
}

// Random damage to a package's text: it is refused with a reason, or imported whole and sound.
TEST_F(EntryPackages, RandomlyDamagedPackagesNeverStoreHalfAnEntry)
{
    db::Company b({testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"b.nb3"_s)});
    const int yearB = prepare(b);
    const QByteArray good = packageBytes(PackageEntries);
    // The alphabet holds the format's own delimiters as well as digits and letters, so edits can
    // break its structure as well as its values.
    const QByteArray alphabet = "0123456789~=[]\r\nDC-/ab'";
    QRandomGenerator random(7151);
    int refused = 0, imported = 0;
    for (int m = 0; m < 150; ++m) {
        QByteArray bad = good;
        for (int e = 1 + int(random.bounded(3)); e > 0; --e) {
            const int at = int(random.bounded(bad.size()));
            const char c = alphabet[int(random.bounded(alphabet.size()))];
            // Each edit overwrites one byte, inserts one, or deletes one to four bytes.
            switch (random.bounded(3)) {
            case 0: bad[at] = c; break;
            case 1: bad.insert(at, c); break;
            default: bad.remove(at, 1 + int(random.bounded(4))); break;
            }
        }
        const PackageRead p = read(bad);
        if (p.fault) {
            ++refused;
            continue;
        }
        db::Transaction tr = b.operation();
        PackageOutcome o;
        ASSERT_NO_THROW(o = ImportPackage(tr, p.package, selection(yearB)));
        if (o.refusal || !o.erroneous.isEmpty())
            continue; // the window rolls these back
        imported += o.imported;
        // coalesce turns an entry without passes into a zero sum instead of null, which the
        // comparison would skip.
        EXPECT_EQ(
            testsupport::rows(tr.query(
                u"select count(*) from asientos a where a.npas <> (select count(*) from pases p where p.idasi = a.id) "
                "or (select coalesce(sum(iif(dh = 'D', imp, -imp)), 0) from pases p where p.idasi = a.id) <> 0"_s)),
            QStringList{u"0"_s});
    }
    // Both outcomes must occur among the 150 cases, so neither branch goes untested.
    EXPECT_GT(refused, 0);
    EXPECT_GT(imported, 0);
}

} // namespace

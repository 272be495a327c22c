#include "accounts/accountcodes.h"
#include "accounts/standardchart.h"
#include "app/helpers.h"
#include "app/inifile.h"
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
        m_a.setParams({testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"a.nb3"_s)});
        m_yearA = prepare(m_a);
        db::Transaction tr = m_a.operation();
        tr.exec(u"insert into cuentas (cod, cuenta, imp, clase) values (?, 'Caja Chica', 1, 0)"_s,
                {DottedToCode(u"1.1.1.9"_s)});
        tr.commit();
        const int opening = entry(QDate(2024, 1, 1), u"Apertura"_s, {{u"1.1.1.1"_s, 100000}, {u"3.1.1.1"_s, -100000}},
                                  OpeningEntry);
        exec(m_a, u"update pases set nconcep = -1 where idasi = ?"_s, {opening});
        entry(QDate(2024, 3, 5), u"Pago d'Ana"_s, {{u"4.2.2.1"_s, 5000}, {u"1.1.1.1"_s, -5000}});
        entry(QDate(2024, 3, 20), u"Grande"_s, {{u"1.1.1.9"_s, 3000000000LL}, {u"3.1.1.1"_s, -3000000000LL}});
        entry(QDate(2024, 5, 31), u"Mayo"_s, {{u"1.1.1.9"_s, 700}, {u"1.1.1.1"_s, -700}});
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
        ASSERT_EQ(SaveNewVoucher(vt, v), std::nullopt);
        vt.commit();
    }

    static int prepare(db::Company &c)
    {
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
        const int id = AddEntry(tr, e);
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
        r.to = QDate(2024, 5, 31);
        r.kind = kind;
        return r;
    }
    // The package as its file's bytes.
    QByteArray packageBytes(int kind)
    {
        IniFile ini(IniFile::Encoding::Windows1252);
        db::Transaction tr = m_a.operation();
        BuildPackage(tr, request(kind), ini);
        return ini.toBytes();
    }
    static PackageRead read(const QByteArray &bytes)
    {
        IniFile ini(IniFile::Encoding::Windows1252);
        ini.parse(bytes);
        return ReadPackage(ini);
    }
    // Per posting account of the period: "code|debits|credits" (or "code|balance").
    static QStringList trialBalance(db::Company &c, bool balancesOnly)
    {
        db::Transaction tr = c.operation();
        return testsupport::rows(tr.query(
            balancesOnly ? u"select cod, sum(iif(dh = 'D', imp, -imp)) from pases where fecha <= '2024-05-31' "
                           "group by cod having sum(iif(dh = 'D', imp, -imp)) <> 0 order by cod"_s
                         : u"select cod, sum(iif(dh = 'D', imp, 0)), sum(iif(dh = 'C', imp, 0)) from pases "
                           "where fecha <= '2024-05-31' group by cod order by cod"_s));
    }
    PackageSelection selection(int year) const
    {
        PackageSelection s;
        s.targetYearId = year;
        s.from = QDate(2024, 1, 1);
        s.to = QDate(2024, 12, 31);
        return s;
    }

    testsupport::TempWorkFolder m_work;
    db::Company m_a;
    int m_yearA = 0;
};

TEST_F(EntryPackages, EachKindCarriesTheSameTrialBalanceIntoAnotherCompany)
{
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        db::Company b({testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"b"_s + QString::number(kind) + u".nb3"_s)});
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
        EXPECT_EQ(testsupport::rows(check.query(
                      u"select count(*) from asientos a where a.npas <> (select count(*) from pases p where p.idasi = a.id) "
                      "or a.checksum <> (select sum(id) from pases p where p.idasi = a.id) "
                      "or a.imp <> (select sum(imp) from pases p where p.idasi = a.id and p.dh = 'D') "
                      "or a.nlote <> ?"_s,
                      {o.lot})),
                  QStringList{u"0"_s});
        EXPECT_EQ(testsupport::rows(check.query(u"select count(*), min(num), max(num) from asientos"_s)),
                  QStringList{QStringLiteral("%1|1|%1").arg(o.imported)});
        if (kind == PackageEntries) {
            // The account missing in B came with its name; the voucher kept its due date and party.
            EXPECT_EQ(testsupport::rows(check.query(u"select cuenta, imp from cuentas where cod = ?"_s,
                                                    {DottedToCode(u"1.1.1.9"_s)})),
                      QStringList{u"Caja Chica|1"_s});
            EXPECT_EQ(testsupport::rows(check.query(u"select fecha, fechav, codprov, clas from asientos where clas = 2"_s)),
                      QStringList{u"02/04/2024|02/05/2024|"_s + DottedToCode(u"1.1.8.1"_s) + u"|2"_s});
            EXPECT_EQ(testsupport::rows(check.query(u"select count(*) from pases where nconcep = -1"_s)),
                      QStringList{u"2"_s});
        }
        if (kind == PackageMonthly) {
            // Opening, March, April, May (January has only the opening): April's voucher and June's entry do not move the dates.
            EXPECT_EQ(testsupport::rows(check.query(u"select fecha, clas from asientos order by num"_s)),
                      (QStringList{u"01/01/2024|-1"_s, u"31/03/2024|0"_s, u"30/04/2024|0"_s, u"31/05/2024|0"_s}));
        }
    }
}

TEST_F(EntryPackages, AMalformedPackageImportsNothingAndNamesTheFault)
{
    const QString good = QString::fromLatin1(packageBytes(PackageEntries));
    ASSERT_EQ(read(good.toLatin1()).fault, std::nullopt);
    auto firstLineOf = [&](const QString &key) {
        const qsizetype at = good.indexOf(u"\n"_s + key + u'=');
        return good.mid(at + 1, good.indexOf(u'\r', at + 1) - at - 1);
    };
    const QString line1 = firstLineOf(u"1"_s);
    const QString amount = line1.split(u'~')[5];
    const struct {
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
        bad.replace(bad.indexOf(c.from), c.from.size(), c.to);
        const PackageRead r = read(bad.toLatin1());
        ASSERT_TRUE(r.fault.has_value()) << c.to.toStdString();
        EXPECT_TRUE(r.fault->contains(QString::fromUtf16(c.names))) << r.fault->toStdString();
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
    const QString code20 = DottedToCode(u"1.1.1.1.7"_s);
    const QString text = u"[General]\r\nDate1=01/01/2024\r\nDate2=31/12/2024\r\nAsientos=1\r\nPases=2\r\n"
                         "[1]\r\nFecha=5/03/2024\r\nDescrip=Pago d'Ana\r\nClase=0\r\nExtra=-1~0~9~0~0~0~0~ref'~~\r\n"
                         "Pases=2\r\n1="_s
                         + code20 + u"0Nivel cinco~1~D~0~0~4294967296~~~O'Neil~\r\n2=000100010001000102Caja~2~C~0~0~4294967296~~~~\r\n"_s;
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
    const QString base = u"[General]\r\nDate1=01/01/2024\r\nDate2=31/12/2024\r\nAsientos=2\r\nPases=4\r\n"
                         "[1]\r\nFecha=01/03/2024\r\nClase=0\r\nExtra=0~0~0~0~0~0~0~~~\r\nPases=2\r\n"
                         "1=00010001000100010Caja~1~D~0~0~100~~~~\r\n2=00040002000200010Gastos~2~C~0~0~100~~~~\r\n"
                         "[2]\r\nFecha=02/03/2024\r\nClase=0\r\nExtra=0~0~0~0~0~0~0~~~\r\nPases=2\r\n"_s;
    const struct { QString lines; const char16_t *error; } cases[] = {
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
        EXPECT_EQ(o.lot, 0);
        EXPECT_EQ(o.summary(true), u"Comprobantes correctos: 1,  Comprobantes con error: 1,  Comprobantes importados: 1"_s);
    } // rolled back: the window commits a package only without errors
    db::Transaction tr = b.operation();
    EXPECT_EQ(testsupport::rows(tr.query(u"select count(*) from asientos"_s)), QStringList{u"0"_s});
    // A target year that does not cover the period is refused before anything is read.
    PackageSelection s = selection(yearB);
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
    const QByteArray alphabet = "0123456789~=[]\r\nDC-/ab'";
    QRandomGenerator random(7151);
    int refused = 0, imported = 0;
    for (int m = 0; m < 150; ++m) {
        QByteArray bad = good;
        for (int e = 1 + int(random.bounded(3)); e > 0; --e) {
            const int at = int(random.bounded(bad.size()));
            const char c = alphabet[int(random.bounded(alphabet.size()))];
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
        EXPECT_EQ(testsupport::rows(tr.query(
                      u"select count(*) from asientos a where a.npas <> (select count(*) from pases p where p.idasi = a.id) "
                      "or (select coalesce(sum(iif(dh = 'D', imp, -imp)), 0) from pases p where p.idasi = a.id) <> 0"_s)),
                  QStringList{u"0"_s});
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(imported, 0);
}

} // namespace

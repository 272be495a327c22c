/*
 * Tests RunCompanyCopy and CopyIntoYearQuestion against two databases copied from template files
 * into a temporary folder: a demo company as the origin and a destination that starts with no
 * accounts. Each test runs a copy and then compares the two sides with plain SQL, rendered by
 * testsupport::rows as strings with columns joined by '|'. Successful copies return std::nullopt.
 * Refusals come back as a message and must leave the destination unchanged. A database error
 * thrown part way must leave both companies as they were, which state() checks by taking a
 * snapshot before and after.
 */
#include "company/companycopy.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/fiscalyear.h"
#include "reports/accountqueries.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets new template copies from SetUp, so one test's inserts and copies never reach
// another.
class CompanyCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Opens the copies, not the templates, so the tests are free to write into both companies.
        m_origin = db::Connection::open({testsupport::copyTemplate(m_work.path(), u"demo0.fdb"_s, u"origen.nb3"_s)});
        m_destination = db::Connection::open(
            {testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"destino.nb3"_s)});
    }

    // The demo's current year, with its vouchers, into a new year of the destination.
    CompanyCopyRequest everything() const
    {
        CompanyCopyRequest r;
        r.companyData = r.reportDefinitions = r.accounts = true;
        r.genericEntries = r.purchaseEntries = r.saleEntries = true;
        // The highest id in ejerc is taken as the demo's current year.
        r.originYear = newestYear(m_origin);
        r.newYear = true;
        r.newYearDescrip = u"Copia 2026"_s;
        // These 2026 dates match the fixed period in sumas() and the dates the later tests assert
        // on.
        r.newYearStart = QDate(2026, 1, 1);
        r.newYearEnd = QDate(2026, 12, 31);
        return r;
    }

    static QStringList sumas(const db::Connection &c, int year)
    {
        // Builds a sums-and-balances query over the full account range for all of 2026, flattened
        // to strings so both companies compare as lists.
        db::Transaction tr = c.begin();
        SumasQuery q;
        q.fiscalYear = year;
        q.range = FullAccountRange(tr);
        q.period = {QDate(2026, 1, 1), QDate(2026, 12, 31)};
        return testsupport::rows(QuerySumas(tr, q));
    }

    static QStringList query(const db::Connection &c, const QString &sql)
    {
        // Only reads, so the transaction is never committed.
        db::Transaction tr = c.begin();
        return testsupport::rows(tr.query(sql));
    }

    static void exec(const db::Connection &c, const QString &sql, const db::Params &params = {})
    {
        db::Transaction tr = c.begin();
        tr.exec(sql, params);
        // Committing makes the change visible to transactions begun later, including the ones
        // RunCompanyCopy opens on the same connection.
        tr.commit();
    }

    // With no rows, value(0) gives an empty string and toInt() gives 0.
    static int newestYear(const db::Connection &c) { return query(c, u"select max(id) from ejerc"_s).value(0).toInt(); }

    // Everything a copy could change, on one side.
    static QStringList state(const db::Connection &c)
    {
        // Reads one row from Firebird's single-row rdb$database: counts of each copied table, plus
        // the net debit minus credit of sumasmes joined to its row count. A change in amounts as
        // well as in rows therefore shows up.
        return query(c,
                     u"select (select count(*) from cuentas), (select count(*) from asientos), "
                     "(select count(*) from pases), (select count(*) from ejerc), (select count(*) from tipoper), "
                     "(select coalesce(sum(d - h), 0) || '/' || count(*) from sumasmes), "
                     "(select nombre from empresa) from rdb$database"_s);
    }

    testsupport::TempWorkFolder m_work;
    db::Connection m_origin, m_destination;
};

TEST_F(CompanyCopy, TheDemoCopiedIntoANewCompanyGivesTheSameSumasYSaldos)
{
    const QStringList before = sumas(m_origin, newestYear(m_origin));
    // Guards against comparing two empty reports, which would pass trivially.
    ASSERT_GT(before.size(), 10);
    QStringList statuses;
    // Success is std::nullopt; the callback records every status message so the order of the steps
    // can be checked.
    ASSERT_EQ(
        RunCompanyCopy(m_origin, m_destination, everything(), [&](int, const QString &status) { statuses << status; }),
        std::nullopt);
    EXPECT_EQ(sumas(m_destination, newestYear(m_destination)), before);
    EXPECT_EQ(query(m_destination, u"select nombre, cuit from empresa"_s),
              query(m_origin, u"select nombre, cuit from empresa"_s));
    // The destination ends with exactly one fiscal year, the one the request created.
    EXPECT_EQ(query(m_destination, u"select descrip, fech1, fech2, activ from ejerc"_s),
              QStringList{u"Copia 2026|01/01/2026|31/12/2026|-"_s});
    EXPECT_TRUE(statuses.contains(u"importando datos de la empresa"_s));
    // The entries are imported last, after the company data and the other parts.
    EXPECT_TRUE(statuses.last().startsWith(u"importando asientos"_s));

    // Numbers kept, totals following the lines.
    const QString entries = u"select num, descrip, fecha, clas, npas, imp from asientos "
                            "where idej = (select max(id) from ejerc) order by num"_s;
    // Each side is read from its own newest year, so the ids can differ while numbers, dates and
    // totals must match.
    EXPECT_EQ(query(m_destination, entries), query(m_origin, entries));
    // Counts entries whose checksum differs from the sum of their lines' ids. Zero means the copy
    // recomputed each checksum from the ids the lines got in the destination.
    EXPECT_EQ(query(m_destination,
                    u"select count(*) from asientos a where checksum <> "
                    "(select sum(id) from pases p where p.idasi = a.id)"_s),
              QStringList{u"0"_s});

    // The chart again: nothing more.
    CompanyCopyRequest chartOnly;
    chartOnly.accounts = true;
    const QStringList accounts = query(m_destination, u"select count(*) from cuentas"_s);
    // Only accounts are set here; an unchanged count shows that copying the chart a second time
    // adds no duplicates.
    ASSERT_EQ(RunCompanyCopy(m_origin, m_destination, chartOnly), std::nullopt);
    EXPECT_EQ(query(m_destination, u"select count(*) from cuentas"_s), accounts);
}

TEST_F(CompanyCopy, VouchersKeepEveryColumnAndFixedFormCodesAreNormalised)
{
    // Gives the voucher an operation type with a description, because type ids may differ between
    // companies and the assertion joins on the description.
    exec(m_origin, u"insert into tipoper (tip, descrip) values ('C', 'Compras locales')"_s);
    // Lengthens one account code to 20 characters; the destination is expected to hold it as the
    // 16-character '0001000100010001'.
    exec(m_origin, u"update cuentas set cod = '00010001000100010000' where cod = '0001000100010001'"_s);
    // A voucher of the demo's current year, written as an older program did.
    exec(
        m_origin,
        u"insert into asientos (idej, num, clas, fecha, fechav, descrip, concepto, ref, idtip, codprov, mes, tipo, "
        "tip2, letra, nro, nro2, porib, idtipop, actividad) select (select max(id) from ejerc), 500, 1, '2026-05-02', '2026-06-01', "
        "'FAC-A 0001-00000077', 'I123', 'ref 9', -1, '00010001000100010000', 1517, '1', 'F', 'A', "
        "'000100000077', '000100000077', 2.5, max(t.id), '100RI0' from tipoper t"_s);
    // Written with dh 'H'; the assertion below expects it to read back as 'C'.
    exec(m_origin,
         u"insert into pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep, resta, "
         "ivadata) select id, idej, 1, '00010001000100010000', 'H', 1210, 'total', fecha, 1, 0, '0', "
         "'00000000000C|1.1.1.1|total|1210|||' from asientos where num = 500"_s);
    exec(m_origin,
         u"insert into pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep, resta, "
         "ivadata) select id, idej, 2, '00010001000100010000', 'D', 1210, 'neto', fecha, 1, 2, '0', "
         "'02100000000D|1.1.1.1|neto|1210|||' from asientos where num = 500"_s);

    CompanyCopyRequest r = everything();
    // Voucher 500 has clas 1 and must still be copied with only purchases selected.
    r.genericEntries = r.saleEntries = false; // the purchases only
    ASSERT_EQ(RunCompanyCopy(m_origin, m_destination, r), std::nullopt);

    EXPECT_EQ(query(m_destination,
                    u"select num, clas, fechav, concepto, ref, idtip, codprov, mes, tipo, tip2, letra, "
                    "nro, nro2, porib, t.descrip, actividad, npas, imp, nlote from asientos a "
                    "join tipoper t on t.id = a.idtipop where a.num = 500"_s),
              QStringList{u"500|1|01/06/2026|I123|ref 9|-1|0001000100010001|1517|1|F|A|000100000077|000100000077|2.50|"
                          "Compras locales|100RI0|2|1210.00|0"_s});
    // Both lines keep their order, amount, nconcep and ivadata text; only the code and the 'H'
    // change.
    EXPECT_EQ(query(m_destination,
                    u"select nro, cod, dh, imp, nconcep, ivadata from pases "
                    "where idasi = (select id from asientos where num = 500) order by nro"_s),
              (QStringList{u"1|0001000100010001|C|1210|0|00000000000C|1.1.1.1|total|1210|||"_s,
                           u"2|0001000100010001|D|1210|2|02100000000D|1.1.1.1|neto|1210|||"_s}));
}

// Into a year that has entries the copies go on after its last number, in their order; the
// question before says how many it has; a second opening entry is refused.
TEST_F(CompanyCopy, CopiesIntoAYearWithEntriesGoOnAfterItsLastNumber)
{
    ASSERT_EQ(RunCompanyCopy(m_origin, m_destination, everything()), std::nullopt);
    const int year = newestYear(m_destination);
    const QStringList held = query(m_destination,
                                   u"select count(*), max(num) from asientos where idej = %1"_s.arg(year));
    ASSERT_EQ(held.size(), 1);
    // The row has the form "count|max", e.g. "42|42", split on '|'.
    const int count = held[0].section(u'|', 0, 0).toInt(), last = held[0].section(u'|', 1, 1).toInt();
    // Enough entries that numbering after the last one is meaningful.
    ASSERT_GT(count, 30);

    CompanyCopyRequest again = everything();
    again.companyData = again.reportDefinitions = again.accounts = false;
    again.newYear = false;
    again.destinationYear = year;
    again.allDates = false; // February and March, without the opening entry
    again.from = QDate(2026, 2, 1);
    again.to = QDate(2026, 3, 31);
    {
        db::Transaction tr = m_destination.begin();
        // Asked in an uncommitted destination transaction: the question names the current count
        // and the next free number.
        EXPECT_EQ(CopyIntoYearQuestion(tr, again),
                  u"El ejercicio destino ya tiene %1 asientos. Los asientos copiados se numerarán a continuación del "
                  "último, desde el Nº %2.\n¿Desea copiarlos?"_s.arg(count)
                      .arg(last + 1));
        CompanyCopyRequest intoNew = everything();
        // A copy into a new year has no numbering clash, so there is nothing to ask.
        EXPECT_EQ(CopyIntoYearQuestion(tr, intoNew), std::nullopt);
    }
    ASSERT_EQ(RunCompanyCopy(m_origin, m_destination, again), std::nullopt);

    // Origin entries ordered by number and then id give the order the copies must follow. With
    // last = 40, the first gets 41, the next 42, and so on.
    const QStringList copied = query(m_origin,
                                     u"select descrip, fecha from asientos where idej = %1 and fecha between "
                                     "'2026-02-01' and '2026-03-31' order by num, id"_s.arg(newestYear(m_origin)));
    ASSERT_GT(copied.size(), 5);
    QStringList expected;
    for (int i = 0; i < copied.size(); ++i)
        expected << QString::number(last + 1 + i) + u'|' + copied[i];
    EXPECT_EQ(query(m_destination,
                    u"select num, descrip, fecha from asientos where idej = %1 and num > %2 "
                    "order by num"_s.arg(year)
                        .arg(last)),
              expected);
    // No number may be used twice within the year after the append.
    EXPECT_EQ(
        query(m_destination, u"select num from asientos where idej = %1 group by num having count(*) > 1"_s.arg(year)),
        QStringList{});

    // The whole year again would bring a second opening entry.
    again.allDates = true;
    const QStringList before = state(m_destination);
    if (const auto refusal = RunCompanyCopy(m_origin, m_destination, again)) {
        EXPECT_TRUE(refusal->contains(u"ya tiene un asiento de apertura"_s)) << refusal->toStdString();
        // The refusal names the existing opening entry's date.
        EXPECT_TRUE(refusal->contains(u"01/01/2026"_s)) << refusal->toStdString();
    } else {
        ADD_FAILURE() << "copied a second opening entry";
    }
    // The refusal happens before anything is written.
    EXPECT_EQ(state(m_destination), before);
    EXPECT_EQ(query(m_destination, u"select count(*) from asientos where idej = %1 and clas = -1"_s.arg(year)),
              QStringList{u"1"_s});
}

// With every part ticked the destination reads the copied vouchers as the origin does: the
// settings they depend on and every operation type come along, and each party keeps its own.
TEST_F(CompanyCopy, EveryPartBringsTheSettingsTheVouchersDependOn)
{
    // The copy brings this type along even though no account or voucher uses it.
    exec(m_origin, u"insert into tipoper (tip, descrip) values ('V', 'Exportaciones')"_s); // used by nothing
    ASSERT_EQ(RunCompanyCopy(m_origin, m_destination, everything()), std::nullopt);

    const QString settings = u"select actividades, sucursal, cconcepts, vconcepts, ccodlist, vcodlist, "
                             "ctipcompronormal, ctipcomprosimple, vtipcompronormal, vtipcomprosimple from empresa"_s;
    const QStringList originSettings = query(m_origin, settings);
    EXPECT_EQ(query(m_destination, settings), originSettings);
    // Confirms the demo really has activities, so the equality above is not between two empty
    // values.
    EXPECT_TRUE(originSettings.value(0).startsWith(u"464999 |1|Fletes||"_s)) << originSettings.value(0).toStdString();

    const QString types = u"select tip, descrip from tipoper order by tip, descrip"_s;
    EXPECT_EQ(query(m_destination, types), query(m_origin, types));
    EXPECT_TRUE(query(m_destination, types).contains(u"V|Exportaciones"_s));

    const QString parties = u"select c.cod, t.tip, t.descrip from cuentas c join tipoper t on t.id = c.idtipoper "
                            "order by c.cod"_s;
    const QStringList originParties = query(m_origin, parties);
    // Three accounts in the origin carry an operation type, and each keeps the same one in the
    // destination.
    EXPECT_EQ(originParties.size(), 3);
    EXPECT_EQ(query(m_destination, parties), originParties);

    // The vouchers name the same operation types and activities.
    const QString vouchers = u"select a.num, a.actividad, coalesce(t.descrip, '-') from asientos a "
                             "left join tipoper t on t.id = a.idtipop where a.clas in (1, 2) and a.idej = "
                             "(select max(id) from ejerc) order by a.num"_s;
    // The left join with '-' lets vouchers without a type compare as well.
    EXPECT_EQ(query(m_destination, vouchers), query(m_origin, vouchers));
}

TEST_F(CompanyCopy, ReportDefinitionsReplaceTheDestinationsWhoseIdsGoOn)
{
    exec(m_origin, u"delete from defquery"_s);
    // The doubled quote checks that a value containing an apostrophe survives the copy.
    exec(m_origin,
         u"insert into defquery (typ, qry, section, ky, valor) values ('Q', 'Ventas', 'Campos', 'k1', 'D''Oro')"_s);
    exec(m_origin,
         u"insert into defquery (typ, qry, section, ky, valor) values ('F', 'Ventas', 'Banda', 'k2', 'v2')"_s);
    for (int i = 0; i < 3; ++i)
        exec(m_destination, u"insert into defquery (typ, qry, section, ky, valor) values ('Q', 'Vieja', 's', ?, 'v')"_s,
             {QString::number(i)});
    // The highest id before the copy, to show that the replacements get ids above it.
    const int highest = query(m_destination, u"select max(id) from defquery"_s).value(0).toInt();

    CompanyCopyRequest r;
    r.reportDefinitions = true;
    ASSERT_EQ(RunCompanyCopy(m_origin, m_destination, r), std::nullopt);
    // The destination's three old rows are gone, and the origin's two appear in their original
    // order.
    EXPECT_EQ(query(m_destination, u"select typ, qry, section, ky, valor from defquery order by id"_s),
              (QStringList{u"Q|Ventas|Campos|k1|D'Oro"_s, u"F|Ventas|Banda|k2|v2"_s}));
    // New ids continue after the old highest rather than reusing the freed ones.
    EXPECT_GT(query(m_destination, u"select min(id) from defquery"_s).value(0).toInt(), highest);
}

TEST_F(CompanyCopy, RefusesWhatWouldBreakTheDestination)
{
    CompanyCopyRequest chart;
    chart.accounts = true;
    // Puts the chart in place first so the year and account cases have accounts to work with.
    ASSERT_EQ(RunCompanyCopy(m_origin, m_destination, chart), std::nullopt);
    const int open = [&] {
        db::Transaction tr = m_destination.begin();
        const int id = AddFiscalYear(tr, u"2026"_s, QDate(2026, 1, 1), QDate(2026, 12, 31));
        tr.commit();
        return id;
    }();

    struct Case
    {
        const char *what;
        std::function<void(CompanyCopyRequest &)> change;
        QString refusal;
    };
    // The cases run in order and share the open year: "closed year" sets idrefun to 1 and "account
    // missing" sets it back to 0, so reordering them changes what is tested.
    const Case cases[] = {
        {"no destination year",
         [](CompanyCopyRequest &r) {
             r.newYear = false;
             r.destinationYear = 0;
         },
         u"Elija el ejercicio destino."_s},
        {"dates outside the year", [](CompanyCopyRequest &r) { r.newYearEnd = QDate(2026, 6, 30); },
         u"fuera del ejercicio destino"_s},
        {"closed year",
         [&](CompanyCopyRequest &r) {
             r.newYear = false;
             r.destinationYear = open;
             // Committed through exec inside change(), before the loop takes its state snapshot.
             exec(m_destination, u"update ejerc set idrefun = 1 where id = ?"_s, {open});
         },
         u"está cerrado"_s},
        {"account missing",
         [&](CompanyCopyRequest &r) {
             exec(m_destination, u"update ejerc set idrefun = 0 where id = ?"_s, {open});
             // Makes the lowest-coded imputable account non-imputable.
             exec(m_destination,
                  u"update cuentas set imp = 0 where cod = (select min(cod) from cuentas "
                  "where imp = 1)"_s);
             r.newYear = false;
             r.destinationYear = open;
         },
         u"no existe como cuenta imputable"_s},
    };
    for (const Case &c : cases) {
        CompanyCopyRequest r = everything();
        // With accounts and company data off, the copy cannot repair the destination's chart and
        // must refuse instead.
        r.accounts = r.companyData = false;
        c.change(r);
        const QStringList before = state(m_destination);
        if (const auto refusal = RunCompanyCopy(m_origin, m_destination, r))
            EXPECT_TRUE(refusal->contains(c.refusal)) << c.what << ": " << refusal->toStdString();
        else
            ADD_FAILURE() << c.what << ": copied";
        // Each refusal must leave every count and total in the destination as it was.
        EXPECT_EQ(state(m_destination), before) << c.what;
    }
}

TEST_F(CompanyCopy, AnErrorHalfWayLeavesBothCompaniesUnchanged)
{
    // The destination refuses the 20th entry, long after its accounts and first entries went in.
    exec(m_destination, u"alter table asientos add constraint ck_copia_falla check (num <> 20)"_s);
    const QStringList origin = state(m_origin), destination = state(m_destination);
    int reported = 0;
    // A database failure surfaces as a thrown db::Error, not as a refusal message.
    EXPECT_THROW((void)RunCompanyCopy(m_origin, m_destination, everything(), [&](int, const QString &) { ++reported; }),
                 db::Error);
    // More than 50 progress reports show the copy was well under way when it failed.
    EXPECT_GT(reported, 50);
    EXPECT_EQ(state(m_origin), origin);
    EXPECT_EQ(state(m_destination), destination);
    // Even the accounts inserted earlier in the same run are gone from the destination.
    EXPECT_EQ(query(m_destination, u"select count(*) from cuentas"_s), QStringList{u"0"_s});
}

} // namespace

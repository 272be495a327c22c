/*
 * Checks the demo company's vouchers on a fresh copy of its template database, made in a temporary
 * folder for each test. The fixture's helpers open transactions on that copy, list the ids of
 * class 1 and 2 entries, run single-value queries and flatten an entry with its lines into one
 * text. The first test checks that stored totals agree with the lines, and that the demo holds the
 * cases the VAT book and the tax files need. The second test reloads each voucher, rebuilds its
 * line codes and saves it unchanged, then requires the stored rows to be identical to before.
 */
#include "base/helpers.h"
#include "db/company.h"
#include "db/statement.h"
#include "testsupport/testsupport.h"
#include "vat/voucher.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The demo company's vouchers, on a fresh copy of it.
class DemoVouchers : public ::testing::Test
{
protected:
    // Each call opens its own transaction. Helpers that take one as a parameter reuse the
    // caller's, so all their reads see the same state, including that transaction's own writes.
    db::Transaction begin() const { return m_company.operation(); }
    // Takes entries of class 1 or 2 ordered by num, so the loop below visits the vouchers in a
    // stable order and failures come in the same sequence each run.
    static QList<int> voucherIds(db::Transaction &tr)
    {
        db::Statement s = tr.query(u"select id from asientos where clas in (1, 2) order by num"_s);
        QList<int> ids;
        while (s.next())
            ids << int(s.integer(0));
        return ids;
    }
    // Returns the first column of the first row, or -1 when the query yields no row. An empty
    // result therefore fails a greater-than-zero check instead of passing it.
    qint64 count(const QString &sql, const db::Params &params = {}) const
    {
        db::Transaction tr = begin();
        db::Statement s = tr.query(sql, params);
        return s.next() ? s.integer(0) : -1;
    }
    // The header and every line of an entry as stored, one text.
    static QString snapshot(db::Transaction &tr, int id)
    {
        QStringList parts;
        // The amount is cast to bigint and each value is trimmed, so the text does not depend on
        // decimal formatting or trailing blanks.
        db::Statement a = tr.query(u"select num, clas, tipo, tip2, letra, nro, nro2, codprov, npas, checksum, "
                                   "cast(imp as bigint), fecha, fechav, coalesce(concepto, ''), actividad, mes, porib, "
                                   "idtipop, descrip, ref from asientos where id = ?"_s,
                                   {id});
        while (a.next())
            for (int c = 0; c < a.columnCount(); ++c)
                parts << a.text(c).trimmed();
        // Lines are ordered by id so two snapshots list them alike. The line id is part of the
        // text, so a save that replaced the lines with new rows would change the snapshot even
        // with equal values.
        db::Statement p = tr.query(u"select id, cod, dh, resta, nconcep, cast(imp as bigint), clas, fecha, fechav, "
                                   "detalle, ivadata, nro from pases where idasi = ? order by id"_s,
                                   {id});
        while (p.next())
            for (int c = 0; c < p.columnCount(); ++c)
                parts << p.text(c).trimmed();
        return parts.join(u',');
    }

    testsupport::TempWorkFolder m_work;
    db::Company m_company{{testsupport::copyTemplate(m_work.path(), u"demo0.fdb"_s)}};
};

TEST_F(DemoVouchers, EveryEntryBalancesAndItsTotalsAgreeWithItsLines)
{
    db::Transaction tr = begin();
    db::Statement s = tr.query(
        u"select a.id, a.descrip, a.npas, a.checksum, cast(a.imp as bigint), "
        "(select count(*) from pases p where p.idasi = a.id), "
        "(select coalesce(sum(p.id), 0) from pases p where p.idasi = a.id), "
        "(select cast(coalesce(sum(p.imp), 0) as bigint) from pases p where p.idasi = a.id and p.dh = 'D'), "
        "(select cast(coalesce(sum(p.imp), 0) as bigint) from pases p where p.idasi = a.id and p.dh = 'C') "
        "from asientos a where a.clas in (1, 2)"_s);
    int vouchers = 0;
    while (s.next()) {
        ++vouchers;
        const std::string name = s.text(1).toStdString();
        EXPECT_EQ(s.integer(2), s.integer(5)) << name;
        EXPECT_EQ(s.integer(3), s.integer(6)) << name;
        EXPECT_EQ(s.integer(4), s.integer(7)) << name;
        EXPECT_EQ(s.integer(7), s.integer(8)) << name;
        EXPECT_GT(s.integer(7), 0) << name;
    }
    EXPECT_GE(vouchers, 45);

    // Each month of the quarter has its share, purchases and sales.
    for (int month = 1; month <= 3; ++month) {
        // From the first of the month to the day before the next month's first gives the whole
        // month, e.g. 2026-02-01 to 2026-02-28.
        const QDate first(2026, month, 1);
        const qint64 n = count(u"select count(*) from asientos where clas in (1, 2) and fecha between ? and ?"_s,
                               {first, first.addMonths(1).addDays(-1)});
        EXPECT_GE(n, 15) << month;
        EXPECT_LE(n, 25) << month;
        // The stored month index is checked apart from the date, so each month needs an entry of
        // each class both by fecha and by mes as MonthIndexOfDate computes it.
        for (int clas : {1, 2})
            EXPECT_GT(
                count(u"select count(*) from asientos where clas = ? and mes = ?"_s, {clas, MonthIndexOfDate(first)}),
                0)
                << month;
    }

    // What a VAT book and the tax files must be shown on.
    const struct
    {
        const char *what;
        const char16_t *sql;
    } cases[] = {
        {"letter A", u"select count(*) from asientos where clas in (1, 2) and letra = 'A'"},
        {"letter B", u"select count(*) from asientos where clas = 2 and letra = 'B'"},
        {"letter C", u"select count(*) from asientos where clas = 1 and letra = 'C'"},
        {"21 %",
         u"select count(*) from pases where ivadata starting with '03' and substring(ivadata from 5 for 5) = '02100'"},
        {"10.5 %",
         u"select count(*) from pases where ivadata starting with '03' and substring(ivadata from 5 for 5) = '11050'"},
        {"27 %",
         u"select count(*) from pases where ivadata starting with '03' and substring(ivadata from 5 for 5) = '22700'"},
        {"exempt sale",
         u"select count(*) from asientos a where clas = 2 and tipo = '1' and exists (select 1 from pases p "
         "where p.idasi = a.id and p.ivadata starting with '01') and not exists (select 1 from pases p "
         "where p.idasi = a.id and p.ivadata starting with '02')"},
        {"credit notes, subtracting",
         u"select count(*) from asientos a where tipo in ('3', '8') and not exists (select 1 "
         "from pases p where p.idasi = a.id and p.resta <> '1')"},
        {"VAT perception", u"select count(*) from pases where ivadata starting with '06'"},
        {"gross-income perception", u"select count(*) from asientos where concepto starting with 'P901'"},
        {"gross-income withholding",
         u"select count(*) from asientos where concepto starting with 'R902' and tipo = '1'"},
        {"gross-income certificate",
         u"select count(*) from asientos where concepto starting with 'R902' and tipo = '202'"},
        {"VAT-withholding certificate", u"select count(*) from asientos where tipo = '201' and concepto = 'I493'"},
        {"ticket range", u"select count(*) from asientos where tipo = '82' and nro2 > nro"},
    };
    // Each query must find at least one row; the case's description goes into the failure message.
    // The rate cases compare characters 5 to 9 of ivadata.
    for (const auto &c : cases)
        EXPECT_GT(count(QString::fromUtf16(c.sql)), 0) << c.what;

    // Providers and customers carry valid CUITs, and several of each take part.
    db::Statement parties = tr.query(u"select cuenta, doc from cuentas where clase in (1, 2) and doc <> ''"_s);
    int withCuit = 0;
    while (parties.next()) {
        ++withCuit;
        // Every party of class 1 or 2 with a nonempty doc must pass the check digit; the account
        // goes into the message.
        EXPECT_TRUE(CuitCheckDigitOk(parties.text(1))) << parties.text(0).toStdString();
    }
    EXPECT_GE(withCuit, 12);
    // At least five distinct codprov per class, so several parties of each kind take part rather
    // than one repeated.
    for (int clas : {1, 2})
        EXPECT_GE(count(u"select count(distinct codprov) from asientos where clas = ?"_s, {clas}), 5) << clas;
}

// A round trip per voucher. LoadVoucher then BuildVoucherLines must reproduce each stored ivadata,
// RegimeRefusal must accept the lines, and saving with nothing changed must leave the snapshot
// identical.
TEST_F(DemoVouchers, EveryVoucherReopensAndSavesUnchanged)
{
    db::Transaction tr = begin();
    const QList<int> ids = voucherIds(tr);
    ASSERT_FALSE(ids.isEmpty());
    for (int id : ids) {
        // The snapshot is taken before loading, in the same transaction that later saves, so the
        // comparison sees that transaction's writes.
        const QString before = snapshot(tr, id);
        Voucher v = LoadVoucher(tr, id);
        ASSERT_EQ(v.id, id);
        QStringList stored;
        // Lines are ordered by nro and then id. Each ivadata gets a trailing '~' and they are
        // joined without a separator, so two lines X and Y give "X~Y~", the text BuildVoucherLines
        // must equal.
        db::Statement p = tr.query(u"select ivadata from pases where idasi = ? order by nro, id"_s, {id});
        while (p.next())
            stored << p.text(0) + u'~';
        const std::string name = v.descrip.toStdString();
        EXPECT_EQ(BuildVoucherLines(v).text(), stored.join(QString())) << name;
        // Each VAT withholding and perception names its regime, so the SIAP files list it.
        EXPECT_FALSE(RegimeRefusal(BuildVoucherLines(v))) << name;
        // A truthy result stops the whole test, so no later voucher is checked after a refused
        // save.
        ASSERT_FALSE(SaveChangedVoucher(tr, v)) << name;
        EXPECT_EQ(snapshot(tr, id), before) << name;
    }
}

} // namespace

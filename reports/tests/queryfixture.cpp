/*
 * Sets up QueryFixture's company in two stages. One transaction holds the chart, the year and the
 * party accounts; then each voucher is saved in its own transaction through SaveNewVoucher.
 * cents() runs its query in a fresh transaction.
 */
#include "queryfixture.h"

#include "accounts/accountcodes.h"
#include "accounts/standardchart.h"
#include "base/helpers.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "vat/tests/samplevoucher.h"
#include "vat/voucher.h"

using namespace Qt::StringLiterals;

void QueryFixture::SetUp()
{
    m_state.company.setParams({testsupport::copyTemplate(m_work.path())});
    db::Transaction tr = begin();
    InsertStandardChart(tr, 4);
    m_year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
    const QString insert =
        u"insert into cuentas (cod, cuenta, imp, clase, doc, loc, provincia) values (?, ?, 1, ?, ?, ?, ?)"_s;
    // Both new parties get clase 1 and imp 1; their names carry a quote, an underscore and a
    // percent sign.
    tr.exec(insert, {DottedToCode(u"2.1.8.2"_s), u"O'Brien"_s, 1, u"20-12345678-3"_s, u"Rosario"_s, u"Santa Fe"_s});
    tr.exec(insert,
            {DottedToCode(u"2.1.8.3"_s), u"Casa_Uno 100%"_s, 1, u"30-11111111-2"_s, u"Córdoba"_s, u"Córdoba"_s});
    // These two accounts are only updated here, so they must already exist from
    // InsertStandardChart.
    tr.exec(u"update cuentas set doc = '30-50001091-2', loc = 'Buenos Aires' where cod in (?, ?)"_s,
            {DottedToCode(u"2.1.8.1"_s), DottedToCode(u"1.1.8.1"_s)});
    tr.commit();

    const struct
    {
        bool sales;
        const char16_t *party;
        QDate date;
        qint64 number, total;
    } vouchers[] = {
        {false, u"2.1.8.2", QDate(2024, 3, 5), 11, 121000}, {false, u"2.1.8.1", QDate(2024, 3, 20), 12, 60500},
        {false, u"2.1.8.3", QDate(2024, 4, 2), 13, 24200},  {false, u"2.1.8.2", QDate(2024, 5, 15), 14, 1234567},
        {true, u"1.1.8.1", QDate(2024, 3, 8), 21, 242000},  {true, u"1.1.8.2", QDate(2024, 6, 30), 22, 36300},
    };
    for (const auto &d : vouchers) {
        Voucher v = SampleVoucher(m_year, d.sales, QString::fromUtf16(d.party), d.date, d.number, d.total);
        db::Transaction t = begin();
        const auto refusal = SaveNewVoucher(t, v);
        // A refusal stops SetUp at that voucher, and the later vouchers are not saved.
        ASSERT_FALSE(refusal) << refusal->toStdString();
        t.commit();
    }
}

qint64 QueryFixture::cents(const QString &sql, const db::Params &params) const
{
    db::Transaction tr = begin();
    db::Statement s = tr.query(sql, params);
    // Returns -1 when the query returns no row.
    return s.next() ? s.cents(0).value() : -1;
}

/*
 * Gives each test a company copied from the template folder with the standard chart at 4 levels;
 * each helper opens its own transaction to read one value or run one statement.
 */
#include "vatfixture.h"

#include "accounts/standardchart.h"
#include "db/statement.h"

void VatFixture::SetUp()
{
    m_state.company.setParams({testsupport::copyTemplate(m_work.path())});
    db::Transaction tr = begin();
    InsertStandardChart(tr, 4);
    tr.commit();
}

QString VatFixture::text(const QString &sql, const db::Params &params) const
{
    db::Transaction tr = begin();
    db::Statement s = tr.query(sql, params);
    return s.next() ? s.text(0) : QString();
}

qint64 VatFixture::count(const QString &sql, const db::Params &params) const
{
    db::Transaction tr = begin();
    db::Statement s = tr.query(sql, params);
    // -1 marks "no row", so a real count of 0 stays distinguishable from an empty result.
    return s.next() ? s.integer(0) : -1;
}

void VatFixture::exec(const QString &sql, const db::Params &params) const
{
    db::Transaction tr = begin();
    tr.exec(sql, params);
    tr.commit();
}

/*
 * Sets up each test's company from the template with the standard chart and a 2024 fiscal year
 * selected in the shared AppState. It then offers helpers that each open their own transaction
 * through begin(). One chain takes tab-separated sample lines through ImportRowFields, VerifyRows
 * and ImportVouchers, with the column map, the year bounds and the defaults built here.
 */
#include "importfixture.h"

#include "accounts/standardchart.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"

using namespace Qt::StringLiterals;

void ImportFixture::SetUp()
{
    m_state.company.setParams({testsupport::copyTemplate(m_work.path())});
    // The chart and the year go in one transaction and are committed before m_state is pointed at
    // the new year's id.
    db::Transaction tr = begin();
    InsertStandardChart(tr, 4);
    const int year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
    tr.commit();
    // The selected year is reset first, so no field of a default FiscalYear value remains beside
    // the id and dates set here.
    m_state.CurrentFiscalYear = {};
    m_state.CurrentFiscalYear.id = year;
    m_state.CurrentFiscalYear.fech1 = QDate(2024, 1, 1);
    m_state.CurrentFiscalYear.fech2 = QDate(2024, 12, 31);
    m_state.ProgramDir = m_work.path();
}

QString ImportFixture::text(const QString &sql, const db::Params &params) const
{
    db::Transaction tr = begin();
    db::Statement s = tr.query(sql, params);
    // A query that returns no row gives an empty QString.
    return s.next() ? s.text(0) : QString();
}

qint64 ImportFixture::count(const QString &sql, const db::Params &params) const
{
    db::Transaction tr = begin();
    db::Statement s = tr.query(sql, params);
    // No row gives -1, which a test can tell apart from a real count of 0.
    return s.next() ? s.integer(0) : -1;
}

void ImportFixture::exec(const QString &sql, const db::Params &params) const
{
    db::Transaction tr = begin();
    tr.exec(sql, params);
    // Only exec commits; text and count leave their transaction uncommitted when it goes out of
    // scope.
    tr.commit();
}

ColumnConfiguration ImportFixture::sampleConfiguration()
{
    ColumnConfiguration c;
    // Field i reads column columns[i]: the fifth field gets 0, and the other fourteen take columns
    // 1 to 14 in order.
    const int columns[ImportFieldCount] = {1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int i = 0; i < ImportFieldCount; ++i)
        c.fields[i].column = columns[i];
    return c;
}

QString ImportFixture::line(const QString &date, const QString &letter, const QString &branch, const QString &number,
                            const QString &cuit, const QString &resp, const QString &rate, const QString &name,
                            const QString &net, const QString &vat, const QString &total, const QString &internal,
                            const QString &perception, const QString &exempt)
{
    // The columns come out in a different order from the parameters: total goes last, after
    // internal, perception and exempt, as in the sample layout.
    return QStringList{date, letter, branch, number,   cuit,       resp,   rate,
                       name, net,    vat,    internal, perception, exempt, total}
        .join(u'\t');
}

ImportContext ImportFixture::context(bool purchases) const
{
    return {purchases, m_state.CurrentFiscalYear.fech1, m_state.CurrentFiscalYear.fech2};
}

ImportRun ImportFixture::run(bool purchases) const
{
    ImportRun r;
    r.purchases = purchases;
    r.yearId = m_state.CurrentFiscalYear.id;
    r.consumerAccount = u"1.1.8.2"_s;
    db::Transaction tr = begin();
    // The defaults are read in their own transaction, which ends when run returns.
    r.defaults = LoadImportDefaults(tr, purchases);
    return r;
}

ImportResult ImportFixture::importLines(const QStringList &lines, bool purchases) const
{
    QList<QStringList> rows;
    for (const QString &l : lines)
        rows << ImportRowFields(l);
    // Only verified.correct reaches ImportVouchers; rows that fail verification are dropped here
    // without a report.
    const VerifiedRows verified = VerifyRows(sampleConfiguration(), rows, context(purchases));
    const ImportRun r = run(purchases);
    db::Transaction tr = begin();
    ImportResult result = ImportVouchers(tr, verified.correct, r);
    if (result.imported > 0)
        tr.commit();
    return result;
}

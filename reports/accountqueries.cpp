/*
 * Builds the database calls behind the accounting reports. Each Query function passes its struct's
 * fields, in order, as the parameters of one stored procedure in the caller's transaction, and
 * returns the open statement for the report to step through. FoldMonthlySums opens and commits an
 * upkeep transaction of its own. FullAccountRange reads the chart's lowest and highest code.
 */
#include "reports/accountqueries.h"

#include "base/datemask.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "db/transaction.h"

using namespace Qt::StringLiterals;

db::Statement QueryPlan(db::Transaction &tr, const PlanQuery &q)
{
    return tr.query(u"select * from pPlan(?, ?, ?, ?, ?)"_s,
                    {int(q.gen), int(q.prov), int(q.cli), q.range.start, q.range.end});
}

db::Statement QueryBalance(db::Transaction &tr, const BalanceQuery &q)
{
    QString levels;
    // One character per level, in array order: levels {true, false, true, true, true} become
    // "10111".
    for (bool on : q.levels)
        levels += on ? u'1' : u'0';
    return tr.query(u"select * from pbalance(?, ?, ?, ?, ?, ?, ?)"_s,
                    {q.fiscalYear, q.mode, q.range.start, q.range.end, q.period.start, q.period.end, levels});
}

db::Statement QuerySumas(db::Transaction &tr, const SumasQuery &q)
{
    return tr.query(u"select * from pSumySal2(?, ?, ?, ?, ?, ?, ?)"_s,
                    {q.fiscalYear, q.range.start, q.range.end, q.period.start, q.period.end, q.level0, q.level1});
}

bool FoldMonthlySums(const db::Connection &connection, int fiscalYear)
{
    try {
        db::Transaction tr = connection.begin(db::TransactionKind::Upkeep);
        tr.exec(u"execute procedure pplegarsumas(?)"_s, {fiscalYear});
        tr.commit();
        return true;
    } catch (const db::Error &) {
        return false;
    }
}

QString PeriodLine(const ReportPeriod &period)
{
    return u"Periodo : "_s + FormatDateMask(period.start, u"mm/yyyy") + u" - "_s
        + FormatDateMask(period.end, u"mm/yyyy");
}

AccountRange FullAccountRange(db::Transaction &tr)
{
    AccountRange range;
    db::Statement low = tr.query(u"select min(cod) from cuentas"_s);
    if (low.next())
        range.start = low.text(0);
    db::Statement high = tr.query(u"select max(cod) from cuentas"_s);
    if (high.next())
        range.end = high.text(0);
    return range;
}

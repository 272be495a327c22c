#include "reports/accountqueries.h"

#include "accounts/accountcodes.h"
#include "app/datemask.h"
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

QString SearchAccountCode(db::Transaction &tr, const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return {};
    if (IsDottedCodeText(wanted)) {
        db::Statement s = tr.query(u"select cod from cuentas where cod = ?"_s, {DottedToCode(wanted)});
        if (s.next())
            return s.text(0);
    }
    db::Statement s = tr.query(u"select first 1 cod from cuentas where upper(cuenta) containing upper(?) order by cod"_s,
                               {wanted});
    return s.next() ? s.text(0) : QString();
}

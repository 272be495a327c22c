/*
 * Streams debit and credit sums per account and month for a period, limited to a code range and a
 * span of levels. The constructor loads the range's names and opens one query sorted by code, year
 * and month. next() pulls rows through read(), which adds each row to the shown accounts it falls
 * under. Accounts are queued parent before child. The front account is emitted, one row per month
 * with running totals, only after a code outside it has been read or the rows have ended.
 */
#include "reports/sumasstream.h"

#include "accounts/accountcodes.h"
#include "db/statement.h"
#include "db/transaction.h"

using namespace Qt::StringLiterals;

SumasStream::SumasStream(db::Transaction &tr, const SumasQuery &query) : m_query(query)
{
    // These names fill the cuen column; an account missing here gets an empty name.
    db::Statement names = tr.query(u"select cod, cuenta from cuentas where f_enrango(cod, ?, ?)"_s,
                                   {query.range.start, query.range.end});
    while (names.next())
        m_names.insert(names.text(0), names.text(1));
    m_lines = std::make_unique<db::Statement>(monthlySums(tr, query.fiscalYear, query.period));
}

// The select of psumasmes, run directly: a procedure hands its rows over one by one, which
// costs more than the read itself on a big year. Whole months come from sumasmes in index
// order; the days of a month the period only partly covers come from the lines.
db::Statement SumasStream::monthlySums(db::Transaction &tr, int fiscalYear, const ReportPeriod &period)
{
    const QDate &from = period.start, &to = period.end;
    // Whole months need only sumasmes. For 2024-01-15 to 2024-04-10, first is February and last is
    // March, counted as year * 12 + month. So sumasmes gives February and March, and the lines
    // give 15-31 January and 1-10 April.
    const bool wholeMonths = from.day() == 1 && to.addDays(1).day() == 1;
    const int first = from.year() * 12 + from.month() + (from.day() == 1 ? 0 : 1);
    const int last = to.year() * 12 + to.month() - (to.addDays(1).day() == 1 ? 0 : 1);
    if (wholeMonths)
        return tr.query(u"select cod, an, mes, sum(d), sum(h) from sumasmes"
                        " where idej = ? and an * 12 + mes between ? and ?"
                        " group by cod, an, mes having sum(n) <> 0 order by cod, an, mes"_s,
                        {fiscalYear, first, last});
    // Each line counts 1 in n, so its group passes the having. When the period lies inside one
    // month, first exceeds last: the between on sumasmes matches nothing and the not between keeps
    // every line.
    return tr.query(u"select cod, an, mes, sum(d), sum(h) from ("
                    "  select cod, an, mes, n, d, h from sumasmes where idej = ? and an * 12 + mes between ? and ?"
                    "  union all"
                    "  select cast(cod as varchar(20) character set octets), extract(year from fecha),"
                    "         extract(month from fecha), 1, iif(dh = 'D', imp, 0), iif(dh = 'D', 0, imp)"
                    "    from pases where idej = ? and fecha between ? and ?"
                    "     and extract(year from fecha) * 12 + extract(month from fecha) not between ? and ?)"
                    " group by cod, an, mes having sum(n) <> 0 order by cod, an, mes"_s,
                    {fiscalYear, first, last, fiscalYear, from, to, first, last});
}

SumasStream::~SumasStream() = default;

// Same rule as f_enrango and the level filter of pSumySal2.
bool SumasStream::shown(const QString &cod) const
{
    // A code under the end account, such as 00030001 for end 0003, sorts after it but is still
    // shown.
    return cod.size() >= 4 * m_query.level0 && cod.size() <= 4 * m_query.level1 && cod >= m_query.range.start
        && (cod <= m_query.range.end || cod.startsWith(m_query.range.end));
}

void SumasStream::closeOpenNotPrefixOf(const QString &cod)
{
    // Whatever stays open is a prefix of cod, that is, an ancestor; an empty cod closes
    // everything.
    while (!m_open.empty() && !cod.startsWith(m_open.back()->cod)) {
        m_open.back()->closed = true;
        m_open.pop_back();
    }
}

// Reads one grouped row and adds it to its account and the open accounts above it.
bool SumasStream::read()
{
    if (!m_lines->next()) {
        closeOpenNotPrefixOf({});
        m_ended = true;
        return false;
    }
    const QString cod = m_lines->text(0);
    if (cod != m_current) {
        m_current = cod;
        closeOpenNotPrefixOf(cod);
        const QString top = m_open.empty() ? QString() : m_open.back()->cod;
        // Opens each shown prefix longer than the deepest open one, shortest first, so ancestors
        // come before descendants in the queue; for 00010001 the lengths tried are 4 and 8.
        for (int length = 4; length < cod.size() + 4; length += 4) {
            const QString prefix = cod.left(length);
            if (prefix.size() <= top.size() || !shown(prefix))
                continue;
            m_queue.push_back({prefix, {}, false});
            // Pointers into the deque stay valid, because push_back and pop_front keep references
            // to the other elements.
            m_open.push_back(&m_queue.back());
        }
    }
    // A 0-based month key that next() turns back into year and month: year 2024 and month 3 give
    // 24290.
    const int month = int(m_lines->integer(1)) * 12 + int(m_lines->integer(2)) - 1;
    const Cents d = m_lines->wholeCents(3), h = m_lines->wholeCents(4);
    // An account that is not itself shown still adds its sums into its open ancestors.
    for (Account *account : m_open) {
        auto &sums = account->months[month];
        sums.first += d;
        sums.second += h;
    }
    return true;
}

bool SumasStream::next()
{
    for (;;) {
        if (m_emitting) {
            Account &account = m_queue.front();
            if (m_month != account.months.end()) {
                m_row.an = m_month->first / 12;
                m_row.mes = m_month->first % 12 + 1;
                m_row.deb1 = m_month->second.first;
                m_row.hab1 = m_month->second.second;
                m_row.deb2 += m_row.deb1;
                m_row.hab2 += m_row.hab1;
                ++m_month;
                return true;
            }
            m_queue.pop_front();
            m_emitting = false;
        }
        // The front is closed only when no later row can reach it, so its map no longer changes
        // while m_month walks it.
        if (!m_queue.empty() && m_queue.front().closed) {
            const Account &account = m_queue.front();
            m_row.cod = account.cod;
            m_row.cod2 = CodeToDotted(account.cod);
            m_row.cuen = m_names.value(account.cod);
            m_row.deb2 = m_row.hab2 = Cents();
            m_month = account.months.begin();
            m_emitting = true;
            continue;
        }
        if (m_ended)
            return false;
        read();
    }
}

/*
 * Builds one year's amounts for every account from a single query: load sums lines per stored code
 * through pamountsbycode, the constructor keeps those sums as own amounts and adds each into every
 * four-character prefix for subtree totals, and of() picks a map by whether the account is
 * posting. JournalVersion reads the generator's current value, since an increment of 0 leaves it
 * unchanged.
 */
#include "accounts/yearamounts.h"

#include "db/statement.h"
#include "db/transaction.h"

using namespace Qt::StringLiterals;

YearAmounts::YearAmounts(const QHash<QString, AccountAmounts> &byCode) : m_own(byCode)
{
    m_subtree.reserve(byCode.size() * 5 / 4);
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
        const QString &code = it.key();
        // For a twelve-character code "110120030001", the amounts go to "1101" and "11012003"
        // here, then to the full code below.
        for (qsizetype n = 4; n < code.size(); n += 4)
            m_subtree[code.left(n)] += it.value();
        m_subtree[code] += it.value();
    }
}

YearAmounts YearAmounts::load(db::Transaction &tr, int yearId)
{
    db::Statement s = tr.query(u"select cod, inicio, debe, haber from pamountsbycode(?)"_s, {yearId});
    QHash<QString, AccountAmounts> byCode;
    while (s.next())
        byCode.insert(s.text(0).trimmed(), {s.wholeCents(1), s.wholeCents(2), s.wholeCents(3)});
    return YearAmounts(byCode);
}

AccountAmounts YearAmounts::of(const QString &storedCode, bool posting) const
{
    return (posting ? m_own : m_subtree).value(storedCode);
}

qint64 JournalVersion(db::Transaction &tr)
{
    db::Statement s = tr.query(u"select gen_id(gpasesversion, 0) from rdb$database"_s);
    return s.next() ? s.integer(0) : 0;
}

#pragma once

#include "money/cents.h"

#include <QHash>
#include <QString>

namespace db {
class Transaction;
}

// An account's opening balance, debits and credits in a year.
struct AccountAmounts
{
    Cents inicio, debe, haber;

    AccountAmounts &operator+=(const AccountAmounts &o)
    {
        inicio += o.inicio;
        debe += o.debe;
        haber += o.haber;
        return *this;
    }
    bool operator==(const AccountAmounts &) const = default;
};

// The amounts of every account in one year, as pamounts gives them one account at a time, from a
// single pass over the year's lines: a summary account's amounts are the sum over the codes it
// prefixes (codes are groups of four digits, so a prefix is a subtree).
class YearAmounts
{
public:
    YearAmounts() = default;
    // Sums per stored code of the lines (as pamountsbycode gives them), rolled up to every prefix.
    explicit YearAmounts(const QHash<QString, AccountAmounts> &byCode);

    static YearAmounts load(db::Transaction &tr, int yearId);

    // A posting account counts only its own lines (pamounts' exact lookup), a summary account its subtree.
    AccountAmounts of(const QString &storedCode, bool posting) const;

private:
    QHash<QString, AccountAmounts> m_own;
    QHash<QString, AccountAmounts> m_subtree;
};

// Grows with every committed change to journal lines: sums computed after reading a value are
// stale once it differs. Cheap: no table is read.
qint64 JournalVersion(db::Transaction &tr);

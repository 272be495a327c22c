#pragma once

#include "db/statement.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <optional>

namespace db {
class Transaction;
}

// One row of the account browser's list, as pbrcuentas gives it. Amounts in cents.
struct AccountRow
{
    int nro = 0;
    QString cod; // dotted
    QString cuenta;
    QString cuenta2;
    QString moneda;
    QString fullpath;
    int niv = 0;
    int aju = 0;
    int subctas = 0;
    int clase = 0;
    QString sclase;
    QString token;
    qint64 id = 0;
    qint64 imp = 0; // 1 a posting account
    Cents inicio, debe, haber, saldo, final;
};

// What the list shows: the arguments of pbrcuentas.
struct AccountListFilter
{
    int yearId = 0;   // year whose amounts the rows carry; 0 for none
    int posting = -1; // 1 posting accounts, 0 summary accounts, -1 all
    int kind = -1;    // -1 all, 0 general, 1 providers, 2 customers
    int section = 0;  // 0 all, else the first code group
    QString search{}; // the picker's text, upper-cased; a leading "*" is dropped
    QString locate{}; // the "Ubicar texto:" text
};

// The picker's search text as pbrcuentas takes it: upper case, without a leading "*",
// at most 40 characters.
QString PickerSearchArgument(const QString &search);

// The list as an open cursor: rows are read from the server only as they are asked for,
// so a big chart opens as fast as a small one.
class AccountListCursor
{
public:
    // `fromCode` (stored form) starts the list at that code instead of the top.
    AccountListCursor(db::Transaction &tr, const AccountListFilter &filter, const QString &fromCode = {});

    // Up to `count` further rows; fewer only at the end.
    QList<AccountRow> fetch(int count);
    bool atEnd() const { return m_atEnd; }

private:
    db::Statement m_statement;
    bool m_atEnd = false;
};

// Whether `text` contains `pattern` anywhere, with "*" standing for any run of characters and
// "?" for one character; letter case is ignored.
bool WildcardContains(const QString &text, const QString &pattern);

// How many rows the list has, without reading them whole.
int CountAccounts(db::Transaction &tr, const AccountListFilter &filter);

// The stored code and the name of every row of the list, in list order: no paths, counts or
// amounts, so a big chart's whole list reads in a few tens of milliseconds.
struct AccountKey
{
    QString code;
    QString name;
};
QList<AccountKey> LoadAccountKeys(db::Transaction &tr, const AccountListFilter &filter);

// The "*"/"?" pattern of the searches, compiled once for many rows.
class WildcardMatcher
{
public:
    explicit WildcardMatcher(const QString &pattern);
    bool matches(const QString &text) const;

private:
    QRegularExpression m_re;
};

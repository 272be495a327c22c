#pragma once

#include "accounts/yearamounts.h"
#include "money/cents.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Transaction;
}

// The detail panes of the account browser: the ledger of one account and its balances per
// fiscal year. The selector is a year's id, 0 for the active years, below 0 for every year.

struct LedgerRow
{
    QDate fech;
    int idej = 0;
    int nro = 0;
    QString descripasi;
    QString detall;
    qint64 idasi = 0;
    qint64 idtip = 0;
    int clase = 0;
    Cents debe, haber, saldo; // saldo is the balance reached on the line
};

struct YearBalance
{
    int ej = 0;
    QString descrip;
    QString fulldescrip;
    QDate fech1, fech2;
    Cents deb1, hab1, sal0, sal1, sal2;
};

// pMayor: the account's journal lines in display order. `code` in either form.
QList<LedgerRow> LoadLedger(db::Transaction &tr, const QString &code, int selector);
// pSaldos3: one row per fiscal year of the selector.
QList<YearBalance> LoadYearBalances(db::Transaction &tr, const QString &code, int selector);
// The same, taking the amounts of the years `kept` has (an account's sums kept by the browser)
// instead of summing the year's lines again; the other years come from pSaldos3.
using KeptAmounts = std::function<std::optional<AccountAmounts>(int year)>;
QList<YearBalance> LoadYearBalances(db::Transaction &tr, const QString &code, int selector, const KeptAmounts &kept);
// psaldos: whether the account or its sub-accounts have journal lines in the selector's years.
bool AccountHasMovements(db::Transaction &tr, const QString &code, int selector);

// The party data shown in the browser and edited in the party editor.
struct PartyData
{
    QString respiva, loc, provincia, doc, dom, tel, cp, ib, gan, contacto, email, web, tipodoc;
    qint64 porib = 0; // the gross-income rate × 100, as stored: 3.5 % is 350
    int idtipoper = 0;
};
PartyData LoadPartyData(db::Transaction &tr, qint64 accountId);

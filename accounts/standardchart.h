#pragma once

#include <QList>
#include <QString>

namespace db {
class Transaction;
}

// The standard chart offered to a new company: the accounts a company needs for purchases
// and sales, in 4 levels or in 5 (one more level below each level-1 account).

struct ChartAccount
{
    QString code; // dotted
    QString name;
    int clase = 0;
    bool posting = false;
};

// The accounts in insertion order, each parent before its children. `levels` is 4 or 5.
QList<ChartAccount> StandardChart(int levels);

// Whether a company should be offered the standard chart: forced, or it has fewer than 2 accounts.
bool NeedsDefaultChart(db::Transaction &tr, bool force);

// Inserts the accounts of the standard chart whose codes are free and, when the company's
// number of levels is not known yet, sets it. Gives how many accounts were inserted.
int InsertStandardChart(db::Transaction &tr, int levels);

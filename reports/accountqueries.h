#pragma once

#include <QDate>
#include <QString>
#include <array>

namespace db {
class Connection;
class Statement;
class Transaction;
} // namespace db

// The account range and the period of the accounting report dialogs.
struct AccountRange
{
    QString start, end; // stored codes
};

struct ReportPeriod
{
    QDate start, end;
};

// pPlan: the chart of the range, of the included classes, ordered by code.
struct PlanQuery
{
    bool gen = true, prov = true, cli = true;
    AccountRange range;
};
db::Statement QueryPlan(db::Transaction &tr, const PlanQuery &q);

// pbalance: debit, credit and balance of the period per account of the range.
struct BalanceQuery
{
    int fiscalYear = 0;
    int mode = 0; // 1: only accounts with movements
    AccountRange range;
    ReportPeriod period;
    std::array<bool, 5> levels{true, true, true, true, true};
};
db::Statement QueryBalance(db::Transaction &tr, const BalanceQuery &q);

// pSumySal2: per account of levels level0..level1 and month, the month's and the accumulated sums.
struct SumasQuery
{
    int fiscalYear = 0;
    AccountRange range;
    ReportPeriod period;
    int level0 = 1, level1 = 5;
};
db::Statement QuerySumas(db::Transaction &tr, const SumasQuery &q);

// Merges the monthly sums the journal lines left pending since the last run (one row per
// account and month again), in a transaction of its own. The sums read the same either way,
// only faster once merged, so a run that meets another one at work gives way and returns false.
bool FoldMonthlySums(const db::Connection &connection, int fiscalYear);

// "01/2024 - 12/2024": the period line of the balance and the trial balance.
QString PeriodLine(const ReportPeriod &period);

// The lowest and the highest code of the chart ("Rango completo").
AccountRange FullAccountRange(db::Transaction &tr);

#pragma once

#include "money/cents.h"
#include "reports/accountqueries.h"

#include <QHash>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace db {
class Statement;
class Transaction;
} // namespace db

// The rows of pSumySal2 without its temporary tables: the period's sums per account and month
// read in code order, the upper levels rolled up while reading. An upper account
// is held back only until its last sub-account has been read, so the first rows come as soon
// as the scan is sorted and memory stays bounded by one top account's months.
class SumasStream
{
public:
    struct Row
    {
        QString cod, cod2, cuen;
        int an = 0, mes = 0;
        Cents deb1, hab1; // the month's
        Cents deb2, hab2; // accumulated from the start of the period
    };

    SumasStream(db::Transaction &tr, const SumasQuery &query);
    ~SumasStream();

    bool next();
    const Row &row() const { return m_row; }

private:
    static db::Statement monthlySums(db::Transaction &tr, int fiscalYear, const ReportPeriod &period);

    struct Account
    {
        QString cod;
        std::map<int, std::pair<Cents, Cents>> months; // year * 12 + month - 1 -> debit, credit
        bool closed = false;
    };

    bool read();
    void closeOpenNotPrefixOf(const QString &cod);
    bool shown(const QString &cod) const;

    SumasQuery m_query;
    std::unique_ptr<db::Statement> m_lines;
    QHash<QString, QString> m_names;
    std::deque<Account> m_queue;   // in report order; the front is emitted once closed
    std::vector<Account *> m_open; // the shown accounts whose sub-accounts are still coming
    QString m_current;
    bool m_ended = false;
    std::map<int, std::pair<Cents, Cents>>::const_iterator m_month;
    bool m_emitting = false;
    Row m_row;
};

#pragma once

#include "accounts/accountlist.h"
#include "accounts/yearamounts.h"
#include "db/connection.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <memory>
#include <optional>
#include <thread>

namespace db {
class Transaction;
}

// The account browser's list. Opening reads only the rows' codes and names (so the row count,
// a jump to any row and the searches need no more); the other columns are read a page at a
// time for the rows on screen, and the year's amounts come from one pass over its lines, kept
// per year until journal lines change.
class AccountListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColToken, ColCod, ColCuenta, ColInicial, ColDebito, ColCredito, ColSaldo, ColFinal, ColumnCount };
    enum class Field { Code, Name };
    static constexpr int kBatch = 200;

    explicit AccountListModel(QObject *parent = nullptr);
    ~AccountListModel() override;

    // With a connection's parameters the year's sums are computed on a thread of their own, so the
    // rows show at once and their amounts follow; without, before open() returns.
    void setBackgroundConnection(std::optional<db::ConnectionParams> params) { m_background = std::move(params); }

    // Runs the list on `tr`, which must outlive the rows' reading.
    void open(db::Transaction &tr, const AccountListFilter &filter);
    void close();
    bool isOpen() const { return m_tr != nullptr; }

    // Whether the rows still wait for their year's amounts.
    bool amountsPending() const;
    // Blocks until amounts being computed have arrived.
    void waitForAmounts();
    // Recomputes the year's amounts when journal lines changed since they were summed.
    void refreshAmounts();
    // The row's amounts in `year` when that is the list's year and its sums have arrived.
    std::optional<AccountAmounts> keptAmounts(int year, const AccountRow &r) const;
    // Drops every year's kept sums (the database may have been replaced under the same version).
    void forgetAmounts();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row, read with its page when it was not yet.
    const AccountRow &row(int i) const;
    // The row with this dotted code; -1 when none.
    int rowOfCode(const QString &dotted) const;
    // The first row from `from` on whose code or name contains the pattern ("*" and "?"
    // wildcards); -1 when none.
    int find(int from, Field field, const QString &pattern) const;

    void setListFont(const QFont &font, const QColor &color);

Q_SIGNALS:
    void amountsArrived();
    void amountsFailed(const QString &message);

private:
    struct KeptYear
    {
        qint64 version = 0;
        std::shared_ptr<const YearAmounts> amounts;
    };

    void loadPage(int page) const;
    void applyAmounts(AccountRow &r) const;
    void startAmounts(int year, qint64 version);
    void deliverAmounts(int year, qint64 version, std::shared_ptr<const YearAmounts> amounts, const QString &error);
    void joinWorker();

    db::Transaction *m_tr = nullptr;
    AccountListFilter m_filter;
    QList<AccountKey> m_keys;
    mutable QHash<int, QList<AccountRow>> m_pages;
    AccountRow m_empty;

    std::optional<db::ConnectionParams> m_background;
    QHash<int, KeptYear> m_years;
    std::shared_ptr<const YearAmounts> m_amounts; // of m_filter.yearId; null while pending
    std::thread m_worker;
    bool m_working = false;

    QFont m_font;
    QColor m_color;
};

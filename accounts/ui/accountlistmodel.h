#pragma once

#include "accounts/accountlist.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QColor>
#include <memory>
#include <optional>

namespace db { class Transaction; }

// The account browser's list over an open pbrcuentas cursor: rows arrive a batch at a time
// as the view scrolls towards them, so a big chart is never read whole to be shown.
class AccountListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ColToken, ColCod, ColCuenta, ColInicial, ColDebito, ColCredito, ColSaldo, ColFinal, ColumnCount };
    enum class Field { Code, Name };
    static constexpr int kBatch = 200;

    explicit AccountListModel(QObject *parent = nullptr);
    ~AccountListModel() override;

    // Runs the list on `tr` (which must outlive the rows' reading) and reads the first batch.
    void open(db::Transaction &tr, const AccountListFilter &filter);
    void close();
    bool isOpen() const { return bool(m_cursor); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    const AccountRow &row(int i) const { return m_rows.at(i); }
    // Reads every remaining row (the count shown in the header, scrolling to the end).
    void fetchAll();
    // The row with this dotted code, reading on as far as code order allows; -1 when none.
    int rowOfCode(const QString &dotted);
    // The first row from `from` on whose code or name contains the pattern ("*" and "?"
    // wildcards), reading on as needed; -1 when none.
    int find(int from, Field field, const QString &pattern);

    void setListFont(const QFont &font, const QColor &color);

private:
    std::unique_ptr<AccountListCursor> m_cursor;
    QList<AccountRow> m_rows;
    QFont m_font;
    QColor m_color;
};

#pragma once

#include "entries/entrylist.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>
#include <memory>

namespace db {
class Statement;
class Transaction;
} // namespace db

// The entries list of the browser, read from an open cursor a page at a time as the view
// scrolls: the first rows show before the rest of the year is read.
class EntryListModel : public QAbstractTableModel
{
public:
    enum Column { ColEj, ColFecha, ColNum, ColDescrip, ColNpas, ColClase, ColImporte, ColumnCount };
    static constexpr int PageSize = 200;

    explicit EntryListModel(QObject *parent = nullptr);
    ~EntryListModel() override;

    // Runs the query on the transaction (which must outlive the cursor) and reads the first page.
    void open(db::Transaction &tr, const EntryListQuery &query, int idrefun, int idcierre);
    void close();

    const EntryRow &row(int index) const { return m_rows[index]; }
    int loadedRows() const { return int(m_rows.size()); }
    bool atEnd() const { return !m_cursor; }
    // The row of the entry, reading on until it is found; -1 when it is not listed.
    int rowOfEntry(int entryId);
    // The first row from `start` on whose text in the column contains `needle`, reading on as needed.
    int find(int column, const QString &needle, int start);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    int firstRow(int start, const std::function<bool(const EntryRow &)> &matches);
    QString text(const EntryRow &r, int column) const;

    std::unique_ptr<db::Statement> m_cursor;
    QList<EntryRow> m_rows;
    int m_idrefun = 0;
    int m_idcierre = 0;
};

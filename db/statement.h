#pragma once

#include "db/value.h"
#include "money/cents.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace db {

namespace fb {
struct TransactionState;
}

// A prepared statement and, after execute(), its rows. Reading a null gives 0, the empty text
// or 30/12/1899 (isNull() tells them apart). Numbers are read exactly: NUMERIC(18,2) as cents.
class Statement
{
public:
    Statement(std::shared_ptr<fb::TransactionState> transaction, const QString &sql);
    Statement(Statement &&) noexcept;
    Statement &operator=(Statement &&) noexcept;
    ~Statement();

    // Runs with these parameters; may be called again for the next set.
    void execute(const Params &params = {});
    // Steps to the next row; false after the last.
    bool next();
    qint64 affectedRows() const { return m_affected; }

    int columnCount() const { return int(m_columns.size()); }
    QString columnName(int column) const;
    // The column with this name or alias, whatever its letter case; throws when there is none.
    int column(const QString &name) const;

    bool isNull(int column) const;
    qint64 integer(int column) const;                                     // rounded half away from zero when scaled
    Cents cents(int column) const;                                        // exact for NUMERIC(·,2)
    Cents wholeCents(int column) const { return Cents(integer(column)); } // a BIGINT column of cents
    qint64 scaled(int column, int scale) const;                           // the value × 10^scale
    QString text(int column) const;
    QDate date(int column) const;

    bool isNull(const QString &name) const { return isNull(column(name)); }
    qint64 integer(const QString &name) const { return integer(column(name)); }
    Cents cents(const QString &name) const { return cents(column(name)); }
    Cents wholeCents(const QString &name) const { return wholeCents(column(name)); }
    QString text(const QString &name) const { return text(column(name)); }
    QDate date(const QString &name) const { return date(column(name)); }

    static QDate nullDate() { return QDate(1899, 12, 30); }

private:
    struct Column
    {
        QString name;
        unsigned type;
        int subType;
        int scale;
        unsigned length;
        unsigned offset;
        unsigned nullOffset;
    };

    const unsigned char *field(int column) const;
    void closeCursor() noexcept;
    void release() noexcept;

    std::shared_ptr<fb::TransactionState> m_transaction;
    Firebird::IStatement *m_statement = nullptr;
    Firebird::IResultSet *m_cursor = nullptr;
    Firebird::IMessageMetadata *m_outMeta = nullptr;
    std::vector<Column> m_columns;
    std::vector<unsigned char> m_row;
    unsigned m_type = 0;
    bool m_pendingRow = false; // an executed statement's single output row, not yet stepped to
    bool m_onRow = false;
    qint64 m_affected = 0;
};

} // namespace db

#pragma once

#include "db/value.h"

#include <QString>
#include <memory>

namespace db {

namespace fb {
struct TransactionState;
}
class Statement;

// One transaction on one connection. Rolls back unless committed, so a failed operation
// leaves the database as it found it.
class Transaction
{
public:
    explicit Transaction(std::shared_ptr<fb::TransactionState> state);
    Transaction(Transaction &&) noexcept;
    Transaction &operator=(Transaction &&) noexcept;
    ~Transaction();

    // Prepares a statement to run (maybe many times) in this transaction.
    Statement prepare(const QString &sql);
    // Prepares and runs; a select is positioned before its first row.
    Statement query(const QString &sql, const Params &params = {});
    // Runs a statement that returns no rows; gives the number of rows it touched.
    qint64 exec(const QString &sql, const Params &params = {});

    void commit();
    // Commits and goes on in a new transaction with the same cursors (the main window's way).
    void commitRetaining();
    void rollback();
    bool isActive() const;

private:
    friend class Statement;
    std::shared_ptr<fb::TransactionState> m_state;
};

// Runs an insert and gives the new row's id, through "insert ... returning id"
// ("returning id" is added when the text lacks it).
qint64 LastInsertedId(Transaction &tr, const QString &insertSql, const Params &params = {});

} // namespace db

#pragma once

#include "db/transaction.h"

#include <QString>
#include <memory>

namespace db {

namespace fb {
struct Attachment;
}

// Where and as whom to connect. `database` is a local path (embedded engine) or
// "host:/path" / "host/port:/path" (server). The password is never shown or logged.
struct ConnectionParams
{
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password{};
    // Seconds an operation waits on another's lock before it fails; 0 waits forever.
    int lockTimeout = 60;
};

enum class TransactionKind {
    Operation, // snapshot, waits on lock conflicts
    Browse,    // read committed, record version, no wait: sees others' commits, never blocks
    Upkeep,    // snapshot, no wait: housekeeping that gives way to anyone holding a lock
};

// A connection to one database, with UTF8 as the connection character set and dialect 3.
// Detaches when the last copy and the last transaction started from it are gone.
class Connection
{
public:
    static Connection open(const ConnectionParams &params);

    Transaction begin(TransactionKind kind = TransactionKind::Operation) const;
    const QString &database() const;
    bool isOpen() const { return bool(m_attachment); }
    void close() { m_attachment.reset(); }

private:
    std::shared_ptr<fb::Attachment> m_attachment;
};

// The pattern of every operation: a connection of its own and one operation transaction
// that rolls back unless committed; the connection goes with the transaction.
Transaction OpenCompanyConnection(const ConnectionParams &params);

} // namespace db

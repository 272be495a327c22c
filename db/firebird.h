#pragma once

// The Firebird client's interfaces, kept out of the public headers of the layer.
#include <firebird/Interface.h>

#include <QString>
#include <memory>

namespace db::fb {

Firebird::IMaster *master();
Firebird::IUtil *util();

// A status vector that throws Firebird::FbException and is disposed with its scope.
class Status
{
public:
    Status() : m_status(master()->getStatus()), m_wrapper(m_status) { }
    ~Status() { m_status->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    Firebird::ThrowStatusWrapper *operator&() { return &m_wrapper; }

private:
    Firebird::IStatus *m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// Turns a client failure into db::Error with the server's text; damage the engine found in the
// file `database` is said in Spanish, naming the file.
[[noreturn]] void rethrow(const Firebird::FbException &e, const QString &database = {});

// Whether the status vector says the database file is damaged (or not a database at all).
bool isDamage(const intptr_t *status);

// Runs f, turning Firebird exceptions into db::Error.
template<typename F> auto guarded(F &&f, const QString &database = {}) -> decltype(f())
{
    try {
        return f();
    } catch (const Firebird::FbException &e) {
        rethrow(e, database);
    }
}

// The attachment of one connection; detached when the last owner lets go.
struct Attachment
{
    Firebird::IAttachment *handle = nullptr;
    QString database;
    int lockTimeout = 0;
    ~Attachment();
};

// One transaction; statements keep it alive so that ending it first cannot leave them dangling.
struct TransactionState
{
    std::shared_ptr<Attachment> attachment;
    Firebird::ITransaction *handle = nullptr;
    ~TransactionState();
};

} // namespace db::fb

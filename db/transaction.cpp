/*
 * Wraps a shared transaction state, so statements prepared here and this object use one engine
 * handle. commit, commitRetaining and rollback each get that handle through activeHandle, which
 * throws once the handle is cleared. commit clears it only after the engine succeeds; rollback
 * clears it before calling, so a failed rollback still leaves the transaction ended.
 * LastInsertedId builds on query to read back the id an insert returns.
 */
#include "db/transaction.h"

#include "db/dberror.h"
#include "db/firebird.h"
#include "db/statement.h"

#include <QRegularExpression>

namespace db {

Transaction::Transaction(std::shared_ptr<fb::TransactionState> state) : m_state(std::move(state))
{
}

Transaction::Transaction(Transaction &&) noexcept = default;
Transaction &Transaction::operator=(Transaction &&) noexcept = default;

// A transaction still open here was neither committed nor rolled back: the state's
// destructor rolls it back once no statement uses it any more.
Transaction::~Transaction() = default;

Statement Transaction::prepare(const QString &sql)
{
    // The statement holds its own reference to m_state, so the state lives on while any statement
    // from it remains.
    return Statement(m_state, sql);
}

Statement Transaction::query(const QString &sql, const Params &params)
{
    Statement s = prepare(sql);
    s.execute(params);
    return s;
}

qint64 Transaction::exec(const QString &sql, const Params &params)
{
    Statement s = prepare(sql);
    s.execute(params);
    return s.affectedRows();
}

static Firebird::ITransaction *activeHandle(const std::shared_ptr<fb::TransactionState> &state)
{
    // A moved-from transaction has no state, and an ended one has a null handle; both give the
    // same error.
    if (!state || !state->handle)
        throw Error(QStringLiteral("La transacción ya terminó."));
    return state->handle;
}

void Transaction::commit()
{
    Firebird::ITransaction *handle = activeHandle(m_state);
    fb::guarded(
        [&] {
            fb::Status status;
            handle->commit(&status);
        },
        m_state->attachment->database);
    // Cleared only after a successful commit: if guarded throws, the handle stays and the state's
    // destructor can still roll it back.
    m_state->handle = nullptr;
}

void Transaction::commitRetaining()
{
    Firebird::ITransaction *handle = activeHandle(m_state);
    fb::guarded(
        [&] {
            fb::Status status;
            // The handle is left set, so isActive stays true and later commits go through.
            handle->commitRetaining(&status);
        },
        m_state->attachment->database);
}

void Transaction::rollback()
{
    Firebird::ITransaction *handle = activeHandle(m_state);
    // Cleared before the engine call, so even a failed rollback counts as ended and is not rolled
    // back again by the destructor.
    m_state->handle = nullptr;
    fb::guarded(
        [&] {
            fb::Status status;
            handle->rollback(&status);
        },
        m_state->attachment->database);
}

bool Transaction::isActive() const
{
    return m_state && m_state->handle;
}

qint64 LastInsertedId(Transaction &tr, const QString &insertSql, const Params &params)
{
    // Matches "returning id" at the end, with an optional semicolon and any case: "insert into t
    // values (1);" becomes "insert into t values (1) returning id", while "... RETURNING ID;" is
    // left as typed.
    static const QRegularExpression returning(QStringLiteral("\\breturning\\s+id\\s*;?\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString sql = insertSql.trimmed();
    if (!returning.match(sql).hasMatch()) {
        if (sql.endsWith(u';'))
            sql.chop(1);
        sql += QStringLiteral(" returning id");
    }
    Statement s = tr.query(sql, params);
    if (!s.next())
        throw Error(QStringLiteral("La inserción no devolvió su id."));
    return s.integer(0);
}

} // namespace db

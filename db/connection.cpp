/*
 * Opens Firebird attachments and starts transactions on them, turning client exceptions into
 * db::Error through fb::guarded, which gets the database name for its messages. Every Connection
 * copy and every transaction state started from it share one attachment, so the file stays
 * attached until all of them are gone. OpenCompanyConnection chains both steps and keeps only the
 * transaction.
 */
#include "db/connection.h"

#include "db/dberror.h"
#include "db/firebird.h"

namespace db {

using namespace Firebird;

Connection Connection::open(const ConnectionParams &params)
{
    return fb::guarded(
        [&] {
            fb::Status status;
            IXpbBuilder *dpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
            // Disposes the parameter builder on every exit, including when a status call throws
            // midway.
            struct Disposer
            {
                IXpbBuilder *b;
                ~Disposer() { b->dispose(); }
            } disposer{dpb};
            dpb->insertString(&status, isc_dpb_user_name, params.user.toUtf8().constData());
            if (!params.password.isEmpty())
                dpb->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
            dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
            dpb->insertInt(&status, isc_dpb_sql_dialect, 3);

            // The name and lock timeout are copied into the attachment so that transactions and
            // statements can use them without the params.
            auto attachment = std::make_shared<fb::Attachment>();
            attachment->database = params.database;
            attachment->lockTimeout = params.lockTimeout;
            IProvider *provider = fb::master()->getDispatcher();
            attachment->handle = provider->attachDatabase(&status, params.database.toUtf8().constData(),
                                                          dpb->getBufferLength(&status), dpb->getBuffer(&status));
            provider->release();
            Connection c;
            c.m_attachment = std::move(attachment);
            return c;
        },
        params.database);
}

Transaction Connection::begin(TransactionKind kind) const
{
    // A closed Connection has no attachment, so begin fails here with a plain Error before any
    // Firebird call.
    if (!m_attachment)
        throw Error(QStringLiteral("La conexión con la base de datos está cerrada."));
    return fb::guarded(
        [&] {
            fb::Status status;
            IXpbBuilder *tpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
            struct Disposer
            {
                IXpbBuilder *b;
                ~Disposer() { b->dispose(); }
            } disposer{tpb};
            tpb->insertTag(&status, isc_tpb_write);
            // Operation is a snapshot that waits on locks, bounded by lockTimeout seconds when
            // that is positive. Upkeep is a snapshot that fails at once on a lock. Any other kind
            // (Browse) is read committed with record version and no wait.
            if (kind == TransactionKind::Operation) {
                tpb->insertTag(&status, isc_tpb_concurrency);
                tpb->insertTag(&status, isc_tpb_wait);
                if (m_attachment->lockTimeout > 0)
                    tpb->insertInt(&status, isc_tpb_lock_timeout, m_attachment->lockTimeout);
            } else if (kind == TransactionKind::Upkeep) {
                tpb->insertTag(&status, isc_tpb_concurrency);
                tpb->insertTag(&status, isc_tpb_nowait);
            } else {
                tpb->insertTag(&status, isc_tpb_read_committed);
                tpb->insertTag(&status, isc_tpb_rec_version);
                tpb->insertTag(&status, isc_tpb_nowait);
            }
            auto state = std::make_shared<fb::TransactionState>();
            // The transaction holds its own share of the attachment, so the connection stays
            // attached while the transaction lives even after every Connection copy is gone.
            state->attachment = m_attachment;
            state->handle = m_attachment->handle->startTransaction(&status, tpb->getBufferLength(&status),
                                                                   tpb->getBuffer(&status));
            return Transaction(std::move(state));
        },
        m_attachment->database);
}

const QString &Connection::database() const
{
    static const QString none;
    // A closed connection returns a reference to a static empty string rather than to a temporary.
    return m_attachment ? m_attachment->database : none;
}

Transaction OpenCompanyConnection(const ConnectionParams &params)
{
    return Connection::open(params).begin(TransactionKind::Operation);
}

} // namespace db

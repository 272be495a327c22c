/*
 * Tells server paths from local files and keeps the close and reopen callbacks of windows that
 * hold connections, under ids that are never reused.
 */
#include "db/company.h"

#include <QRegularExpression>

namespace db {

bool IsServerPath(const QString &database)
{
    // Example: "srv/3050:/data/a.fdb" matches, while "/data/a.fdb" does not, because the host part
    // can hold no slash.
    static const QRegularExpression server(QStringLiteral("^[^/:]+(/\\d+)?:"));
    return server.match(database.trimmed()).hasMatch();
}

int Company::addConnectionHolder(std::function<void()> close, std::function<void()> reopen)
{
    const int id = m_nextHolder++;
    m_holders[id] = {std::move(close), std::move(reopen)};
    return id;
}

void Company::removeConnectionHolder(int id)
{
    m_holders.erase(id);
}

void Company::closeConnections()
{
    for (auto &[id, holder] : m_holders)
        holder.close();
}

void Company::reopenConnections()
{
    for (auto &[id, holder] : m_holders)
        holder.reopen();
}

} // namespace db

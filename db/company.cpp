#include "db/company.h"

#include <QRegularExpression>

namespace db {

bool Company::isLocal() const
{
    // "host:/path" and "host/port:/path" name a server; a plain absolute path does not.
    static const QRegularExpression remote(QStringLiteral("^[^/:]+(/\\d+)?:"));
    return !remote.match(m_params.database).hasMatch();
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

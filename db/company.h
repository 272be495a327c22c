#pragma once

#include "db/connection.h"

#include <QString>
#include <functional>
#include <map>

namespace db {

// "host:/path" and "host/port:/path" name a database on a server; a plain path is opened by the
// embedded engine, which admits one process per file.
bool IsServerPath(const QString &database);

// The company the program works on: how to reach its database, and the windows that keep a
// connection to it open (the main window, the browsers), so they can let go of the file
// while a tool needs it.
class Company
{
public:
    explicit Company(ConnectionParams params = {}) : m_params(std::move(params)) { }
    Company(const Company &) = delete;
    Company &operator=(const Company &) = delete;

    const ConnectionParams &params() const { return m_params; }
    void setParams(ConnectionParams params) { m_params = std::move(params); }
    const QString &databaseName() const { return m_params.database; }
    bool isLocal() const { return !IsServerPath(m_params.database); }

    // One operation: its own connection and a transaction that rolls back unless committed.
    Transaction operation() const { return OpenCompanyConnection(m_params); }
    // A connection kept open by a window.
    Connection connect() const { return Connection::open(m_params); }

    // A window that keeps a connection registers how to close it and how to open it again.
    int addConnectionHolder(std::function<void()> close, std::function<void()> reopen);
    void removeConnectionHolder(int id);
    void closeConnections();
    void reopenConnections();

private:
    struct Holder
    {
        std::function<void()> close;
        std::function<void()> reopen;
    };
    ConnectionParams m_params;
    std::map<int, Holder> m_holders;
    int m_nextHolder = 1;
};

// Closes the company's kept connections for its lifetime and reopens them after.
class ConnectionsClosed
{
public:
    explicit ConnectionsClosed(Company &company) : m_company(company) { m_company.closeConnections(); }
    ~ConnectionsClosed() { m_company.reopenConnections(); }
    ConnectionsClosed(const ConnectionsClosed &) = delete;
    ConnectionsClosed &operator=(const ConnectionsClosed &) = delete;

private:
    Company &m_company;
};

} // namespace db

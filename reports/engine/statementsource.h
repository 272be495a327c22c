#pragma once

#include "db/statement.h"
#include "reports/engine/datasource.h"

namespace report {

// The rows of an executed statement, read as the report goes: a million-line journal never
// sits in memory. The report's fields read the statement's current row.
class StatementSource : public DataSource
{
public:
    explicit StatementSource(db::Statement &statement, qint64 sizeHint = -1)
        : m_statement(statement), m_sizeHint(sizeHint)
    {
    }
    bool next() override { return m_statement.next(); }
    qint64 sizeHint() const override { return m_sizeHint; }

private:
    db::Statement &m_statement;
    qint64 m_sizeHint;
};

} // namespace report

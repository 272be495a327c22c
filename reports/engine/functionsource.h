#pragma once

#include "reports/engine/datasource.h"

#include <functional>

namespace report {

// A source over a function, for lists, generated rows and steppers such as db::Statement::next.
class FunctionSource : public DataSource
{
public:
    explicit FunctionSource(std::function<bool()> next, qint64 sizeHint = -1)
        : m_next(std::move(next)), m_sizeHint(sizeHint)
    {
    }
    bool next() override { return m_next(); }
    qint64 sizeHint() const override { return m_sizeHint; }

private:
    std::function<bool()> m_next;
    qint64 m_sizeHint;
};

} // namespace report

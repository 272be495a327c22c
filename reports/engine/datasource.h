#pragma once

#include <QtGlobal>

namespace report {

// Rows pulled one at a time, so a report never holds its whole result. The report's fields
// read the current row from the source's owner (a db::Statement, a list, a generator).
class DataSource
{
public:
    virtual ~DataSource() = default;
    // Steps to the next row; false after the last.
    virtual bool next() = 0;
    // The number of rows when known in advance (for progress), otherwise -1.
    virtual qint64 sizeHint() const { return -1; }
};

} // namespace report

#pragma once

#include "db/connection.h"

#include <QString>
#include <QStringList>

namespace db {

// What the engine's online validation said of a database.
struct ValidationReport
{
    bool damaged = false;
    // The engine's own lines that tell what is wrong (or its error when it could not go through).
    QStringList problems;
    // Tables that were in use by an operation and could not be checked.
    QStringList skipped;
    QString technical() const { return problems.join(u'\n'); }
};

// Runs the engine's online validation (records, pages and indexes of every table) through the
// service manager: in this process for a local file, on the server for "host:/path". Other
// connections may stay open; a table another connection is writing is skipped, not waited for.
// Damage the engine finds is reported, never thrown; a failure to reach the engine is thrown.
ValidationReport ValidateDatabase(const ConnectionParams &params);

} // namespace db

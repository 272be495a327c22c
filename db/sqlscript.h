#pragma once

#include <QStringList>

namespace db {

// The statements of a script written for isql: "SET TERM" changes the terminator, isql's own
// commands (SET SQL DIALECT, SET NAMES, SET BAIL, SET AUTODDL) and COMMIT are left out, since
// whoever runs the statements decides the transactions. Terminators inside strings, quoted
// names and comments don't count. Each statement comes without its terminator and without
// the comments before it. Throws db::Error on a text isql could not run either (an unclosed
// string or comment, INPUT).
QStringList SplitSqlScript(const QString &script);

} // namespace db

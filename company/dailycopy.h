#pragma once

#include <QDate>
#include <QString>

namespace db {
class Company;
}

// On exit a local company is copied to RESPALDOS/<mangled name>.<day>, keeping up to 31
// rolling copies. The company's kept connections are closed first so the copy is consistent.
// The company is validated first: a damaged one is copied to "<mangled name>.<day>.dañada",
// leaving the good copy of that day in place, and `damage` (when given) gets the message that
// says so. A server company gets no copy. Returns the copy's path, or empty when none was made;
// never reports an error.
QString MakeDailyCopy(db::Company &company, const QString &workFolder, const QDate &today, QString *damage = nullptr);

/*
 * Copies a local company database into RESPALDOS under the work folder, named from the database
 * and the day of the month, and returns the copy's path or an empty string when nothing was
 * copied.
 */
#include "app/dailycopy.h"

#include "app/companypaths.h"
#include "db/company.h"

#include <QDir>
#include <QFile>

QString MakeDailyCopy(db::Company &company, const QString &workFolder, const QDate &today)
{
    const QString database = company.databaseName();
    if (database.isEmpty() || !company.isLocal() || !QFile::exists(database))
        return {};
    company.closeConnections();
    const QDir folder(workFolder);
    if (!folder.mkpath(QStringLiteral("RESPALDOS")))
        return {};
    const QString target = folder.filePath(QStringLiteral("RESPALDOS/") + DailyCopyName(database, today.day()));
    // The copy is written under a .part name first, so a failed copy or permission change leaves
    // that day's earlier copy in place.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(database, partial) || !QFile::setPermissions(partial, CompanyFilePermissions)) {
        QFile::remove(partial);
        return {};
    }
    QFile::remove(target);
    return QFile::rename(partial, target) ? target : QString();
}

/*
 * Makes the day's copy of a local company file in RESPALDOS. It checks the file for damage first,
 * then copies it to a ".part" name and renames that over the day's copy, so a failed copy never
 * replaces a finished one.
 */
#include "company/dailycopy.h"

#include "base/companypaths.h"
#include "company/companycheck.h"
#include "db/company.h"
#include "db/dberror.h"

#include <QDir>
#include <QFile>

QString MakeDailyCopy(db::Company &company, const QString &workFolder, const QDate &today, QString *damage)
{
    const QString database = company.databaseName();
    // No copy is made for a server company, one with no database name, or a file missing from
    // disk.
    if (database.isEmpty() || !company.isLocal() || !QFile::exists(database))
        return {};
    company.closeConnections();
    const QDir folder(workFolder);
    if (!folder.mkpath(QStringLiteral("RESPALDOS")))
        return {};
    QString target = folder.filePath(QStringLiteral("RESPALDOS/") + DailyCopyName(database, today.day()));
    try {
        if (const auto damaged = CompanyDamage(
                company.params(),
                QStringLiteral("Su copia diaria se guardó aparte, como %1, sin "
                               "reemplazar la copia buena de ese día.")
                    .arg(QDir::toNativeSeparators(target + QStringLiteral(".dañada"))))) {
            // A damaged file gets its own name, so that day's good copy survives; the message
            // names this path before the suffix is added.
            target += QStringLiteral(".dañada");
            if (damage)
                *damage = *damaged;
        }
    } catch (const db::Error &) {
        // Not known to be damaged: copied as always.
    }
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(database, partial) || !QFile::setPermissions(partial, CompanyFilePermissions)) {
        QFile::remove(partial);
        return {};
    }
    // The old copy is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(target);
    return QFile::rename(partial, target) ? target : QString();
}

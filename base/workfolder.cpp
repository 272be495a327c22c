/*
 * Works out where the program writes and where its read-only resources are. WorkFolder creates its
 * folder on each call.
 */
#include "base/workfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString WorkFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The result of mkpath is not checked; the path is returned either way.
    QDir().mkpath(folder);
    return folder;
}

QString ResourceDir(const QString &executableDir)
{
    const QDir beside(executableDir);
    // The presence of nubo0.fdb alone decides which folder is used.
    if (beside.exists(QStringLiteral("nubo0.fdb")))
        return beside.path();
    // The build supplies the relative path, and cleanPath folds away its "..".
    return QDir::cleanPath(beside.filePath(QStringLiteral(NUBO_SHARE_FROM_BIN)));
}

QString ProgramDir()
{
    return ResourceDir(QCoreApplication::applicationDirPath());
}

QString DataDir()
{
    return QDir(WorkFolder()).filePath(QStringLiteral("Datos"));
}

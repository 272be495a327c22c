/*
 * Gives the program's folders: WorkFolder makes sure the writable application data folder exists
 * on each call, so DataDir's parent always exists.
 */
#include "app/workfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString WorkFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder;
}

QString ProgramDir()
{
    return QCoreApplication::applicationDirPath();
}

QString DataDir()
{
    return QDir(WorkFolder()).filePath(QStringLiteral("Datos"));
}

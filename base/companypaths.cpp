/*
 * Derives the database connection string, results folder and copy file names from a company's
 * path. Each function is pure text work except the drive-letter callback, which ToDatabaseName
 * calls only for a share path without a one-letter part.
 */
#include "base/companypaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString ToDatabaseName(const QString &path, const std::function<QString()> &askDriveLetter)
{
    const QString trimmed = path.trimmed();
    if (!trimmed.startsWith(QStringLiteral("\\\\")))
        return trimmed;
    // "\\srv\C\datos\x.nb3" splits into srv, C, datos, x.nb3 and becomes "srv:C:\datos\x.nb3".
    const QStringList parts = trimmed.mid(2).split(u'\\');
    if (parts.size() == 1)
        return parts[0];
    QString letter;
    qsizetype firstFolder;
    // A one-character second part is the drive; otherwise it is the first folder and the letter is
    // asked for.
    if (parts[1].trimmed().size() == 1) {
        letter = parts[1].trimmed();
        firstFolder = 2;
    } else {
        letter = askDriveLetter ? askDriveLetter() : QString();
        firstFolder = 1;
    }
    QString result = parts[0] + u':' + letter + u':';
    for (qsizetype i = firstFolder; i < parts.size(); ++i)
        result += u'\\' + parts[i];
    return result;
}

QString ResultsFolder(const QString &companyFile, const QString &dataDir, bool saveRemote)
{
    const QFileInfo info(companyFile);
    QString name = info.fileName();
    // Names over five characters lose four, such as ".nb3": "demo.nb3" gives "demo".
    if (name.size() > 5)
        name.chop(4);
    QString folder = QDir::cleanPath(info.absolutePath()) + u'/';
    const QString data = QDir::cleanPath(dataDir) + u'/';
    // With company "C:/otros/demo.nb3" and data folder "C:/datos", this gives
    // "C:/datos/Cotros-demo/".
    if (folder != data && !saveRemote) {
        folder.chop(1);
        folder.remove(u':');
        folder.remove(u'/');
        folder.remove(u'\\');
        return data + folder + u'-' + name + u'/';
    }
    return folder + name + u'/';
}

static QString mangledCopyName(const QString &databaseName)
{
    QString m = databaseName;
    return m.replace(u'.', u'@').replace(u':', u'$').replace(u'\\', u'~').replace(u'/', u'~');
}

QString DailyCopyName(const QString &databaseName, int dayOfMonth)
{
    return mangledCopyName(databaseName) + u'.' + QString::number(dayOfMonth);
}

QString UpgradeCopyName(const QString &databaseName, int schemaVersion)
{
    return mangledCopyName(databaseName) + QStringLiteral(".esquema") + QString::number(schemaVersion);
}

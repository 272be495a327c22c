/*
 * Keeps the remembered company lists as UTF-8 text in the work folder. LoadCompanyList and
 * SaveCompanyList move a list between file and memory, AddRecent edits it in place, and
 * PrepareLocalList maps it for display.
 */
#include "company/companylist.h"

#include "base/companypaths.h"
#include "base/workfolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString LocalListPath()
{
    return QDir(WorkFolder()).filePath(QStringLiteral("Locallist3.ini"));
}

QString RemoteListPath()
{
    return QDir(WorkFolder()).filePath(QStringLiteral("Remotelist3.ini"));
}

QStringList LoadCompanyList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList list;
    // Splitting on '\n' and then trimming also strips the '\r' that SaveCompanyList writes, so CR
    // LF and LF files read alike.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty())
            list.append(text);
    }
    return list;
}

bool SaveCompanyList(const QString &path, const QStringList &list, QString *error)
{
    QSaveFile file(path);
    QByteArray bytes;
    for (const QString &entry : list)
        bytes += entry.toUtf8() + "\r\n";
    // QSaveFile writes to a temporary file and commit() puts it in place, so a failure leaves the
    // previous list intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

int AddRecent(QStringList &list, const QString &path)
{
    const qsizetype found = list.indexOf(path);
    if (found >= 0)
        return int(found);
    // For example, with 10 entries and RecentLimit 10 the last entry is dropped before prepending,
    // leaving 10.
    while (list.size() >= RecentLimit)
        list.removeLast();
    list.prepend(path);
    return 0;
}

QStringList PrepareLocalList(const QStringList &list, const std::function<QString()> &askDriveLetter)
{
    QStringList prepared;
    for (const QString &entry : list) {
        if (prepared.size() >= LoadedListLimit)
            break;
        // Only entries starting with two backslashes go through ToDatabaseName, which may call
        // askDriveLetter.
        prepared.append(entry.startsWith(QStringLiteral("\\\\")) ? ToDatabaseName(entry, askDriveLetter) : entry);
    }
    return prepared;
}

#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "db/connection.h"

class Prompter;
struct AppState;

// Backups are ZIP archives holding the company file as their only member.

// "acme.nb3" on 5 March 2024 gives "acme05-03-2024.zip".
QString BackupArchiveName(const QString &databaseName, const QDate &today);

// Writes the archive (deflate, level 9), replacing one of the same name in one step.
bool WriteBackupArchive(const QString &databaseFile, const QString &archivePath, QString *error);

// "Crear respaldo...": asks for a folder and archives the open company with the program's own
// connections closed, so the copy is consistent. A company on a server is refused (its file is
// not ours to read). Gives the archive's path, empty when none was made.
QString BackupCurrentCompany(AppState &state, Prompter &prompter, const QDate &today = QDate::currentDate());

// A member may be restored only under a plain relative name: no absolute path, drive or "..".
bool IsSafeMemberName(const QString &name);

// The final file name that two of the members share, empty when each has its own.
QString RepeatedFileName(const QStringList &members);

// Whether a member's first bytes are the header page of a Firebird 3 database whose pages
// fill `size` bytes.
bool IsDatabaseHeader(const QByteArray &head, qint64 size);

// The ".nb3" members of an archive. An archive that cannot be read, or one holding a member
// with an unsafe name or two members with the same final name, gives an error and no members.
struct BackupMembers
{
    QStringList members;
    QString error;
};
BackupMembers ReadBackupMembers(const QString &archivePath);

// Writes each member into the folder under its own file name, all of them or none. Refuses,
// before writing anything, to replace the company that is open (`open`, whose user and password
// also serve to ask a server who is connected), a company that another process or workstation
// has open, members that share a final name, members bigger than the free space, and members
// that are not company databases; then asks before replacing any other file (all answers are
// asked first, and a "No" writes nothing). Each member is written beside its final name and
// validated by the engine before anything is replaced.
bool ExtractBackupMembers(const QString &archivePath, const QStringList &members, const QString &folder,
                          const db::ConnectionParams &open, Prompter &prompter, QString *error);

// "Recuperar Respaldo...": the level check, the archive, the folder and the extraction. The
// restored company is not opened. True when something was restored.
bool RestoreCompanyBackup(AppState &state, Prompter &prompter);

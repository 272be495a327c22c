#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The remembered company files of the open dialog: plain text files in the work folder, one
// path (or connection string) per line, most recent first.

inline constexpr int RecentLimit = 10;     // what AddRecent keeps
inline constexpr int LoadedListLimit = 20; // what the open dialog loads

QString LocalListPath();  // WorkFolder()/Locallist3.ini
QString RemoteListPath(); // WorkFolder()/Remotelist3.ini

// A missing or unreadable file is an empty list; blank lines are skipped.
QStringList LoadCompanyList(const QString &path);
// Lines ended by CR LF, replacing the file in one step.
bool SaveCompanyList(const QString &path, const QStringList &list, QString *error);

// Remembers a path: an entry with exactly that text is only selected; otherwise the path goes
// to the top, dropping the last entry when the list is full. Gives the selected index.
// Letter case is kept (file names are case-sensitive here).
int AddRecent(QStringList &list, const QString &path);

// The local list as the open dialog shows it: Windows share paths turned into connection
// strings, at most the first LoadedListLimit entries.
QStringList PrepareLocalList(const QStringList &list, const std::function<QString()> &askDriveLetter);

#pragma once

#include "base/tsysconfig.h"

#include <QString>

// Section "Config" of nubo.ini: the company and user of the last run.
struct ConfigSection
{
    QString CompanyFile;      // Base_0
    QString DatabaseName;     // Base0
    bool SaveRemote = false;  // saveremote
    int CurrentUserIndex = 0; // currusr, 0..6

    bool operator==(const ConfigSection &) const = default;
};

// Section "Database": how the program reaches the Firebird server. The password has to be
// sent to the server, so it cannot be hashed; nubo.ini is therefore readable by its owner only.
struct DatabaseSettings
{
    QString DbUser = QStringLiteral("SYSDBA");
    QString DbPassword = QStringLiteral("quillrest");
    QString Isql = QStringLiteral("isql-fb"); // found on PATH unless a path is given

    bool operator==(const DatabaseSettings &) const = default;
};

// Everything nubo.ini holds, as the running program keeps it.
struct Settings
{
    ConfigSection config;
    tSysConfig sys;
    DatabaseSettings database;

    bool operator==(const Settings &) const = default;
};

// WorkFolder()/nubo.ini
QString SettingsPath();

// Every key of every section; a missing key (or a missing or unreadable file) takes its default.
Settings ReadSettings(const QString &path);
// Writes every key of every section, keeping the file's other lines; mode 0600. On failure
// the old file stays and `error` holds the file system's reason.
bool WriteSettings(const QString &path, const Settings &settings, QString *error);

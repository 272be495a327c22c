#pragma once

#include <QFileDevice>
#include <QString>
#include <functional>

// A company's books are its user's alone: its file, and every copy the program makes of it.
inline constexpr QFileDevice::Permissions CompanyFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Turns a company path as chosen into a connection string. A path starting with "\\" (a Windows
// share, as older company lists hold them) becomes "server:X:\folder\file", asking for the drive
// letter when the share name is not one; any other path is returned trimmed and unchanged.
QString ToDatabaseName(const QString &path, const std::function<QString()> &askDriveLetter);

// The folder (with a trailing "/") where export files of a company go: beside the company's
// file when it lives in the data folder or results are saved remotely, else a folder in the
// data folder named after the company's folder and file.
QString ResultsFolder(const QString &companyFile, const QString &dataDir, bool saveRemote);

// The name of the daily copy of a database: "." → "@", ":" → "$", "\" and "/" → "~", then "."
// and the day of the month, so there are at most 31 rolling copies per company.
QString DailyCopyName(const QString &databaseName, int dayOfMonth);

// The copy of a company kept before its schema is upgraded from that version, beside the daily
// copies: the daily copy's name with ".esquema<version>" in place of the day.
QString UpgradeCopyName(const QString &databaseName, int schemaVersion);

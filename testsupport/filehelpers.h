/*
 * Small file helpers for the tests: whole-file reads and writes through QFile, and a file's raw
 * permission bits through stat.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; a short write counts as failure.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The permission bits as the file system has them (0600, 0644, ...).
inline int fileMode(const QString &path)
{
    struct stat st
    { };
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file
    // type; the result is -1 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An information file as lines: Windows-1252 text, each line ended by CR LF.
class LineFile
{
public:
    struct Content
    {
        QString path;
        QStringList lines;
    };

    // The lines as stored, without their ends; CR LF, LF and a lone CR each end a line.
    static std::optional<QStringList> read(const QString &path, QString *error);
    static QStringList split(const QString &text);
    // Each line trimmed of blanks and followed by CR LF.
    static QByteArray encode(const QStringList &lines);
    // Writes every file or none: when one cannot be written, all keep their previous content.
    static bool writeAll(const QList<Content> &files, QString *error);
};

#include "linefile.h"

#include "base/windows1252.h"
#include "blanks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kPiece = 1 << 16;

// The line trimmed of blanks, encoded, and its CR LF.
void appendLine(QByteArray &out, const QString &line)
{
    Windows1252::appendEncoded(out, trimBlanks(line));
    out.append("\r\n", 2);
}

QString fileError(const QString &what, const QString &path, const QString &reason)
{
    return u"%1 \"%2\". %3"_s.arg(what, QDir::toNativeSeparators(path), reason);
}

// A write that failed: what became of the files and what to do, then the system's text (Qt
// gives "Unknown error" for some failures of a full disk, which is then named for what it is).
QString writeError(const QString &path, QString reason, qint64 needed)
{
    const QString folder = QFileInfo(path).absolutePath();
    const qint64 free = QStorageInfo(folder).bytesAvailable();
    const QString kept = u"Ningún archivo fue modificado: los que había quedaron como estaban."_s;
    if (free >= 0 && free < needed) {
        if (reason.isEmpty() || reason == u"Unknown error"_s)
            reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
        return u"No se puede escribir el archivo \"%1\": el disco está lleno (quedan %2 KB libres en \"%3\"). %4 "
               "Libere espacio en el disco, o elija otra carpeta, y vuelva a generarlos.\n\n%5"_s
                   .arg(QDir::toNativeSeparators(path))
                   .arg(free / 1024)
                   .arg(QDir::toNativeSeparators(folder), kept, reason);
    }
    return u"No se puede escribir el archivo \"%1\". %2 Verifique que la carpeta \"%3\" exista y se pueda escribir, "
           "y vuelva a generarlos.\n\n%4"_s.arg(QDir::toNativeSeparators(path), kept, QDir::toNativeSeparators(folder),
                                                reason);
}

// Bytes the lines take once written (blanks at the ends count: an upper bound).
qint64 encodedSize(const QStringList &lines)
{
    qint64 size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    return size;
}

} // namespace

std::optional<QStringList> LineFile::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = fileError(u"No se puede abrir el archivo"_s, path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = fileError(u"No se puede leer el archivo"_s, path, file.errorString());
        return std::nullopt;
    }
    return split(Windows1252::decode(bytes));
}

QStringList LineFile::split(const QString &text)
{
    QStringList lines;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(all.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The last line's end is optional.
    if (start < all.size())
        lines.append(all.sliced(start).toString());
    return lines;
}

QByteArray LineFile::encode(const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const QString &line : lines)
        appendLine(out, line);
    return out;
}

bool LineFile::writeAll(const QList<Content> &files, QString *error)
{
    // Every new content goes to a temporary file first; the old files are replaced only
    // once all of them were written.
    std::vector<std::unique_ptr<QSaveFile>> saves;
    for (const Content &content : files) {
        auto save = std::make_unique<QSaveFile>(content.path);
        if (!save->open(QIODevice::WriteOnly)) {
            *error = writeError(content.path, save->errorString(), encodedSize(content.lines));
            return false;
        }
        // Written in pieces: a month's files hold hundreds of thousands of records.
        QByteArray piece;
        piece.reserve(kPiece + 1024);
        bool written = true;
        for (qsizetype i = 0; i < content.lines.size() && written; ++i) {
            appendLine(piece, content.lines[i]);
            if (piece.size() >= kPiece || i + 1 == content.lines.size()) {
                written = save->write(piece) == piece.size();
                piece.resize(0);
            }
        }
        if (!written || !save->flush()) {
            *error = writeError(content.path, save->errorString(), encodedSize(content.lines));
            return false;
        }
        saves.push_back(std::move(save));
    }
    for (qsizetype i = 0; i < qsizetype(saves.size()); ++i) {
        if (!saves[size_t(i)]->commit()) {
            *error = writeError(files[i].path, saves[size_t(i)]->errorString(), encodedSize(files[i].lines));
            return false;
        }
    }
    return true;
}

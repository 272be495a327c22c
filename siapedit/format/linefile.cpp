/*
 * Reads and writes text files of lines in the Windows-1252 code page with CR LF line ends. read
 * decodes a whole file, and split cuts it into lines, accepting CR LF, LF or a lone CR. encode and
 * writeAll trim each line of blanks, encode it and end it with CR LF. writeAll stages every file
 * in a QSaveFile and commits them only after all were written, so a failure while writing leaves
 * the existing files untouched.
 */
#include "linefile.h"

#include "blanks.h"
#include "windows1252.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Bytes gathered before each write, 64 KiB; the buffer reserves 1 KiB more because the last
// appended line may pass the limit.
constexpr qsizetype kPiece = 1 << 16;

// The line trimmed of blanks, encoded, and its CR LF.
void appendLine(QByteArray &out, const QString &line)
{
    Windows1252::appendEncoded(out, trimBlanks(line));
    out.append("\r\n", 2);
}

QString fileError(const QString &what, const QString &path, const QString &reason)
{
    // Joins the message, the path quoted in the platform's separators, and Qt's reason; every
    // failure of read and writeAll is reported this way.
    return u"%1 \"%2\". %3"_s.arg(what, QDir::toNativeSeparators(path), reason);
}

} // namespace

std::optional<QStringList> LineFile::read(const QString &path, QString *error)
{
    QFile file(path);
    // error must point to a string: every failing return fills it, and a successful one leaves it
    // alone.
    if (!file.open(QIODevice::ReadOnly)) {
        *error = fileError(u"No se puede abrir el archivo"_s, path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll gives no failure sign of its own, so the device error is checked after it.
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
        // CR LF counts as one line end: "a\r\nb" gives a and b, not an empty line between them.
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
    // One byte per character plus two for each CR LF; trimming and characters beyond the 16-bit
    // plane only make the result shorter.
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
            *error = fileError(u"No se puede crear el archivo"_s, content.path, save->errorString());
            return false;
        }
        // Written in pieces: a month's files hold hundreds of thousands of records.
        QByteArray piece;
        piece.reserve(kPiece + 1024);
        bool written = true;
        for (qsizetype i = 0; i < content.lines.size() && written; ++i) {
            appendLine(piece, content.lines[i]);
            // The last line writes out the remainder; a file with no lines gets no write and is
            // committed empty.
            if (piece.size() >= kPiece || i + 1 == content.lines.size()) {
                written = save->write(piece) == piece.size();
                piece.resize(0);
            }
        }
        if (!written || !save->flush()) {
            *error = fileError(u"No se puede escribir el archivo"_s, content.path, save->errorString());
            return false;
        }
        // Kept uncommitted until the loop ends; an early return destroys them, and their temporary
        // files are discarded.
        saves.push_back(std::move(save));
    }
    for (const auto &save : saves) {
        if (!save->commit()) {
            *error = fileError(u"No se puede escribir el archivo"_s, save->fileName(), save->errorString());
            return false;
        }
    }
    return true;
}

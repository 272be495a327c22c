/*
 * Backs up and restores the open company's database file as a zip archive through libzip. A backup
 * refuses a server path, asks for a folder, names the archive from the database file and the date,
 * and closes the company's connections while WriteBackupArchive compresses the file into one
 * member. A restore checks the user's level, lists the archive's ".nb3" members with
 * ReadBackupMembers, which rejects the whole archive on one unsafe name, asks for a folder, and
 * ExtractBackupMembers checks every target and asks about every overwrite before it writes any
 * file. Each member is written through QSaveFile, so a failed extraction leaves no partial file at
 * the target.
 */
#include "app/companybackup.h"

#include "app/appstate.h"
#include "app/permissions.h"
#include "app/prompter.h"
#include "db/company.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <zip.h>

namespace {

struct ZipCloser
{
    // zip_discard closes without writing, so an archive the code does not explicitly close is left
    // unchanged on disk.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// Turns zip_open's integer error code into libzip's message text.
QString openError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// The error is set only on failure; callers test the returned pointer.
ZipArchive openForReading(const QString &path, QString *error)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        *error = QStringLiteral("No se puede leer el respaldo %1: %2").arg(path, openError(code));
    return ZipArchive(archive);
}

// The name a member is written under: the last part of its stored name.
QString memberFileName(const QString &member)
{
    QString name = member;
    name.replace(u'\\', u'/');
    return name.section(u'/', -1);
}

bool extractMember(zip_t *archive, const QString &member, const QString &target, QString *error)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen(archive, member.toUtf8().constData(), 0));
    QSaveFile out(target);
    if (!in || !out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("No se puede recuperar %1: %2")
                     .arg(member, in ? out.errorString() : QString::fromUtf8(zip_strerror(archive)));
        return false;
    }
    // Reads in chunks of 1 MiB so a large database is never held whole in memory.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) { // also a failed checksum, found at the end
            *error = QStringLiteral("El respaldo está dañado (%1): %2")
                         .arg(member, QString::fromUtf8(zip_file_strerror(in.get())));
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            *error = out.errorString();
            return false;
        }
    }
    if (!out.commit()) {
        *error = QStringLiteral("No se puede escribir %1: %2").arg(target, out.errorString());
        return false;
    }
    return true;
}

// canonicalFilePath is empty for a file that does not exist, so a new target never matches; it
// resolves links, so a link to the open database does match.
bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

// chop(4) removes a four-character extension such as ".nb3", so "EMPRESA.nb3" becomes "EMPRESA"
// followed by the day, month and year and ".zip".
QString BackupArchiveName(const QString &databaseName, const QDate &today)
{
    QString name = QFileInfo(databaseName).fileName();
    name.chop(4);
    return name + today.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".zip");
}

// ZIP_TRUNCATE replaces an existing archive at the path. zip_file_add takes the source only when
// it succeeds, so a failed add frees it here.
bool WriteBackupArchive(const QString &databaseFile, const QString &archivePath, QString *error)
{
    int code = 0;
    ZipArchive archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        *error = QStringLiteral("No se puede crear %1: %2").arg(archivePath, openError(code));
        return false;
    }
    zip_source_t *source = zip_source_file(archive.get(), QFile::encodeName(databaseFile).constData(), 0, 0);
    const QByteArray member = QFileInfo(databaseFile).fileName().toUtf8();
    zip_int64_t index = -1;
    if (source) {
        index = zip_file_add(archive.get(), member.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0)
            zip_source_free(source);
    }
    if (index < 0 || zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 9) < 0) {
        *error = QStringLiteral("No se puede crear %1: %2").arg(archivePath, QString::fromUtf8(zip_strerror(archive.get())));
        return false;
    }
    // The file is read here; libzip writes a temporary archive and renames it over the old one.
    if (zip_close(archive.get()) < 0) {
        *error = QStringLiteral("No se puede crear %1: %2").arg(archivePath, QString::fromUtf8(zip_strerror(archive.get())));
        return false;
    }
    // A successful zip_close has already freed the archive, so the owner must not discard it
    // again; after a failed close the archive is still open and is discarded.
    archive.release();
    return true;
}

// Gives the archive's path, or the empty text after a refusal, a cancelled folder choice or a
// failed write.
QString BackupCurrentCompany(AppState &state, Prompter &prompter, const QDate &today)
{
    const QString database = state.DatabaseName();
    if (db::IsServerPath(database)) {
        prompter.showError(QStringLiteral("La empresa %1 está en un servidor: el respaldo debe hacerse en el servidor.")
                               .arg(database));
        return {};
    }
    const QString folder = prompter.chooseFolder(QStringLiteral("Seleccione una carpeta donde copiar el respaldo"),
                                                 state.DataDir);
    if (folder.isEmpty())
        return {};
    const QString archive = QDir(folder).filePath(BackupArchiveName(database, today));
    QString error;
    bool written;
    {
        db::ConnectionsClosed closed(state.company); // the file must not change while it is read
        written = WriteBackupArchive(database, archive, &error);
    }
    if (!written) {
        prompter.showError(error);
        return {};
    }
    prompter.showNotice(QStringLiteral("Se ha creado el archivo de respaldo:\n") + QDir::toNativeSeparators(archive));
    return archive;
}

// Refuses empty names, names starting with a slash or backslash, drive-letter names such as "C:x",
// and any ".." part after backslashes become slashes; "a/../b" is refused while "a..b" passes.
bool IsSafeMemberName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') || (name.size() > 1 && name[1] == u':'))
        return false;
    QString parts = name;
    parts.replace(u'\\', u'/');
    return !parts.split(u'/').contains(QStringLiteral(".."));
}

// A null name reads as empty and so is unsafe. Only names ending in ".nb3", in any case, are
// listed; other safe members are skipped.
BackupMembers ReadBackupMembers(const QString &archivePath)
{
    BackupMembers result;
    ZipArchive archive = openForReading(archivePath, &result.error);
    if (!archive)
        return result;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!IsSafeMemberName(name)) {
            result.members.clear();
            result.error = QStringLiteral("El respaldo contiene un nombre de archivo no permitido:\n%1").arg(name);
            return result;
        }
        if (name.endsWith(QStringLiteral(".nb3"), Qt::CaseInsensitive))
            result.members.append(name);
    }
    return result;
}

// Works in three passes so nothing is written until all members pass: names and targets are
// checked, then each existing target is confirmed, then members are extracted. The check includes
// links whose target is missing, which exists() alone misses. A declined overwrite returns false
// with an empty error, which RestoreCompanyBackup shows nothing for. Extraction stops at the first
// failure, leaving earlier members written.
bool ExtractBackupMembers(const QString &archivePath, const QStringList &members, const QString &folder,
                          const QString &openDatabase, Prompter &prompter, QString *error)
{
    const QDir target(folder);
    QStringList targets;
    for (const QString &member : members) {
        if (!IsSafeMemberName(member)) {
            *error = QStringLiteral("El respaldo contiene un nombre de archivo no permitido:\n%1").arg(member);
            return false;
        }
        const QString path = target.filePath(memberFileName(member));
        // A server path names no local file, so it cannot collide with a target here.
        if (!db::IsServerPath(openDatabase) && sameFile(path, openDatabase)) {
            *error = QStringLiteral("No se puede recuperar el respaldo sobre la empresa abierta:\n%1")
                         .arg(QDir::toNativeSeparators(path));
            return false;
        }
        targets.append(path);
    }
    for (const QString &path : targets) {
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink())
            && !prompter.confirmYesNo(QStringLiteral("Ya existe el archivo %1.\n¿Desea reemplazarlo?")
                                          .arg(QDir::toNativeSeparators(path)))) {
            error->clear();
            return false;
        }
    }
    ZipArchive archive = openForReading(archivePath, error);
    if (!archive)
        return false;
    for (qsizetype i = 0; i < members.size(); ++i) {
        // A link is replaced, never written through.
        if (QFileInfo(targets[i]).isSymLink())
            QFile::remove(targets[i]);
        if (!extractMember(archive.get(), members[i], targets[i], error))
            return false;
    }
    return true;
}

// Only a non-empty error is shown, since ExtractBackupMembers clears it when the user declines an
// overwrite.
bool RestoreCompanyBackup(AppState &state, Prompter &prompter)
{
    if (!Allowed(state.CurrentUserLevel, Command::RestoreBackup)) {
        prompter.showNotice(UnauthorizedMessage());
        return false;
    }
    const QString archive = prompter.openFileName(QStringLiteral("Recuperar Respaldo"), state.DataDir,
                                                  QStringLiteral("Archivos comprimidos (*.zip)"));
    if (archive.isEmpty())
        return false;
    const BackupMembers found = ReadBackupMembers(archive);
    if (!found.error.isEmpty()) {
        prompter.showError(found.error);
        return false;
    }
    if (found.members.isEmpty()) {
        prompter.showError(QStringLiteral("Error - El respaldo está vacío."));
        return false;
    }
    const QString folder = prompter.chooseFolder(
        QStringLiteral("Seleccione una carpeta donde copiar la empresa recuperada"), state.DataDir);
    if (folder.isEmpty())
        return false;
    QString error;
    if (!ExtractBackupMembers(archive, found.members, folder, state.DatabaseName(), prompter, &error)) {
        if (!error.isEmpty())
            prompter.showError(error);
        return false;
    }
    prompter.showNotice(QStringLiteral("Respaldo recuperado."));
    return true;
}

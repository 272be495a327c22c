/*
 * Creates and restores zip backups of company database files with libzip. For a backup,
 * BackupCurrentCompany closes the program's connections and refuses a damaged company;
 * WriteBackupArchive then stores the file as one deflated member named after it. For a restore,
 * RestoreCompanyBackup picks an archive, and ReadBackupMembers lists its .nb3 members after
 * rejecting unsafe or repeated names. ExtractBackupMembers then checks sizes against free space
 * and each member's header, and claims every existing target with an exclusive attach. It asks
 * before replacing, writes each member to a temporary file, validates it, and only then renames it
 * into place. Failures come back as Spanish messages.
 */
#include "company/companybackup.h"

#include "base/appstate.h"
#include "base/companypaths.h"
#include "base/permissions.h"
#include "base/prompter.h"
#include "company/companycheck.h"
#include "db/company.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "db/validation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <ibase.h>
#include <limits>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

struct ZipCloser
{
    // zip_discard drops an archive still owned here without writing it; a successful write uses
    // zip_close and releases ownership.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// libzip's own texts are English; the ones a damaged or foreign archive gives are said here.
QString zipErrorText(int code, const char *libzipText)
{
    // Common codes get user texts; any other code falls back to libzip's own English text.
    switch (code) {
    case ZIP_ER_NOZIP: return QStringLiteral("no es un archivo ZIP");
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF: return QStringLiteral("el archivo está incompleto o dañado");
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("los datos comprimidos están dañados");
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: return QStringLiteral("no se puede leer el archivo");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_MULTIDISK: return QStringLiteral("usa un formato que el programa no lee");
    default: return QString::fromUtf8(libzipText);
    }
}

QString openError(int code)
{
    // zip_open reports only an integer code, so a zip_error_t is built from it to obtain a text,
    // then freed.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = zipErrorText(code, zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString fileError(zip_file_t *file)
{
    zip_error_t *error = zip_file_get_error(file);
    return zipErrorText(zip_error_code_zip(error), zip_error_strerror(error));
}

QString archiveError(zip_t *archive)
{
    zip_error_t *error = zip_get_error(archive);
    return zipErrorText(zip_error_code_zip(error), zip_error_strerror(error));
}

ZipArchive openForReading(const QString &path, QString *error)
{
    int code = 0;
    // On failure the returned pointer is null and error is set; callers test the pointer.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        *error = QStringLiteral("No se puede leer el respaldo %1: %2").arg(path, openError(code));
    return ZipArchive(archive);
}

// The name a member is written under: the last part of its stored name.
QString memberFileName(const QString &member)
{
    // Backslashes are made slashes first, so "a\b.nb3" and "a/b.nb3" both restore as "b.nb3"
    // directly in the folder.
    QString name = member;
    name.replace(u'\\', u'/');
    return name.section(u'/', -1);
}

QString damaged(const QString &member, const QString &reason)
{
    return QStringLiteral("El respaldo está dañado (%1): %2. No se recuperó ningún archivo.").arg(member, reason);
}

// One member to restore: where it goes, its size as the archive declares it and, while it is
// written, the temporary file beside its final name.
struct Restored
{
    // The name inside the archive, used to open it and in messages.
    QString member;
    // The final path in the chosen folder.
    QString target;
    // The uncompressed size the archive declares; free space and the written byte count are
    // checked against it.
    qint64 size = 0;
    // Null until writing begins; it removes itself on destruction unless auto-removal is switched
    // off after the rename.
    std::unique_ptr<QTemporaryFile> file;
};

// Reads a member's first bytes; the database header page lies within them.
bool readHead(zip_t *archive, const Restored &r, QByteArray *head, QString *error)
{
    // Each read opens the member afresh, so readHead and writeMember both start at its first byte.
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen(archive, r.member.toUtf8().constData(), 0));
    if (!in) {
        *error = damaged(r.member, archiveError(archive));
        return false;
    }
    // At most 1024 bytes are read, fewer for a smaller member; short reads loop, and an early end
    // trims head to what arrived.
    head->resize(qsizetype(qMin<qint64>(r.size, 1024)));
    zip_int64_t got = 0;
    while (got < head->size()) {
        const zip_int64_t n = zip_fread(in.get(), head->data() + got, zip_uint64_t(head->size() - got));
        if (n < 0) {
            *error = damaged(r.member, fileError(in.get()));
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    head->resize(qsizetype(got));
    return true;
}

// Writes the member into its temporary file, never more bytes than the archive declared.
bool writeMember(zip_t *archive, Restored &r, QString *error)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen(archive, r.member.toUtf8().constData(), 0));
    if (!in) {
        *error = damaged(r.member, archiveError(archive));
        return false;
    }
    // A 1 MiB buffer is reused for every read.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) { // also a failed checksum, found at the end
            *error = damaged(r.member, fileError(in.get()));
            return false;
        }
        if (n == 0)
            break;
        written += n;
        // Checked before writing, so no byte beyond the declared size reaches the disk.
        if (written > r.size) {
            *error = damaged(r.member, QStringLiteral("tiene más datos de los que declara"));
            return false;
        }
        if (r.file->write(buffer.constData(), n) != n) {
            *error = QStringLiteral("No se puede escribir %1: %2. No se recuperó ningún archivo.")
                         .arg(QDir::toNativeSeparators(r.target), r.file->errorString());
            return false;
        }
    }
    // A member that ends short of its declared size is also damaged.
    if (written != r.size) {
        *error = damaged(r.member, QStringLiteral("le faltan datos"));
        return false;
    }
    // Flushing surfaces write errors here, while the message can still name the target.
    if (!r.file->flush()) {
        *error = QStringLiteral("No se puede escribir %1: %2. No se recuperó ningún archivo.")
                     .arg(QDir::toNativeSeparators(r.target), r.file->errorString());
        return false;
    }
    return true;
}

QString megabytes(qint64 bytes)
{
    // Rounds up: 1 byte gives 1, 1048576 gives 1, 1048577 gives 2.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

bool sameFile(const QString &a, const QString &b)
{
    // A missing file has no canonical path, so it never counts as the same file, even when both
    // are missing.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The other processes of this machine that have the file open, as "nubo3 (proceso 1234, usuario
// ana)"; processes of other users are seen only by an administrator.
QStringList processesHolding(const QString &file, QStringList *servers)
{
    // The canonical path is compared byte for byte with each /proc/<pid>/fd link target.
    const QByteArray target = QFile::encodeName(QFileInfo(file).canonicalFilePath());
    QStringList found;
    DIR *proc = ::opendir("/proc");
    // Without /proc or for a missing file, nobody is found.
    if (!proc || target.isEmpty())
        return found;
    while (const dirent *entry = ::readdir(proc)) {
        bool number = false;
        const qint64 pid = QByteArray(entry->d_name).toLongLong(&number);
        // Entries that are not process numbers, and this process itself, are skipped.
        if (!number || pid == QCoreApplication::applicationPid())
            continue;
        const QByteArray fdFolder = "/proc/" + QByteArray(entry->d_name) + "/fd";
        DIR *fds = ::opendir(fdFolder.constData());
        if (!fds)
            continue;
        bool holds = false;
        while (const dirent *fd = ::readdir(fds)) {
            char link[4096];
            const QByteArray path = fdFolder + '/' + fd->d_name;
            // readlink does not add a terminator, so the comparison uses the returned length.
            const ssize_t n = ::readlink(path.constData(), link, sizeof link);
            if (n == target.size() && QByteArray(link, int(n)) == target) {
                holds = true;
                break;
            }
        }
        ::closedir(fds);
        if (!holds)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                                            : QStringLiteral("?");
        struct stat st = {};
        QString user;
        // The owner of /proc/<pid> is taken as the process's user; a user id without a name is
        // shown as the number.
        if (::stat(("/proc/" + QByteArray(entry->d_name)).constData(), &st) == 0) {
            const passwd *pw = ::getpwuid(st.st_uid);
            user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid);
        }
        found << QStringLiteral("%1 (proceso %2, usuario %3)").arg(name).arg(pid).arg(user);
        // Processes named firebird… or fb… are also listed as servers, so the caller can ask the
        // server which workstations are attached.
        if (name.startsWith(QStringLiteral("firebird")) || name.startsWith(QStringLiteral("fb")))
            *servers << name;
    }
    ::closedir(proc);
    return found;
}

// The workstations a Firebird server of this machine serves the file to.
QStringList serverAttachments(const QString &file, const db::ConnectionParams &credentials)
{
    QStringList found;
    try {
        db::ConnectionParams params = credentials;
        // Attaches through the local server by canonical path, with the caller's credentials.
        params.database = QStringLiteral("localhost:") + QFileInfo(file).canonicalFilePath();
        const db::Connection connection = db::Connection::open(params);
        db::Transaction tr = connection.begin(db::TransactionKind::Browse);
        // Lists every non-system attachment except this connection.
        db::Statement s = tr.query(QStringLiteral("select mon$user, mon$remote_address, mon$remote_process "
                                                  "from mon$attachments where mon$attachment_id <> current_connection "
                                                  "and mon$system_flag = 0"));
        while (s.next())
            found << QStringLiteral("usuario %1 desde %2 (%3)")
                         .arg(s.text(0).trimmed(), s.text(1).trimmed(), s.text(2).trimmed());
        tr.commit();
    } catch (const db::Error &) {
        // The server would not say; the process that holds the file is named instead.
    }
    return found;
}

// Holds a company file with the engine's exclusive attach so nobody opens it until the restore
// has replaced it; refuses, saying who has it, when another process or workstation already does.
std::optional<QString> claimCompany(const QString &file, const db::ConnectionParams &credentials,
                                    std::vector<db::Connection> &claims)
{
    try {
        db::ConnectionParams params = credentials;
        params.database = file;
        // A successful open stays in claims, held until the caller drops the vector.
        claims.push_back(db::Connection::open(params));
        return std::nullopt;
    } catch (const db::Error &e) {
        // Only isc_already_opened means someone holds the file; any other error gives neither a
        // claim nor a refusal.
        if (!e.hasCode(isc_already_opened))
            return std::nullopt; // not a database anyone could be using: it is only asked about
        QStringList servers;
        QStringList holders = processesHolding(file, &servers);
        // When a server process holds the file, its workstation list replaces the process list,
        // which would only name the server.
        if (!servers.isEmpty()) {
            const QStringList stations = serverAttachments(file, credentials);
            if (!stations.isEmpty())
                holders = stations;
        }
        const QString who = holders.isEmpty() ? QStringLiteral("no se pudo saber cuál")
                                              : holders.join(QStringLiteral("; "));
        return QStringLiteral("No se puede recuperar el respaldo sobre la empresa %1: la tiene abierta otro programa o "
                              "puesto de trabajo (%2). Reemplazarla ahora perdería lo que allí se guarde. Pida que "
                              "cierren la empresa y vuelva a intentarlo, o recupere el respaldo en otra carpeta. "
                              "No se recuperó ningún archivo.\n\n%3")
            .arg(QDir::toNativeSeparators(file), who, e.technical());
    }
}

// Attaches a restored member and runs the engine's validation on it.
std::optional<QString> restoredDamage(const Restored &r, const db::ConnectionParams &credentials)
{
    db::ConnectionParams params = credentials;
    params.database = r.file->fileName();
    QString technical;
    try {
        // The opened connection is discarded; a failure to attach lands in the catch and is
        // reported like a failed validation.
        db::Connection::open(params);
        const db::ValidationReport report = db::ValidateDatabase(params);
        if (!report.damaged)
            return std::nullopt;
        technical = report.technical();
    } catch (const db::Error &e) {
        technical = e.technical();
    }
    // The temporary file's name is replaced by the member's, so the message names what the user
    // chose.
    technical.replace(r.file->fileName(), r.member);
    return QStringLiteral("El archivo %1 del respaldo está dañado: la base de datos no pasa la verificación. "
                          "No se recuperó ningún archivo y la carpeta quedó como estaba. Use otro respaldo o una "
                          "copia diaria de la carpeta RESPALDOS.\n\n%2")
        .arg(r.member, technical);
}

} // namespace

QString BackupArchiveName(const QString &databaseName, const QDate &today)
{
    // chop(4) drops a four-character extension such as ".nb3", so "empresa.nb3" becomes "empresa"
    // followed by the day, month, year and ".zip".
    QString name = QFileInfo(databaseName).fileName();
    name.chop(4);
    return name + today.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".zip");
}

bool WriteBackupArchive(const QString &databaseFile, const QString &archivePath, QString *error)
{
    // libzip writes the archive under a temporary name with the mode of the file it replaces (or
    // one the umask allows): an empty private file in its place keeps the copy private throughout.
    QFile placeholder(archivePath);
    // Only a placeholder made here is removed on failure; an archive that already existed is never
    // removed.
    const bool existed = placeholder.exists();
    if (!existed && placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        placeholder.close();
    placeholder.setPermissions(CompanyFilePermissions);
    // Runs on every early return below.
    struct Remover
    {
        QString path;
        ~Remover()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } removePlaceholder{existed ? QString() : archivePath};
    int code = 0;
    ZipArchive archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        *error = QStringLiteral("No se puede crear %1: %2").arg(archivePath, openError(code));
        return false;
    }
    // The source reads the database only at zip_close, which is why the caller keeps connections
    // closed until this returns.
    zip_source_t *source = zip_source_file(archive.get(), QFile::encodeName(databaseFile).constData(), 0, 0);
    const QByteArray member = QFileInfo(databaseFile).fileName().toUtf8();
    zip_int64_t index = -1;
    if (source) {
        index = zip_file_add(archive.get(), member.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // When adding fails, the archive has not taken the source, so it is freed here.
        if (index < 0)
            zip_source_free(source);
    }
    // Deflate at level 9, the strongest.
    if (index < 0 || zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 9) < 0) {
        *error = QStringLiteral("No se puede crear %1: %2")
                     .arg(archivePath, QString::fromUtf8(zip_strerror(archive.get())));
        return false;
    }
    // The file is read here; libzip writes a temporary archive and renames it over the old one.
    if (zip_close(archive.get()) < 0) {
        *error = QStringLiteral("No se puede crear %1: %2")
                     .arg(archivePath, QString::fromUtf8(zip_strerror(archive.get())));
        return false;
    }
    // zip_close already freed the archive, so the deleter must not discard it again.
    archive.release();
    // An emptied path tells Remover to keep the finished archive.
    removePlaceholder.path.clear();
    QFile::setPermissions(archivePath, CompanyFilePermissions);
    return true;
}

QString BackupCurrentCompany(AppState &state, Prompter &prompter, const QDate &today)
{
    const QString database = state.DatabaseName();
    // A file behind a server cannot be read here, so it is refused.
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
    bool written = false;
    {
        // The database stays closed only within this block; it ends before any message is shown.
        db::ConnectionsClosed closed(state.company); // the file must not change while it is read
        try {
            // A damaged company is not archived: its archive would replace a good one of the same name.
            if (const auto damaged = CompanyDamage(state.companyParams(),
                                                   QStringLiteral("No se creó el respaldo, para no guardar una copia "
                                                                  "dañada en lugar de una buena.")))
                error = *damaged;
            else
                written = WriteBackupArchive(database, archive, &error);
        } catch (const db::Error &e) {
            error = QStringLiteral(
                        "No se pudo verificar la empresa %1 antes del respaldo; no se creó el respaldo.\n\n%2")
                        .arg(database, e.message());
        }
    }
    if (!written) {
        prompter.showError(error);
        return {};
    }
    prompter.showNotice(QStringLiteral("Se ha creado el archivo de respaldo:\n") + QDir::toNativeSeparators(archive));
    return archive;
}

bool IsSafeMemberName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') || (name.size() > 1 && name[1] == u':'))
        return false;
    QString parts = name;
    parts.replace(u'\\', u'/');
    return !parts.split(u'/').contains(QStringLiteral(".."));
}

BackupMembers ReadBackupMembers(const QString &archivePath)
{
    BackupMembers result;
    ZipArchive archive = openForReading(archivePath, &result.error);
    if (!archive)
        return result;
    // Every entry is checked, not only .nb3 ones; one bad name rejects the whole archive with an
    // empty member list.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!IsSafeMemberName(name)) {
            result.members.clear();
            result.error = QStringLiteral("El respaldo contiene un nombre de archivo no permitido:\n%1").arg(name);
            return result;
        }
        // Only .nb3 members, in any letter case, are offered for restore.
        if (name.endsWith(QStringLiteral(".nb3"), Qt::CaseInsensitive))
            result.members.append(name);
    }
    // "a/x.nb3" and "b/x.nb3" collide because both would restore as x.nb3.
    if (const QString twice = RepeatedFileName(result.members); !twice.isEmpty()) {
        result.members.clear();
        result.error = QStringLiteral("El respaldo contiene dos empresas con el mismo nombre de archivo (%1): "
                                      "una reemplazaría a la otra. No se recuperó ningún archivo.")
                           .arg(twice);
    }
    return result;
}

QString RepeatedFileName(const QStringList &members)
{
    // Names are compared with case, and the first one seen twice is returned.
    QSet<QString> seen;
    for (const QString &member : members) {
        const QString name = memberFileName(member);
        if (seen.contains(name))
            return name;
        seen.insert(name);
    }
    return {};
}

bool IsDatabaseHeader(const QByteArray &head, qint64 size)
{
    // The header page starts with the page type 1, then (after the generic page fields)
    // the page size and the on-disk structure version, both little-endian; Firebird marks
    // its versions with 0x8000 and Firebird 3 writes version 12.
    if (head.size() < 20 || quint8(head[0]) != 1)
        return false;
    // Bytes 0x00 0x20 at offset 16 give 0x2000, a page size of 8192.
    const auto word = [&](int at) { return quint16(quint8(head[at]) | quint8(head[at + 1]) << 8); };
    const quint16 pageSize = word(16);
    const quint16 ods = word(18);
    const bool knownPageSize = pageSize == 4096 || pageSize == 8192 || pageSize == 16384 || pageSize == 32768;
    // 0x800C and 0x800D pass; 0x000C fails without the flag. The size must be a whole number of
    // pages: for 8192-byte pages, 81920 passes and 81921 fails.
    return knownPageSize && (ods & 0x8000) && (ods & 0x7FFF) >= 12 && (ods & 0x7FFF) <= 13 && size >= pageSize
        && size % pageSize == 0;
}

bool ExtractBackupMembers(const QString &archivePath, const QStringList &members, const QString &folder,
                          const db::ConnectionParams &open, Prompter &prompter, QString *error)
{
    // The open company's parameters serve twice: to refuse overwriting it, and as credentials for
    // the claims and the validation.
    const QString &openDatabase = open.database;
    const QDir target(folder);
    std::vector<Restored> restored;
    for (const QString &member : members) {
        if (!IsSafeMemberName(member)) {
            *error = QStringLiteral("El respaldo contiene un nombre de archivo no permitido:\n%1").arg(member);
            return false;
        }
        const QString path = target.filePath(memberFileName(member));
        // A server path cannot be compared with a local file, so this check is skipped for it.
        if (!db::IsServerPath(openDatabase) && sameFile(path, openDatabase)) {
            *error = QStringLiteral("No se puede recuperar el respaldo sobre la empresa abierta:\n%1")
                         .arg(QDir::toNativeSeparators(path));
            return false;
        }
        restored.push_back({member, path, 0, nullptr});
    }
    // Repeated names are checked again here, because the caller supplies the list.
    if (const QString twice = RepeatedFileName(members); !twice.isEmpty()) {
        *error = QStringLiteral("El respaldo contiene dos empresas con el mismo nombre de archivo (%1): "
                                "una reemplazaría a la otra. No se recuperó ningún archivo.")
                     .arg(twice);
        return false;
    }

    // Everything is checked before a byte is written: the sizes against the free space, then
    // each member's header.
    ZipArchive archive = openForReading(archivePath, error);
    if (!archive)
        return false;
    qint64 total = 0;
    for (Restored &r : restored) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(archive.get(), r.member.toUtf8().constData(), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE)) {
            *error = damaged(r.member, archiveError(archive.get()));
            return false;
        }
        // A declared size above a quarter of qint64's range is refused before it is converted and
        // added up.
        if (st.size > zip_uint64_t(std::numeric_limits<qint64>::max() / 4)) {
            *error = damaged(r.member, QStringLiteral("declara un tamaño imposible"));
            return false;
        }
        r.size = qint64(st.size);
        total += r.size;
    }
    // bytesAvailable is negative when unknown, and then the space check is skipped.
    const qint64 available = QStorageInfo(folder).bytesAvailable();
    if (available >= 0 && total > available) {
        *error = QStringLiteral("No hay lugar suficiente en %1: el respaldo ocupa %2 MB al descomprimirse y "
                                "quedan %3 MB libres. No se recuperó ningún archivo.")
                     .arg(QDir::toNativeSeparators(folder), megabytes(total), megabytes(available));
        return false;
    }
    // All headers are checked before any claim or question.
    for (const Restored &r : restored) {
        QByteArray head;
        if (!readHead(archive.get(), r, &head, error))
            return false;
        if (!IsDatabaseHeader(head, r.size)) {
            *error = QStringLiteral("El archivo %1 del respaldo no es una base de datos de empresa. "
                                    "No se recuperó ningún archivo.")
                         .arg(r.member);
            return false;
        }
    }

    // Held until the members are in place, so no process opens a company as it is replaced.
    std::vector<db::Connection> claims;
    for (const Restored &r : restored) {
        // Only existing files are claimed; new targets have nobody to keep out.
        if (QFileInfo(r.target).isFile()) {
            // Every claim stays held until this function returns, on success or failure.
            if (const auto refused = claimCompany(r.target, open, claims)) {
                *error = *refused;
                return false;
            }
        }
    }
    for (const Restored &r : restored) {
        const QFileInfo info(r.target);
        // An existing file, or a link even to nothing, needs confirmation; a refusal returns false
        // with an empty error.
        if ((info.exists() || info.isSymLink())
            && !prompter.confirmYesNo(QStringLiteral("Ya existe el archivo %1.\n¿Desea reemplazarlo?")
                                          .arg(QDir::toNativeSeparators(r.target)))) {
            error->clear();
            return false;
        }
    }

    // All or nothing: every member goes to a temporary file beside its final name (removed
    // on failure), and only once all are written are they renamed into place. A rename
    // replaces a link at the final name instead of writing through it.
    for (Restored &r : restored) {
        // The temporary file sits in the target folder, on the same filesystem, so the final
        // rename works.
        r.file = std::make_unique<QTemporaryFile>(target.filePath(QStringLiteral(".recuperando-XXXXXX")));
        if (!r.file->open()) {
            *error = QStringLiteral("No se puede escribir en %1: %2. No se recuperó ningún archivo.")
                         .arg(QDir::toNativeSeparators(folder), r.file->errorString());
            return false;
        }
        // On failure the temporary files written so far are removed as restored is destroyed.
        if (!writeMember(archive.get(), r, error))
            return false;
        // Closed before validation attaches it.
        r.file->close();
    }
    for (const Restored &r : restored) {
        // Every member is validated before the first rename.
        if (const auto damage = restoredDamage(r, open)) {
            *error = *damage;
            return false;
        }
    }
    for (Restored &r : restored) {
        r.file->setPermissions(CompanyFilePermissions);
        if (::rename(QFile::encodeName(r.file->fileName()).constData(), QFile::encodeName(r.target).constData()) != 0) {
            *error = QStringLiteral("No se puede escribir %1: %2")
                         .arg(QDir::toNativeSeparators(r.target), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        // After a successful rename the temporary name no longer exists, and auto-removal is
        // turned off for the renamed file.
        r.file->setAutoRemove(false);
    }
    return true;
}

bool RestoreCompanyBackup(AppState &state, Prompter &prompter)
{
    // Rights are checked before any dialog opens.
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
    // An archive without .nb3 members has nothing to restore.
    if (found.members.isEmpty()) {
        prompter.showError(QStringLiteral("Error - El respaldo está vacío."));
        return false;
    }
    const QString folder = prompter.chooseFolder(
        QStringLiteral("Seleccione una carpeta donde copiar la empresa recuperada"), state.DataDir);
    if (folder.isEmpty())
        return false;
    QString error;
    if (!ExtractBackupMembers(archive, found.members, folder, state.companyParams(), prompter, &error)) {
        // An empty error means the user declined a replacement, so no message is shown.
        if (!error.isEmpty())
            prompter.showError(error);
        return false;
    }
    prompter.showNotice(QStringLiteral("Respaldo recuperado."));
    return true;
}

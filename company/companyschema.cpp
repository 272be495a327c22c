/*
 * Checks a company database against this program's schema plan before it is opened, and upgrades
 * it when it is older. A server database is upgraded in place, but only if the user may do so and
 * no other user connection is attached. A local file is opened by the engine only once it is known
 * to be current. A record in the work folder holds version, digest, size, modification time and
 * path, so a recorded, unchanged file is checked directly. Any other file is checked and upgraded
 * as a copy beside it; the original is saved under RESPALDOS and the upgraded copy renamed over
 * it.
 */
#include "company/companyschema.h"

#include "base/companypaths.h"
#include "db/company.h"
#include "db/dberror.h"
#include "db/statement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cstdio>

namespace {

// The record keeps at most this many lines; older ones fall off the end when
// RememberCheckedCompany adds one.
const int RememberedFiles = 50;

QString recordPath(const QString &workFolder)
{
    return QDir(workFolder).filePath(QStringLiteral("Esquemas.txt"));
}

// "version <tab> digest <tab> size <tab> modified (ms) <tab> path" of a file left at that schema.
QString recordLine(const QString &file, const db::SchemaPlan &plan)
{
    // Size and modification time change whenever the file changes, so a file touched since it was
    // recorded no longer matches and goes through the copy check again.
    const QFileInfo info(file);
    return QStringLiteral("%1\t%2\t%3\t%4\t%5")
        .arg(plan.version())
        .arg(plan.routinesDigest())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.absoluteFilePath());
}

QStringList readRecord(const QString &workFolder)
{
    QFile f(recordPath(workFolder));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool rememberedAsCurrent(const QString &file, const QString &workFolder, const db::SchemaPlan &plan)
{
    // The match is on the whole line, so version, digest, size, time and path must all agree.
    return readRecord(workFolder).contains(recordLine(file, plan));
}

bool isCurrent(const db::SchemaVersion &v, const db::SchemaPlan &plan)
{
    // A file at the right version whose routines digest differs is still treated as needing the
    // upgrade.
    return v.version == plan.version() && v.routines == plan.routinesDigest();
}

struct FileVersion
{
    db::SchemaVersion schema;
    bool previousProgram = false; // a company of the program's previous version, to be converted
};

FileVersion readVersion(const db::Connection &connection)
{
    db::Transaction tr = connection.begin();
    FileVersion v{db::ReadSchemaVersion(tr)};
    // Only a file without the version table is examined as a possible previous-program company;
    // vmodo below 30 marks it, and an empty empresa table leaves previousProgram false.
    if (!v.schema.hasTable) {
        db::Statement s = tr.query(QStringLiteral("select vmodo from empresa"));
        v.previousProgram = s.next() && s.integer(0) < 30;
    }
    tr.commit();
    return v;
}

std::optional<QString> refusal(const QString &database, const QString &text)
{
    return QStringLiteral("No se puede abrir la empresa %1.\n%2").arg(database, text);
}

// What keeps this program from working on a file at version `v`, if anything.
std::optional<QString> versionRefusal(const QString &database, const FileVersion &v, const db::SchemaPlan &plan)
{
    if (v.previousProgram)
        return refusal(database,
                       QStringLiteral("Es una empresa de la versión anterior del programa: conviértala "
                                      "desde \"Abrir Empresa\", en la página \"Importar de NUBO2\"."));
    // A newer file is refused rather than touched; an older one falls through to the upgrade.
    if (v.schema.version > plan.version())
        return refusal(database,
                       QStringLiteral("Su base de datos es de la versión %1, más nueva que la versión %2 "
                                      "que conoce este programa. Actualice NUBO3 para abrirla; el archivo "
                                      "no fue modificado.")
                           .arg(v.schema.version)
                           .arg(plan.version()));
    return std::nullopt;
}

std::optional<QString> upgradeFailed(const QString &database, const FileVersion &v, const db::SchemaPlan &plan,
                                     const QString &what, const QString &after)
{
    return refusal(database,
                   QStringLiteral("No se pudo actualizar su base de datos de la versión %1 a la %2: %3\n%4 "
                                  "Se volverá a intentar la próxima vez que se abra.")
                       .arg(v.schema.version)
                       .arg(plan.version())
                       .arg(what, after));
}

std::optional<QString> prepareServerCompany(const db::ConnectionParams &params, const SchemaCheckOptions &options,
                                            const db::SchemaPlan &plan)
{
    const db::Connection connection = db::Connection::open(params);
    const FileVersion v = readVersion(connection);
    if (isCurrent(v.schema, plan))
        return std::nullopt;
    if (auto refused = versionRefusal(params.database, v, plan))
        return refused;
    // The user's right is checked only after the file is known to be older and convertible, so a
    // current server database opens for any user.
    if (!options.mayUpgradeServer)
        return refusal(params.database,
                       QStringLiteral("Su base de datos debe actualizarse de la versión %1 a la %2, y en "
                                      "el servidor solo puede hacerlo un usuario autorizado a aplicar "
                                      "correctivos.")
                           .arg(v.schema.version)
                           .arg(plan.version()));
    {
        db::Transaction tr = connection.begin();
        // Counts attachments with system flag 0 other than the current one in the Firebird
        // monitoring table; the upgrade runs only when this is the only user connection.
        db::Statement s = tr.query(
            QStringLiteral("select count(*) from mon$attachments "
                           "where mon$attachment_id <> current_connection and mon$system_flag = 0"));
        // No row at all counts as zero other connections.
        const qint64 others = s.next() ? s.integer(0) : 0;
        tr.commit();
        if (others > 0)
            return refusal(params.database,
                           QStringLiteral("Su base de datos debe actualizarse de la versión %1 a la %2, y "
                                          "hay otras %3 conexiones abiertas a ella. Pida a los demás "
                                          "usuarios que cierren la empresa y vuelva a abrirla.")
                               .arg(v.schema.version)
                               .arg(plan.version())
                               .arg(others));
    }
    try {
        // The upgrade runs on the live server database; on failure the next open reads the version
        // then reached and tries again from there.
        db::UpgradeSchema(connection, plan, options.progress);
    } catch (const db::Error &e) {
        return upgradeFailed(params.database, v, plan, e.message(),
                             QStringLiteral("Los pasos terminados quedaron guardados."));
    }
    return std::nullopt;
}

// Copies the company beside itself for the version check; gives what went wrong, in the user's
// terms, when it could not.
std::optional<QString> copyForCheck(const QString &file, const QString &work)
{
    QFile source(file);
    if (!source.exists())
        return QStringLiteral("El archivo no existe. Verifique el nombre y la carpeta.");
    // QFile::copy fails when the target exists, which is why the caller removes the work path
    // first.
    if (source.copy(work))
        return std::nullopt;
    // After a failed copy the cause is narrowed down: first whether the folder accepts a new file,
    // then whether there is enough free space, else a general message carrying the copy's own
    // error.
    const QString technical = source.errorString();
    QFile::remove(work);
    const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    QFile probe(work);
    if (!probe.open(QIODevice::WriteOnly))
        return QStringLiteral("El programa no puede crear archivos en la carpeta %1 (la carpeta es de solo lectura "
                              "para usted), y al abrir una empresa necesita crear allí una copia de trabajo. El "
                              "archivo de la empresa no fue modificado. Pida permiso de escritura en la carpeta, o "
                              "copie la empresa a una carpeta suya y ábrala allí.\n\n%2")
            .arg(folder, probe.errorString());
    probe.close();
    QFile::remove(work);
    // bytesAvailable is -1 when it cannot be known, and the free >= 0 test then skips the space
    // message.
    const qint64 free = QStorageInfo(QFileInfo(file).absolutePath()).bytesAvailable();
    if (free >= 0 && free < QFileInfo(file).size())
        return QStringLiteral("No hay lugar en el disco de la carpeta %1 para la copia de trabajo que el programa "
                              "hace al abrir una empresa (hacen falta %2 MB). El archivo de la empresa no fue "
                              "modificado. Libere espacio en ese disco y vuelva a abrirla.\n\n%3")
            .arg(folder)
            .arg((QFileInfo(file).size() + (1 << 20) - 1) >> 20)
            .arg(technical);
    return QStringLiteral("No se pudo hacer la copia de trabajo que el programa hace al abrir una empresa, en la "
                          "carpeta %1. El archivo de la empresa no fue modificado.\n\n%2")
        .arg(folder, technical);
}

// Replaces `target` with `source` in one step (both in one folder).
bool replaceFile(const QString &source, const QString &target)
{
    // std::rename is used because QFile::rename refuses an existing target.
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

std::optional<QString> prepareLocalCompany(const db::ConnectionParams &params, const SchemaCheckOptions &options,
                                           const db::SchemaPlan &plan)
{
    const QString file = params.database;
    // The program works on the file in place: one it may not write is refused before anything.
    if (QFile writable(file); !writable.open(QIODevice::ReadWrite))
        return refusal(file,
                       QStringLiteral("El archivo es de solo lectura: el programa necesita guardar en él "
                                      "cada cambio. El archivo no fue modificado. Pida permiso de escritura "
                                      "sobre el archivo, o cópielo a una carpeta suya y abra la copia.\n\n%1")
                           .arg(writable.errorString()));

    // A recorded, unchanged file is opened directly; if its schema then reads as not current, it
    // falls through to the copy check.
    if (rememberedAsCurrent(file, options.workFolder, plan)) {
        const FileVersion v = readVersion(db::Connection::open(params));
        if (isCurrent(v.schema, plan))
            return std::nullopt;
    }

    // The engine writes to every file it opens: the file itself is opened only once it is known
    // to be of this schema, and anything else is done on a copy.
    const QString work = QFileInfo(file).absoluteFilePath() + QStringLiteral(".actualizando");
    // Clears a leftover from an interrupted earlier run so that the copy can create the file.
    QFile::remove(work);
    if (const auto failed = copyForCheck(file, work))
        return refusal(file, *failed);
    // Remover deletes the work copy on every return from here on; after a successful replaceFile
    // the work path no longer exists, so the removal does nothing.
    struct Remover
    {
        QString path;
        ~Remover() { QFile::remove(path); }
    } removeWork{work};

    db::ConnectionParams copyParams = params;
    copyParams.database = work;
    FileVersion v;
    try {
        // The copy's connection goes out of scope at the end of this try block, before the copy is
        // renamed or removed.
        const db::Connection copy = db::Connection::open(copyParams);
        v = readVersion(copy);
        // A current copy means the original is current too; the copy is discarded and the original
        // is never opened by the engine here.
        if (isCurrent(v.schema, plan))
            return std::nullopt;
        if (auto refused = versionRefusal(file, v, plan))
            return refused;
        try {
            db::UpgradeSchema(copy, plan, options.progress);
        } catch (const db::Error &e) {
            // The engine's text names the work copy, so its path is replaced by the user's file to
            // keep the message about the file the user chose.
            return upgradeFailed(file, v, plan, e.technical().replace(work, file),
                                 QStringLiteral("El archivo quedó como estaba."));
        }
    } catch (const db::Error &e) {
        // What the engine says of the copy is said of the user's file, which was not touched.
        const QString technical = e.technical().replace(work, file);
        // isDamage separates a damaged file, which gets its own message, from other failures to
        // open.
        if (e.isDamage())
            return db::DamagedFileMessage(file, technical);
        return refusal(file,
                       QStringLiteral("La base de datos no se puede abrir; el archivo no fue modificado. "
                                      "Si es un archivo de NUBO3, recupere la empresa desde un respaldo.\n\n%1")
                           .arg(technical));
    }

    const QDir folder(options.workFolder);
    // The original, at its old version, is kept under RESPALDOS in the work folder, named by
    // UpgradeCopyName.
    const QString kept = folder.filePath(QStringLiteral("RESPALDOS/") + UpgradeCopyName(file, v.schema.version));
    // Copying to ".part" and then renaming means a file under the final name is always complete; a
    // leftover .part is removed first.
    const QString partial = kept + QStringLiteral(".part");
    QFile::remove(partial);
    if (!folder.mkpath(QStringLiteral("RESPALDOS")) || !QFile::copy(file, partial)
        || !QFile::setPermissions(partial, CompanyFilePermissions) || !replaceFile(partial, kept)) {
        QFile::remove(partial);
        return upgradeFailed(file, v, plan,
                             QStringLiteral("no se pudo guardar una copia de la empresa en %1.").arg(kept),
                             QStringLiteral("El archivo quedó como estaba."));
    }
    // The original is replaced only after the backup exists; if this rename fails the original
    // stays as it was and Remover deletes the copy.
    if (!replaceFile(work, file))
        return upgradeFailed(file, v, plan,
                             QStringLiteral("no se pudo reemplazar el archivo por su copia actualizada."),
                             QStringLiteral("El archivo quedó como estaba."));
    return std::nullopt;
}

} // namespace

std::optional<QString> PrepareCompanySchema(const db::ConnectionParams &params, const SchemaCheckOptions &options,
                                            const db::SchemaPlan &plan)
{
    // A server path skips the file-system checks; a missing local file is left for the open itself
    // to report.
    if (db::IsServerPath(params.database))
        return prepareServerCompany(params, options, plan);
    if (!QFileInfo::exists(params.database))
        return std::nullopt; // opening it says what is wrong
    return prepareLocalCompany(params, options, plan);
}

void RememberCheckedCompany(const QString &file, const QString &workFolder, const db::SchemaPlan &plan)
{
    // Server paths and missing files are not recorded, because the record identifies a local file
    // by its size and time.
    if (file.isEmpty() || db::IsServerPath(file) || !QFileInfo::exists(file))
        return;
    const QString line = recordLine(file, plan);
    const QString path = QFileInfo(file).absoluteFilePath();
    QStringList lines{line};
    for (const QString &old : readRecord(workFolder)) {
        // section(u'\t', 4) is everything after the fourth tab, the path; older lines for this
        // path are dropped, so each file keeps one line, newest first, up to RememberedFiles.
        if (old.section(u'\t', 4) != path && lines.size() < RememberedFiles)
            lines << old;
    }
    QSaveFile out(recordPath(workFolder));
    if (out.open(QIODevice::WriteOnly)) {
        out.write(lines.join(u'\n').toUtf8() + '\n');
        // If open or commit fails the old record stays, and this file then goes through the copy
        // check on its next open.
        out.commit();
    }
}

/*
 * Creates new company files and works out which company file to open. CreateNewCompany refuses a
 * path that already exists, copies the template into a temporary file in the target folder and
 * renames it into place. It then opens that file through db::OpenCompanyConnection and stores the
 * dialog's data, plus an optional first year, in one transaction, deleting the file if that fails.
 * SaveCompanyData writes the editable company columns. CompanyArgument and CompanyToOpen turn a
 * command-line argument or a remembered path into the file to open, falling back to a fresh demo
 * copy.
 */
#include "company/companyfiles.h"

#include "base/companypaths.h"
#include "db/company.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/transaction.h"
#include "entries/fiscalyear.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

bool IsCompanyFileNameChar(QChar c)
{
    // Tests UTF-16 code units, so a surrogate half never passes; for example 'é' (233) is kept
    // while '.', space and '_' are dropped.
    const char16_t u = c.unicode();
    if (u == u'\t' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    if (u >= 192 && u <= 255)
        return true;
    return QStringView(u"#$%&()*+-").contains(c);
}

QString CompanyFileName(const QString &companyName)
{
    QString name;
    for (QChar c : companyName)
        if (IsCompanyFileNameChar(c))
            name += c;
    // Lower-casing comes after filtering; a capital such as 'É' (201) becomes 'é' (233), which is
    // still inside the allowed range.
    return name.toLower();
}

QString NewCompany::path() const
{
    // The extension is always appended to fileName as given.
    return QDir(folder).filePath(fileName + QStringLiteral(".nb3"));
}

bool NewCompany::ready() const
{
    if (data.nombre.isEmpty() || fileName.isEmpty() || folder.isEmpty())
        return false;
    // When no year is asked for, the dates are not looked at; equal dates (a one-day year) pass.
    return !createYear || (fech1.isValid() && fech2.isValid() && fech1 <= fech2);
}

namespace {

QString existsMessage(const QString &path)
{
    return QStringLiteral("Ya existe el archivo %1.\nElija otro nombre de archivo o carpeta para la nueva empresa.")
        .arg(QDir::toNativeSeparators(path));
}

// A byte copy of the template under a temporary name in the target folder, so the company file
// appears whole or not at all.
bool copyTemplate(const QString &templatePath, QTemporaryFile &copy, QString *error)
{
    QFile source(templatePath);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("No se puede leer la plantilla %1: %2").arg(templatePath, source.errorString());
        return false;
    }
    if (!copy.open()) {
        *error = QStringLiteral("No se puede escribir en la carpeta: %1").arg(copy.errorString());
        return false;
    }
    while (!source.atEnd()) {
        // Reads in 1 MiB chunks (1 << 20 = 1048576 bytes), so a large template is never held whole
        // in memory. An empty chunk before atEnd or a short write aborts, and the temporary file
        // is still set to be removed automatically.
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || copy.write(chunk) != chunk.size()) {
            *error = QStringLiteral("No se puede copiar la plantilla: %1").arg(copy.errorString());
            return false;
        }
    }
    // flush pushes Qt's buffer to the system, so a full disk shows up here rather than being lost
    // at close.
    if (!copy.flush()) {
        *error = copy.errorString();
        return false;
    }
    copy.close();
    // Permissions are set after closing, so the renamed company file gets CompanyFilePermissions
    // rather than the temporary file's own restrictive mode.
    copy.setPermissions(CompanyFilePermissions);
    return true;
}

// Empty fields are stored as empty texts, as the template has them, never as null.
QString text(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

void storeCompany(db::Transaction &tr, const NewCompany &company)
{
    const CompanyData &d = company.data;
    // The update has no where clause, so it sets every row of empresa, and nasiclase is set to 1
    // together with the data.
    tr.exec(QStringLiteral("update empresa set nombre = ?, domicilio = ?, ciudad = ?, codpostal = ?, telefonos = ?, "
                           "email = ?, cuit = ?, ingbrut = ?, ganancias = ?, obs = ?, actividades = ?, logo = ?, "
                           "nasiclase = 1"),
            {text(d.nombre), text(d.domicilio), text(d.ciudad), text(d.codpostal), text(d.telefonos), text(d.email),
             text(d.cuit), text(d.ingbrut), text(d.ganancias), text(d.obs), text(d.Actividades), text(d.logo)});
    // The year is added in the same transaction, so a failing AddFiscalYear also undoes the
    // company data.
    if (company.createYear)
        AddFiscalYear(tr, company.yearDescrip, company.fech1, company.fech2);
}

} // namespace

bool CreateNewCompany(const QString &templatePath, const NewCompany &company, const db::ConnectionParams &credentials,
                      QString *error)
{
    QString reason;
    const QString path = company.path();
    // exists() follows a symbolic link, so a link whose target is missing reads as absent;
    // checking isSymLink refuses that name too.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        *error = existsMessage(path);
        return false;
    }
    if (!QDir().mkpath(company.folder)) {
        *error = QStringLiteral("No se puede crear la carpeta %1.").arg(company.folder);
        return false;
    }
    // The temporary file sits in the company folder, so the rename below moves it within one
    // folder instead of copying it.
    QTemporaryFile copy(QDir(company.folder).filePath(QStringLiteral(".nueva-XXXXXX.nb3")));
    if (!copyTemplate(templatePath, copy, &reason)) {
        *error = reason;
        return false;
    }
    // rename() never replaces an existing file, so a company created meanwhile is safe too.
    if (!copy.rename(path)) {
        *error = QFileInfo::exists(path) ? existsMessage(path)
                                         : QStringLiteral("No se puede crear %1: %2").arg(path, copy.errorString());
        return false;
    }
    // After the rename the temporary file is the company file itself, so auto-removal is turned
    // off; from here a failure removes it by path.
    copy.setAutoRemove(false);
    try {
        // The credentials are copied so that only the database changes, pointing the connection at
        // the file just created.
        db::ConnectionParams params = credentials;
        params.database = path;
        db::Transaction tr = db::OpenCompanyConnection(params);
        storeCompany(tr, company);
        // Any db::Error before this commit deletes the whole file, so no half-filled company is
        // left behind.
        tr.commit();
    } catch (const db::Error &e) {
        QFile::remove(path); // the file is ours, made a moment ago
        *error = e.message();
        return false;
    }
    return true;
}

// Unlike storeCompany, this also writes sucursal, bound without text(), and leaves logo and
// nasiclase untouched.
void SaveCompanyData(db::Transaction &tr, const CompanyData &d)
{
    tr.exec(QStringLiteral("update empresa set nombre = ?, domicilio = ?, ciudad = ?, sucursal = ?, codpostal = ?, "
                           "telefonos = ?, email = ?, cuit = ?, ingbrut = ?, ganancias = ?, obs = ?, actividades = ?"),
            {text(d.nombre), text(d.domicilio), text(d.ciudad), d.sucursal, text(d.codpostal), text(d.telefonos),
             text(d.email), text(d.cuit), text(d.ingbrut), text(d.ganancias), text(d.obs), text(d.Actividades)});
}

QString CompanyArgument(const QString &argument, const QString &currentDir, QString *error)
{
    const QString company = argument.trimmed();
    // A server path is returned as given, without checking that it exists.
    if (db::IsServerPath(company))
        return company;
    // A relative name is resolved against currentDir; an absolute name stands on its own.
    const QFileInfo file(QDir(currentDir), company);
    if (company.isEmpty() || !file.isFile()) {
        if (error)
            *error = QStringLiteral("No existe la empresa %1").arg(QDir::toNativeSeparators(file.absoluteFilePath()));
        return {};
    }
    // cleanPath removes "." and ".." segments, so "/data/./a/../x.nb3" becomes "/data/x.nb3" and a
    // file is remembered under one spelling.
    return QDir::cleanPath(file.absoluteFilePath());
}

QString CompanyToOpen(const QString &rememberedFile, const QString &dataDir, const QString &programDir, QString *error)
{
    const QString company = rememberedFile.trimmed();
    // A server path is not checked; a local path is used only when something exists there.
    if (!company.isEmpty() && (db::IsServerPath(company) || QFile::exists(company)))
        return company;
    const QString demo = QDir(dataDir).filePath(QStringLiteral("demo.nb3"));
    // The result of mkpath is not checked; a failure shows up as the copy below failing.
    QDir().mkpath(dataDir);
    // Removing the older demo first lets QFile::copy succeed, because it does not overwrite an
    // existing target.
    QFile::remove(demo);
    if (!QFile::copy(QDir(programDir).filePath(QStringLiteral("demo0.fdb")), demo)) {
        if (error)
            *error = QStringLiteral("No se pudo crear la empresa de demostración en %1").arg(demo);
        return {};
    }
    // Gives the demo CompanyFilePermissions, whatever mode the copied template had in the program
    // folder.
    QFile::setPermissions(demo, CompanyFilePermissions);
    return demo;
}

#include "db/firebird.h"

#include "db/dberror.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace db::fb {

using namespace Firebird;

namespace {

// The user's runtime folder. Without XDG_RUNTIME_DIR (cron, a bare shell) a private folder in
// the temporary folder, as Qt would make it but without its warning on every start; empty when
// that folder is not a plain folder of this user's alone.
QString runtimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty())
        return xdg;
    const QString folder = QDir::tempPath() + QStringLiteral("/nubo3-runtime-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & 077) != 0)
        return {};
    return folder;
}

// The embedded engine keeps its lock files in /tmp/firebird unless told otherwise: the first
// user of the machine to open a company owns that folder and every other user is refused. Each
// user gets a folder of their own (programs run from here, isql-fb included, inherit it); one
// database file is still opened by one process at a time, as the engine locks the file itself.
void useOwnLockFolder()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString runtime = runtimeFolder();
    if (runtime.isEmpty())
        return;
    const QString folder = QDir(runtime).filePath(QStringLiteral("nubo3-firebird"));
    if (QDir().mkpath(folder))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

} // namespace

IMaster *master()
{
    static IMaster *const m = (useOwnLockFolder(), fb_get_master_interface());
    return m;
}

IUtil *util()
{
    static IUtil *const u = master()->getUtilInterface();
    return u;
}

namespace {

// Whether any code of the status vector says another transaction holds or changed the rows:
// the engine reports these as "deadlock", "update conflicts with concurrent update",
// "lock conflict on no wait transaction" or "lock time-out on wait transaction".
bool isConcurrentChange(const intptr_t *status)
{
    for (const intptr_t *p = status; p && *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        const intptr_t value = *p++;
        if (kind == isc_arg_cstring)
            ++p; // a length, then the text
        else if (kind == isc_arg_gds
                 && (value == isc_deadlock || value == isc_update_conflict || value == isc_lock_conflict
                     || value == isc_lock_timeout))
            return true;
    }
    return false;
}

} // namespace

bool isDamage(const intptr_t *status)
{
    for (const intptr_t *p = status; p && *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        const intptr_t value = *p++;
        if (kind == isc_arg_cstring)
            ++p;
        else if (kind == isc_arg_gds && value == isc_io_error && p[0] == isc_arg_string
                 && std::strcmp(reinterpret_cast<const char *>(p[1]), "read") == 0)
            return true; // pages missing from a cut file: "File size is less than expected"
        else if (kind == isc_arg_gds) {
            switch (value) {
            case isc_bad_db_format: // "file is not a valid database"
            case isc_db_corrupt:    // "database file appears corrupt"
            case isc_bug_check:     // "internal Firebird consistency check"
            case isc_badpage:
            case isc_page_type_err:
            case isc_bad_checksum:
            case isc_wrong_ods: // a flipped version in the header
            case isc_badodsver:
            case isc_no_crypt_plugin: // a flipped "encrypted" flag in the header
            case isc_decrypt_error:
            case isc_io_read_err: return true;
            default: break;
            }
        }
    }
    return false;
}

void rethrow(const FbException &e, const QString &database)
{
    const intptr_t *errors = e.getStatus()->getErrors();
    const long gdsCode = (errors && errors[0] == isc_arg_gds) ? long(errors[1]) : 0;
    const int sqlCode = errors ? int(isc_sqlcode(errors)) : 0;
    if (isConcurrentChange(errors))
        throw Error(ConcurrentChangeMessage, sqlCode, gdsCode, true);
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, e.getStatus());
    const QString technical = QString::fromUtf8(buffer).trimmed();
    std::vector<long> codes;
    for (const intptr_t *p = errors; p && *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        const intptr_t value = *p++;
        if (kind == isc_arg_cstring)
            ++p;
        else if (kind == isc_arg_gds)
            codes.push_back(long(value));
    }
    Error error = isDamage(errors) ? Error::damage(database, technical, sqlCode, gdsCode)
                                   : Error(technical, sqlCode, gdsCode);
    error.setCodes(std::move(codes));
    throw error;
}

Attachment::~Attachment()
{
    if (!handle)
        return;
    CheckStatusWrapper status(master()->getStatus());
    handle->detach(&status);
    if (status.getState() & IStatus::STATE_ERRORS)
        handle->release();
    status.dispose();
}

TransactionState::~TransactionState()
{
    if (!handle)
        return;
    CheckStatusWrapper status(master()->getStatus());
    handle->rollback(&status);
    if (status.getState() & IStatus::STATE_ERRORS)
        handle->release();
    status.dispose();
}

} // namespace db::fb

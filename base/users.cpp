/*
 * Keeps the seven users in the [Users] section of an ini file, with keys derived from each user's
 * index. LoadUsers checks the file's bytes and shape before ReadUsers takes its values, and each
 * stored password must pass AffordableHash. Passwords are lower-cased and hashed with libsodium's
 * crypto_pwhash, so HashPassword, PasswordMatches and CheckNewPassword all ignore letter case.
 * Names, levels and passwords are changed in a UserTable, and WriteUsers saves it over the
 * existing file so its other lines stay.
 */
#include "base/users.h"

#include "base/inifile.h"
#include "base/workfolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

#include <sodium.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString UsersSection = u"Users"_s;

QString nameKey(int index)
{
    // Index 0 gives "namesup"; index 3 gives "nameop3".
    return index == 0 ? u"namesup"_s : u"nameop%1"_s.arg(index);
}

QString passwordKey(int index)
{
    return index == 0 ? u"passsup"_s : u"passop%1"_s.arg(index);
}

QString levelKey(int index)
{
    // No "sup" form: only the operators 1..6 have a level key, and nothing reads or writes
    // levelop0.
    return u"levelop%1"_s.arg(index);
}

int validLevel(int level)
{
    // Anything outside 0..4, such as -1 or 7, becomes 4, the lowest level.
    return level >= 0 && level <= 4 ? level : 4;
}

bool validIndex(int index)
{
    return index >= 0 && index < UserCount;
}

void initSodium()
{
    // A function-local static, so sodium_init runs only on the first call. A failure is
    // remembered, and every later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString DefaultUserName(int index)
{
    return index == 0 ? u"Supervisor"_s : u"Operador%1"_s.arg(index);
}

UserTable DefaultUsers()
{
    UserTable users;
    for (int i = 0; i < UserCount; ++i)
        users[i] = UserEntry{DefaultUserName(i), {}, i == 0 ? 0 : 4};
    return users;
}

QString UsersPath()
{
    return QDir(WorkFolder()).filePath(u"users.ini"_s);
}

UserTable ReadUsers(const QString &path)
{
    IniFile ini;
    ini.load(path);
    // Starting from the defaults means that any key the file lacks keeps its default. The load's
    // result is not checked.
    UserTable users = DefaultUsers();
    for (int i = 0; i < UserCount; ++i) {
        UserEntry &user = users[i];
        user.name = ini.value(UsersSection, nameKey(i), user.name);
        user.storedPassword = ini.value(UsersSection, passwordKey(i), user.storedPassword);
        // The supervisor's level is never read from the file and stays 0.
        if (i > 0)
            user.level = validLevel(ini.integer(UsersSection, levelKey(i), user.level));
    }
    return users;
}

bool AffordableHash(const QString &stored)
{
    // Every log-in pays what the hash's own parameters ask, so they are read before anything is
    // computed: a file asking for gigabytes or endless passes would hold each log-in hostage.
    static const QRegularExpression encoded(
        uR"(^\$argon2id?\$v=19\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=([0-9]{1,3})\$[A-Za-z0-9+/]+\$[A-Za-z0-9+/]+$)"_s);
    // Length is checked first, so a string too long for libsodium's hash buffer is refused before
    // the pattern runs.
    if (stored.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    const QRegularExpressionMatch m = encoded.match(stored);
    if (!m.hasMatch())
        return false;
    // Each capture has at most 10 digits, at most 9,999,999,999, so toLongLong cannot overflow a
    // qint64.
    const qint64 memoryKiB = m.captured(1).toLongLong();
    const qint64 passes = m.captured(2).toLongLong();
    const qint64 lanes = m.captured(3).toLongLong();
    // For example m=65536,t=2,p=1 passes, while m=65537 or p=4 fails.
    return memoryKiB <= MaxHashMemoryKiB && passes <= MaxHashPasses && lanes == 1;
}

namespace {

QString damagedUsers(const QString &path, const QString &reason)
{
    return u"El archivo de usuarios \"%1\" está dañado (%2). El programa se abre sin usuario, solo con los "
           "permisos del nivel más bajo. Para volver a ingresar como Supervisor, reponga el archivo de usuarios "
           "desde un respaldo."_s.arg(QDir::toNativeSeparators(path), reason);
}

// A password entry as WriteUsers leaves it: empty, or one of libsodium's hash strings.
bool isStoredPassword(const QString &stored)
{
    return stored.isEmpty() || AffordableHash(stored);
}

} // namespace

UsersFile LoadUsers(const QString &path)
{
    // With no file there is no damage: the defaults have no supervisor password, so
    // PasswordRequired is false.
    UsersFile result{DefaultUsers(), {}};
    QFile file(path);
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.damage = damagedUsers(path, u"no se puede leer: "_s + file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.damage = damagedUsers(path, u"no se puede leer: "_s + file.errorString());
        return result;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Any control character other than CR, LF or tab, such as a NUL byte, marks the file as
    // binary.
    const bool control = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < u' ' && c != u'\r' && c != u'\n' && c != u'\t';
    });
    if (utf8.hasError() || control) {
        result.damage = damagedUsers(path, u"no es un archivo de texto"_s);
        return result;
    }
    IniFile ini;
    ini.parse(bytes);
    // The section name is matched in any letter case. The supervisor's key must exist, but an
    // empty value still passes this test.
    if (!ini.sections().contains(UsersSection, Qt::CaseInsensitive) || !ini.contains(UsersSection, passwordKey(0))) {
        result.damage = damagedUsers(path, u"falta la contraseña del Supervisor"_s);
        return result;
    }
    // ReadUsers loads the file again from its path; the IniFile parsed above is not reused.
    result.users = ReadUsers(path);
    for (int i = 0; i < UserCount; ++i) {
        // The first bad entry stops the check, and result.users then keeps the file's values with
        // `damage` set.
        if (!isStoredPassword(result.users[i].storedPassword)) {
            result.damage = damagedUsers(path, u"la contraseña de %1 no es válida"_s.arg(result.users[i].name));
            return result;
        }
    }
    return result;
}

LoggedUser RestrictedUser()
{
    // Index -1 is no entry of the table.
    return LoggedUser{-1, 4, u"Sin usuario"_s};
}

bool WriteUsers(const QString &path, const UserTable &users, QString *error)
{
    IniFile ini;
    // Loading first keeps the file's other keys and sections; a failed load writes nothing.
    if (!ini.load(path, error))
        return false;
    for (int i = 0; i < UserCount; ++i) {
        ini.setValue(UsersSection, nameKey(i), users[i].name);
        ini.setValue(UsersSection, passwordKey(i), users[i].storedPassword);
        // Like ReadUsers, this leaves out the supervisor's level.
        if (i > 0)
            ini.setInteger(UsersSection, levelKey(i), validLevel(users[i].level));
    }
    return ini.save(path, error, IniFile::PrivatePermissions);
}

void FillDefaultNames(UserTable &users)
{
    for (int i = 0; i < UserCount; ++i)
        if (users[i].name.isEmpty())
            users[i].name = DefaultUserName(i);
}

bool PasswordRequired(const UserTable &users)
{
    return !users[0].storedPassword.isEmpty();
}

LoggedUser SupervisorUser(const UserTable &users)
{
    return LoggedUser{0, 0, users[0].name};
}

std::optional<LoggedUser> LogIn(const UserTable &users, int index, const QString &typed)
{
    if (!validIndex(index) || !PasswordMatches(users[index].storedPassword, typed))
        return std::nullopt;
    // The supervisor is always at level 0, whatever the table holds.
    return LoggedUser{index, index == 0 ? 0 : validLevel(users[index].level), users[index].name};
}

bool PasswordAcceptable(int index, const QString &typed)
{
    // An operator needs 3 or more characters: "ab" is refused and "abc" accepted.
    return index == 0 || typed.size() > 2;
}

// Checked at compile time: a hash made by HashPassword must never be refused by AffordableHash.
static_assert(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 <= MaxHashMemoryKiB
                  && crypto_pwhash_OPSLIMIT_INTERACTIVE <= MaxHashPasses,
              "the hashes we write must pass AffordableHash");

QString HashPassword(const QString &password)
{
    if (password.isEmpty())
        return {};
    initSodium();
    // Lower-cased as PasswordMatches does, which is what makes the check ignore letter case.
    const QByteArray plain = password.toLower().toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, plain.constData(), plain.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The hash string is plain ASCII, so Latin-1 keeps it as it is.
    return QString::fromLatin1(hash);
}

bool PasswordMatches(const QString &storedPassword, const QString &typed)
{
    // With no stored password, only an empty typed text matches.
    if (storedPassword.isEmpty())
        return typed.isEmpty();
    initSodium();
    // A stored text that is not a hash of ours, or asks more than ours do, matches nothing.
    if (!AffordableHash(storedPassword))
        return false;
    const QByteArray stored = storedPassword.toLatin1();
    const QByteArray plain = typed.toLower().toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), plain.constData(), plain.size()) == 0;
}

NewPasswordCheck CheckNewPassword(const QString &password, const QString &confirmation)
{
    // Compared in any letter case, as the hash is: "Abc" and "aBC" agree.
    if (password.toLower() != confirmation.toLower())
        return NewPasswordCheck::Mismatch;
    // Mismatch is tested first, so one empty box and one filled box give Mismatch, not BothEmpty.
    return password.isEmpty() ? NewPasswordCheck::BothEmpty : NewPasswordCheck::Ok;
}

void SetPassword(UserTable &users, int index, const QString &password)
{
    if (validIndex(index))
        users[index].storedPassword = HashPassword(password);
}

void EditUsers(UserTable &users, const std::array<QString, UserCount> &names,
               const std::array<int, UserCount - 1> &operatorLevels)
{
    for (int i = 0; i < UserCount; ++i)
        users[i].name = names[i];
    users[0].level = 0;
    for (int i = 1; i < UserCount; ++i)
        users[i].level = validLevel(operatorLevels[i - 1]);
}

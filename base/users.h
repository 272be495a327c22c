#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

// One of the seven users: index 0 is the supervisor, 1..6 the operators.
struct UserEntry
{
    QString name;
    QString storedPassword; // a salted slow hash of the lower-cased password; empty = no password
    int level = 4;          // 0..4; the supervisor's is always 0
};

constexpr int UserCount = 7;
using UserTable = std::array<UserEntry, UserCount>;

// Who is logged in, as AppState keeps it.
struct LoggedUser
{
    int index = 0;
    int level = 0;
    QString name;
};

// "Supervisor", "Operador1" .. "Operador6"
QString DefaultUserName(int index);
// Default names, no passwords, operators at level 4.
UserTable DefaultUsers();

// WorkFolder()/users.ini
QString UsersPath();
// The defaults, replaced by every value the file has. A level outside 0..4 reads as 4.
UserTable ReadUsers(const QString &path);

// users.ini as the log-in reads it. `damage` says why a file that exists cannot be trusted:
// it cannot be read, is not text, lacks the [Users] section or the supervisor's password
// entry, or holds a password that is not one of our hashes or asks more than AffordableHash
// allows. A missing file is no damage.
struct UsersFile
{
    UserTable users;
    QString damage;
};
UsersFile LoadUsers(const QString &path);
// Who works while users.ini is damaged: nobody's rights, only those of the lowest level,
// which needs no password.
LoggedUser RestrictedUser();
// Names, stored passwords and operator levels, keeping the file's other lines; mode 0600.
bool WriteUsers(const QString &path, const UserTable &users, QString *error);

// Empty names become their defaults (the log-in list shows every user).
void FillDefaultNames(UserTable &users);

// The log-in asks for a password only when the supervisor has one.
bool PasswordRequired(const UserTable &users);
// The supervisor at level 0, for a start without password.
LoggedUser SupervisorUser(const UserTable &users);
// The chosen user when the typed text is its password in any letter case; nothing otherwise.
std::optional<LoggedUser> LogIn(const UserTable &users, int index, const QString &typed);
// "Aceptar" of the password dialog: always for the supervisor, for an operator once more
// than 2 characters are typed.
bool PasswordAcceptable(int index, const QString &typed);

// The stored form of a password: empty stays empty.
QString HashPassword(const QString &password);
// The most a stored hash may ask of a log-in: the memory HashPassword gives it (64 MiB), twice
// its passes (argon2i's own interactive cost), one lane.
inline constexpr qint64 MaxHashMemoryKiB = 64 * 1024;
inline constexpr qint64 MaxHashPasses = 4;
// Whether a stored password is an argon2 hash string within those costs; read from its
// parameters, without hashing anything.
bool AffordableHash(const QString &stored);
bool PasswordMatches(const QString &storedPassword, const QString &typed);

enum class NewPasswordCheck { Ok, BothEmpty, Mismatch };
// The two boxes of the change form; both empty needs the user's confirmation first.
NewPasswordCheck CheckNewPassword(const QString &password, const QString &confirmation);
// Sets one user's password; the others keep theirs untouched.
void SetPassword(UserTable &users, int index, const QString &password);

// The users dialog: names of the seven, levels of the six operators (each clamped to 0..4).
void EditUsers(UserTable &users, const std::array<QString, UserCount> &names,
               const std::array<int, UserCount - 1> &operatorLevels);

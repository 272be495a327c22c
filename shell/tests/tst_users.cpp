/*
 * Checks the user table and its users.ini file: the defaults when no file exists, how stored
 * levels are clamped, and how passwords are kept as salted argon2 hashes that match without regard
 * to letter case. It also checks which hash parameters mark the file as damaged, and the rules
 * behind the log-in and password dialogs. Tests that touch the file first create a TempWorkFolder,
 * so UsersPath() points at a folder of their own. Tests that only check rules work on
 * DefaultUsers() in memory. Row 0 of a table is the supervisor and the later rows are the
 * operators.
 */
#include "base/inifile.h"
#include "base/users.h"
#include "base/workfolder.h"
#include "testsupport/filehelpers.h"
#include "testsupport/testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Splits the file on CRLF and drops empty pieces, so a trailing line break adds no element; the
// line-by-line comparison in SettingOnePasswordChangesOnlyItsLine depends on getting one element
// per written line.
QStringList linesOf(const QString &path)
{
    return QString::fromUtf8(readBytes(path)).split(u"\r\n"_s, Qt::SkipEmptyParts);
}

} // namespace

TEST(Users, DefaultsWhenThereIsNoFile)
{
    // Gives the test a work folder of its own, in which no users.ini has been written, so
    // ReadUsers must fall back to the defaults.
    testsupport::TempWorkFolder folder;
    const UserTable users = ReadUsers(UsersPath());
    EXPECT_EQ(UsersPath(), WorkFolder() + u"/users.ini"_s);
    // Defaults are these names, no passwords, level 0 for the supervisor and 4 for every operator;
    // with no password anywhere, PasswordRequired is false and no log-in is asked.
    const char *names[] = {"Supervisor", "Operador1", "Operador2", "Operador3", "Operador4", "Operador5", "Operador6"};
    for (int i = 0; i < UserCount; ++i) {
        EXPECT_EQ(users[i].name, QString::fromLatin1(names[i]));
        EXPECT_TRUE(users[i].storedPassword.isEmpty());
        EXPECT_EQ(users[i].level, i == 0 ? 0 : 4);
    }
    EXPECT_FALSE(PasswordRequired(users));
    // SupervisorUser is built from row 0 of the table, whether or not a password is set.
    const LoggedUser supervisor = SupervisorUser(users);
    EXPECT_EQ(supervisor.index, 0);
    EXPECT_EQ(supervisor.level, 0);
    EXPECT_EQ(supervisor.name, u"Supervisor");
}

TEST(Users, StoredLevelsOutside0To4ReadAs4)
{
    testsupport::TempWorkFolder folder;
    ASSERT_TRUE(writeBytes(UsersPath(),
                           "[Users]\nlevelop1=0\nlevelop2=5\nlevelop3=-1\nlevelop4=x\nlevelop5=3\nnameop6=Caja\n"
                           "levelsup=2\n"));
    const UserTable users = ReadUsers(UsersPath());
    // Worked trace of the file above: levelop1=0 keeps 0, levelop2=5 and levelop3=-1 fall outside
    // 0..4 and levelop4=x is not a number, so all three read as 4; levelop5=3 keeps 3; levelop6 is
    // absent and takes the default 4; levelsup=2 is ignored and the supervisor stays at 0.
    const int expected[] = {0, 0, 4, 4, 4, 3, 4};
    for (int i = 0; i < UserCount; ++i)
        EXPECT_EQ(users[i].level, expected[i]) << i;
    EXPECT_EQ(users[6].name, u"Caja");
}

TEST(Users, PasswordIsAStoredSlowHashNeverThePlainText)
{
    // Each call draws a new salt, so hashing the same text twice gives different strings; an empty
    // password gives an empty string, which is how a user with no password is stored.
    const QString stored = HashPassword(u"Secreto"_s);
    EXPECT_TRUE(stored.startsWith(u"$argon2id$"));
    EXPECT_FALSE(stored.contains(u"ecreto", Qt::CaseInsensitive));
    EXPECT_NE(stored, HashPassword(u"Secreto"_s)) << "salted";
    EXPECT_TRUE(HashPassword(QString()).isEmpty());
    // Matching ignores letter case, so all three spellings open, but it keeps length and spaces,
    // so a shorter word, an empty entry or a trailing space fails.
    const struct
    {
        const char16_t *typed;
        bool matches;
    } cases[] = {
        {u"Secreto", true}, {u"secreto", true}, {u"SECRETO", true},
        {u"Secret", false}, {u"", false},       {u"secreto ", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PasswordMatches(stored, QString::fromUtf16(c.typed)), c.matches)
            << QString::fromUtf16(c.typed).toStdString();
    // The old reversible form, or anything else that is not our hash, opens nothing.
    EXPECT_FALSE(PasswordMatches(u"26C5C4C3"_s, u"abc"_s));
}

// A hash's parameters say what each log-in costs: a file asking more than our own hashes do is
// damaged, found from the text before anything is hashed.
TEST(Users, HashesAskingMoreThanOursAreADamagedFile)
{
    testsupport::TempWorkFolder folder;
    const QString ours = HashPassword(u"Secreto"_s);
    const QString params = u"$m=65536,t=2,p=1$"_s;
    // Pins the exact prefix HashPassword writes, so the text replacements below are sure to hit
    // it; if the hashing cost changes, this assertion fails before any case runs.
    ASSERT_TRUE(ours.startsWith(u"$argon2id$v=19"_s + params)) << ours.toStdString();
    // In argon2's encoded form m is memory in KiB, t the passes and p the lanes. Accepted:
    // anything up to m=65536, t=4, p=1, and argon2i at m=32768, t=4. Rejected: a larger value in
    // any field, a number too big for 32 bits, a negative value, the fields out of order, or the
    // argon2d variant.
    const struct
    {
        const char16_t *algorithm, *params;
        bool affordable;
    } cases[] = {
        {u"argon2id", u"$m=65536,t=2,p=1$", true}, // what HashPassword writes
        {u"argon2id", u"$m=65536,t=4,p=1$", true}, // the ceiling
        {u"argon2i", u"$m=32768,t=4,p=1$", true},  // argon2i's interactive cost
        {u"argon2id", u"$m=8,t=1,p=1$", true},
        {u"argon2id", u"$m=4194304,t=2,p=1$", false}, // 4 GiB
        {u"argon2id", u"$m=65537,t=2,p=1$", false},
        {u"argon2id", u"$m=65536,t=5,p=1$", false},
        {u"argon2id", u"$m=65536,t=4294967295,p=1$", false},
        {u"argon2id", u"$m=65536,t=2,p=4$", false},
        {u"argon2id", u"$m=99999999999,t=1,p=1$", false},
        {u"argon2id", u"$m=65536,t=-2,p=1$", false},
        {u"argon2id", u"$t=2,m=65536,p=1$", false},
        {u"argon2d", u"$m=65536,t=2,p=1$", false},
    };
    for (const auto &c : cases) {
        QString stored = ours;
        stored.replace(u"argon2id"_s, QString::fromUtf16(c.algorithm)).replace(params, QString::fromUtf16(c.params));
        SCOPED_TRACE(stored.toStdString());
        EXPECT_EQ(AffordableHash(stored), c.affordable);
        // The altered hash is put in Operador3's row and written out, so LoadUsers must report
        // damage naming that user, and PasswordMatches must refuse the hash even when given the
        // original password.
        UserTable users = DefaultUsers();
        users[3].storedPassword = stored;
        ASSERT_TRUE(WriteUsers(UsersPath(), users, nullptr));
        const UsersFile file = LoadUsers(UsersPath());
        EXPECT_EQ(file.damage.isEmpty(), c.affordable) << file.damage.toStdString();
        if (!c.affordable) {
            EXPECT_TRUE(file.damage.contains(u"Operador3"_s)) << file.damage.toStdString();
            EXPECT_FALSE(PasswordMatches(stored, u"Secreto"_s));
        }
    }
    EXPECT_TRUE(PasswordMatches(ours, u"Secreto"_s));
}

TEST(Users, FileNeverHoldsThePasswordAndIsPrivate)
{
    testsupport::TempWorkFolder folder;
    UserTable users = DefaultUsers();
    SetPassword(users, 0, u"Clave1"_s);
    QString error;
    ASSERT_TRUE(WriteUsers(UsersPath(), users, &error)) << error.toStdString();
    const QByteArray bytes = readBytes(UsersPath());
    // The plain password must not appear in any letter case; mode 0600 gives read and write to the
    // file's owner only.
    EXPECT_FALSE(bytes.toLower().contains("clave1"));
    EXPECT_EQ(fileMode(UsersPath()), 0600);
    IniFile ini;
    ini.load(UsersPath());
    // Every user has a name and a pass key, and operators also have a level key; the supervisor
    // gets no levelsup key, because its level is fixed at 0 no matter what the file says.
    const QStringList keys = {u"namesup"_s,  u"passsup"_s, u"nameop1"_s, u"passop1"_s,
                              u"levelop1"_s, u"nameop6"_s, u"passop6"_s, u"levelop6"_s};
    for (const QString &key : keys)
        EXPECT_TRUE(ini.contains(u"Users"_s, key)) << key.toStdString();
    EXPECT_FALSE(ini.contains(u"Users"_s, u"levelsup"_s));
    EXPECT_EQ(ReadUsers(UsersPath())[0].storedPassword, users[0].storedPassword);
}

TEST(Users, LogInIgnoresLetterCaseAndTakesTheUsersOwnLevel)
{
    UserTable users = DefaultUsers();
    // Levels that differ from the defaults show that LogIn returns the row's own level; once any
    // password is set, PasswordRequired turns true.
    SetPassword(users, 0, u"JefeGrande"_s);
    SetPassword(users, 3, u"TRES3"_s);
    users[1].level = 0;
    users[2].level = 2;
    users[3].level = 1;
    ASSERT_TRUE(PasswordRequired(users));

    const auto op3 = LogIn(users, 3, u"tres3"_s);
    ASSERT_TRUE(op3);
    EXPECT_EQ(op3->index, 3);
    EXPECT_EQ(op3->level, 1);
    EXPECT_EQ(op3->name, u"Operador3");

    const auto sup = LogIn(users, 0, u"JEFEGRANDE"_s);
    ASSERT_TRUE(sup);
    EXPECT_EQ(sup->level, 0);

    // A truncated password, the supervisor given Operador3's password, index 7 past the last row,
    // and index -1 each fail.
    EXPECT_FALSE(LogIn(users, 3, u"tres"_s));
    EXPECT_FALSE(LogIn(users, 0, u"tres3"_s)) << "another user's password";
    EXPECT_FALSE(LogIn(users, 7, u"tres3"_s));
    EXPECT_FALSE(LogIn(users, -1, u""_s));
    // An operator without a password only gets in with an empty box, which the dialog refuses.
    EXPECT_TRUE(LogIn(users, 4, QString()));
    EXPECT_FALSE(PasswordAcceptable(4, QString()));
}

TEST(Users, PasswordButtonRule)
{
    // The supervisor (index 0) may accept any length, even an empty box, while operators need at
    // least three characters, so "ab" is refused and "abc" accepted.
    const struct
    {
        int index;
        const char *typed;
        bool acceptable;
    } cases[] = {
        {0, "", true}, {0, "ab", true}, {1, "", false}, {1, "ab", false}, {1, "abc", true}, {6, "abcd", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PasswordAcceptable(c.index, QString::fromLatin1(c.typed)), c.acceptable) << c.index << " " << c.typed;
}

TEST(Users, NewPasswordCheck)
{
    // Two empty boxes are reported as BothEmpty, apart from Ok; otherwise the entries must match
    // ignoring letter case, and a single empty side is a Mismatch.
    const struct
    {
        const char *password, *confirmation;
        NewPasswordCheck expected;
    } cases[] = {
        {"", "", NewPasswordCheck::BothEmpty},      {"abc", "ABC", NewPasswordCheck::Ok},
        {"abc", "abd", NewPasswordCheck::Mismatch}, {"abc", "", NewPasswordCheck::Mismatch},
        {"", "abc", NewPasswordCheck::Mismatch},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckNewPassword(QString::fromLatin1(c.password), QString::fromLatin1(c.confirmation)), c.expected)
            << c.password << "/" << c.confirmation;
}

// Rewriting the table must leave the other users' salted hashes exactly as they were; rehashing
// them would change their lines even for the same password.
TEST(Users, SettingOnePasswordChangesOnlyItsLine)
{
    testsupport::TempWorkFolder folder;
    UserTable users = DefaultUsers();
    SetPassword(users, 0, u"sup"_s);
    SetPassword(users, 1, u"uno1"_s);
    SetPassword(users, 3, u"tres"_s);
    QString error;
    ASSERT_TRUE(WriteUsers(UsersPath(), users, &error));
    const QStringList before = linesOf(UsersPath());

    // Reading back keeps each stored hash, so only the row given to SetPassword has a new value.
    UserTable again = ReadUsers(UsersPath());
    SetPassword(again, 2, u"Dos22"_s);
    ASSERT_TRUE(WriteUsers(UsersPath(), again, &error));
    const QStringList after = linesOf(UsersPath());

    ASSERT_EQ(before.size(), after.size());
    // Lines are compared in order: only the passop2 line may differ, which also proves that
    // WriteUsers keeps the key order stable.
    for (int i = 0; i < before.size(); ++i) {
        if (before[i].startsWith(u"passop2="))
            EXPECT_NE(before[i], after[i]);
        else
            EXPECT_EQ(before[i], after[i]);
    }
    EXPECT_TRUE(LogIn(ReadUsers(UsersPath()), 2, u"dos22"_s));
}

TEST(Users, ClearingTheSupervisorPasswordSkipsTheLogIn)
{
    testsupport::TempWorkFolder folder;
    UserTable users = DefaultUsers();
    SetPassword(users, 0, u"sup"_s);
    QString error;
    ASSERT_TRUE(WriteUsers(UsersPath(), users, &error));
    ASSERT_TRUE(PasswordRequired(ReadUsers(UsersPath())));

    // An empty password clears the stored hash, so with no password left PasswordRequired turns
    // false and the log-in is skipped again.
    SetPassword(users, 0, QString());
    ASSERT_TRUE(WriteUsers(UsersPath(), users, &error));
    EXPECT_FALSE(PasswordRequired(ReadUsers(UsersPath())));
}

TEST(Users, EditUsersStoresNamesAndLevels)
{
    UserTable users = DefaultUsers();
    SetPassword(users, 1, u"uno1"_s);
    const QString password = users[1].storedPassword;
    // Seven names but six levels: the supervisor's level stays 0, and operator i takes entry i-1,
    // clamped into 0..4, so {0,1,2,3,9,-2} gives operators 0,1,2,3,4,4. The empty name for row 2
    // is stored as given, and the stored password is not touched.
    EditUsers(users, {u"Jefe"_s, u"Ana"_s, u""_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s}, {0, 1, 2, 3, 9, -2});
    EXPECT_EQ(users[0].name, u"Jefe");
    EXPECT_EQ(users[1].name, u"Ana");
    EXPECT_EQ(users[0].level, 0);
    const int levels[] = {0, 0, 1, 2, 3, 4, 4};
    for (int i = 0; i < UserCount; ++i)
        EXPECT_EQ(users[i].level, levels[i]) << i;
    EXPECT_EQ(users[1].storedPassword, password);

    // FillDefaultNames gives any blank name its default back, here Operador2.
    FillDefaultNames(users);
    EXPECT_EQ(users[2].name, u"Operador2");
}

/*
 * Tests backing up, verifying, daily copying and restoring the open company by driving the real
 * functions through a ScriptedPrompter, whose queued answers reply to the dialogs and whose
 * recorded errors, notices and questions are then checked. Free helpers read or build ZIP archives
 * with libzip, or write one byte by byte, so restores can be fed foreign or hostile input. The
 * Backup fixture gives each test a fresh work folder with Datos, Respaldos and Recuperada
 * subfolders and a connected copy of the demo template named Acme.nb3. Many tests snapshot the
 * work folder before a refused operation and compare it afterwards, so a refusal must leave every
 * file as it was.
 */
#include "base/appstate.h"
#include "base/permissions.h"
#include "base/users.h"
#include "company/companybackup.h"
#include "company/companycheck.h"
#include "company/dailycopy.h"
#include "db/statement.h"
#include "testsupport/filehelpers.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// The member names of an archive, read with libzip.
QStringList archiveMembers(const QString &path)
{
    // The error code libzip fills in is not inspected; an archive it cannot open yields one
    // placeholder name, so a comparison with the expected member list fails visibly.
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return {u"<unreadable>"_s};
    QStringList names;
    // Members come back in archive index order, which for archives written by makeArchive is the
    // order they were added.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
    // The archive was opened read-only, so it is discarded and nothing is written back.
    zip_discard(archive);
    return names;
}

// An archive with the given members and contents, as a hostile or foreign tool could make it.
void makeArchive(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &members)
{
    int code = 0;
    // ZIP_TRUNCATE makes any file already at the path start empty, so a test can reuse one archive
    // path case after case.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // These fatal assertions return only from this helper, not from the calling test, which then
    // goes on with whatever file was left.
    ASSERT_NE(archive, nullptr);
    for (const auto &[name, bytes] : members) {
        // libzip keeps the buffer until zip_close: the copies live in a static list.
        static QList<QByteArray> keep;
        keep.append(bytes);
        // With freep 0, libzip does not take ownership of the bytes; they must stay valid until
        // zip_close below reads them.
        zip_source_t *source = zip_source_buffer(archive, keep.last().constData(), zip_uint64_t(bytes.size()), 0);
        // The member name is passed as given, so names with "..", a leading slash or backslashes
        // reach the archive for the restore to judge.
        ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8), 0) << name.constData();
    }
    // Only zip_close actually writes the archive and reads the kept member buffers.
    ASSERT_EQ(zip_close(archive), 0);
}

// A company database as the program writes it (the template's bytes).
QByteArray companyBytes()
{
    // The template's bytes serve both as a valid member and as the reference that restored files
    // are compared with.
    return readBytes(QDir(testsupport::programDir()).filePath(u"nubo0.fdb"_s));
}

// A ZIP archive of one deflated member that declares `declared` bytes once expanded (ZIP64
// sizes), as a hostile tool writes it; libzip itself would write the true size.
QByteArray zipClaiming(const QByteArray &name, const QByteArray &data, quint64 declared)
{
    // qCompress output starts with a 4-byte big-endian length and then a zlib stream; cutting its
    // 2-byte header and 4-byte Adler-32 trailer leaves the raw deflate data that ZIP method 8
    // stores.
    const QByteArray zlib = qCompress(data, 9);
    const QByteArray deflated = zlib.mid(4 + 2, zlib.size() - 4 - 2 - 4); // no length, zlib header, adler
    QByteArray out;
    // Fields are appended little-endian as the ZIP format needs: u16(0x1234) appends 0x34 then
    // 0x12, and u32 and u64 write their low half first.
    auto u16 = [&](quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) {
        u16(quint16(v));
        u16(quint16(v >> 16));
    };
    auto u64 = [&](quint64 v) {
        u32(quint32(v));
        u32(quint32(v >> 32));
    };
    // The ZIP64 extra field: header ID 1 and a 16-byte body holding the uncompressed size, which
    // is the false `declared` value, then the compressed size, which is the true length of the
    // deflated bytes.
    auto sizes64 = [&] {
        u16(0x0001);
        u16(16);
        u64(declared);
        u64(quint64(deflated.size()));
    };
    const quint32 crc = 0;
    // Local file header: signature, version needed 45, no flags, method 8 (deflate), then the time
    // and date fields.
    u32(0x04034b50);
    u16(45);
    u16(0);
    u16(8);
    u16(0);
    u16(0x5821);
    u32(crc);
    // Both 32-bit sizes are 0xFFFFFFFF, so a reader must take them from the ZIP64 extra field,
    // whose 20 bytes (4 of header plus 16 of body) are the extra length written two fields later.
    u32(0xFFFFFFFF);
    u32(0xFFFFFFFF);
    u16(quint16(name.size()));
    u16(20);
    out.append(name);
    sizes64();
    out.append(deflated);
    // The central directory starts right after the only member's data; this offset goes into the
    // end record below.
    const quint32 directory = quint32(out.size());
    // Central directory entry repeating the local header's fields, then zero comment length, disk
    // number and attributes, and a local-header offset of zero because the member starts the file.
    u32(0x02014b50);
    u16(45);
    u16(45);
    u16(0);
    u16(8);
    u16(0);
    u16(0x5821);
    u32(crc);
    u32(0xFFFFFFFF);
    u32(0xFFFFFFFF);
    u16(quint16(name.size()));
    u16(20);
    u16(0);
    u16(0);
    u16(0);
    u32(0);
    u32(0);
    out.append(name);
    sizes64();
    // Length of the central directory alone, from its signature to the end of its ZIP64 extra
    // field.
    const quint32 directorySize = quint32(out.size()) - directory;
    // End of central directory record: both disk numbers zero, one entry on this disk and in
    // total, the directory's size and offset, and an empty comment.
    u32(0x06054b50);
    u16(0);
    u16(0);
    u16(1);
    u16(1);
    u32(directorySize);
    u32(directory);
    u16(0);
    return out;
}

// The fixture copies this template as the open company; the damaged-page case damages a copy of
// these bytes.
QByteArray demoBytes()
{
    return readBytes(QDir(testsupport::programDir()).filePath(u"demo0.fdb"_s));
}

// Opens its own connection to the given file and returns the empresa name, or an empty string when
// that table has no row; tests use it to show a restored or replaced file carries the backed-up
// data.
QString companyName(const QString &database)
{
    db::Company company({database});
    auto tr = company.operation();
    db::Statement s = tr.query(u"select nombre from empresa"_s);
    return s.next() ? s.text(0) : QString();
}

class Backup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data folder, a destination for archives, and a folder to restore into that starts
        // empty so tests can check nothing was written there.
        QDir(m_work.path()).mkpath(u"Datos"_s);
        QDir(m_work.path()).mkpath(u"Respaldos"_s);
        QDir(m_work.path()).mkpath(u"Recuperada"_s);
        m_state.DataDir = m_work.file(u"Datos"_s);
        // Because the open company is named Acme.nb3, every backup made by this fixture holds a
        // member of that name.
        m_state.DatabaseName() = testsupport::copyTemplate(m_state.DataDir, u"demo0.fdb"_s, u"Acme.nb3"_s);
        m_state.CompanyFile() = m_state.DatabaseName();
        m_state.connectCompany();
        auto tr = m_state.company.operation();
        // A name with a non-ASCII letter, committed before each test, shows whether text survives
        // a backup and restore when read back with companyName.
        tr.exec(u"update empresa set nombre = ?"_s, {u"Acme Año S.A."_s});
        tr.commit();
    }
    QString backupTo(const QString &folder)
    {
        // backupTo(QString()) answers the folder dialog with no folder, which
        // CancellingTheFolderDoesNothing treats as a cancel.
        m_prompter.answerFolder(folder);
        // The fixed date makes the archive name predictable: 5 March 2024 gives
        // Acme05-03-2024.zip.
        return BackupCurrentCompany(m_state, m_prompter, QDate(2024, 3, 5));
    }
    // Restores the archive into the folder with the dialogs answered; `replace` answers the
    // question about an existing file.
    bool restore(const QString &archive, const QString &folder, std::optional<bool> replace = {})
    {
        // Answers are queued in the order the restore asks: the archive to open, the folder, then
        // the reply to the replace question only when `replace` is set.
        m_prompter.answerOpenFile(archive).answerFolder(folder);
        if (replace)
            *replace ? m_prompter.answerYes() : m_prompter.answerNo();
        const bool restored = RestoreCompanyBackup(m_state, m_prompter);
        // Every queued answer must have been used, so a restore that stops before a dialog it was
        // expected to show fails here.
        EXPECT_EQ(m_prompter.pendingAnswers(), 0);
        return restored;
    }
    // Every file under the work folder with a digest of its bytes.
    QStringList fileSystem() const
    {
        QStringList state;
        for (const QString &file : allFiles()) {
            const QString path = m_work.file(file);
            // An MD5 of each file's bytes makes a changed file, as well as an added or removed
            // one, show up when two snapshots are compared.
            state << file + u' '
                    + QString::fromLatin1(QCryptographicHash::hash(readBytes(path), QCryptographicHash::Md5).toHex());
        }
        return state;
    }
    // Every file under the work folder, relative to it.
    QStringList allFiles() const
    {
        QStringList files;
        const QDir root(m_work.path());
        // The walk includes hidden entries; QFileInfo::isDir follows links, so a link to a folder
        // is walked into like a folder.
        std::function<void(const QString &)> walk = [&](const QString &folder) {
            for (const QFileInfo &f :
                 QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                if (f.isDir())
                    walk(f.filePath());
                else
                    files.append(root.relativeFilePath(f.filePath()));
            }
        };
        walk(m_work.path());
        // Sorting makes snapshots comparable whatever order the file system lists entries in.
        files.sort();
        return files;
    }

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    ScriptedPrompter m_prompter;
};

TEST(BackupName, DayMonthYearAfterTheFileName)
{
    // The name is the file's base name without its extension, then day-month-year with dashes,
    // then .zip; the second case shows an uppercase extension is dropped as well while spaces and
    // accents are kept.
    EXPECT_EQ(BackupArchiveName(u"/home/ana/Datos/acme.nb3"_s, QDate(2024, 3, 5)), u"acme05-03-2024.zip"_s);
    EXPECT_EQ(BackupArchiveName(u"/x/Casa Pérez.NB3"_s, QDate(2024, 12, 31)), u"Casa Pérez31-12-2024.zip"_s);
}

TEST(BackupMembers, SafeNames)
{
    // "..acme.nb3" is accepted because only a whole ".." component is refused; both slash kinds
    // separate components, and absolute paths, drive-letter forms, the empty name and ".." itself
    // are refused.
    const struct
    {
        const char *name;
        bool safe;
    } cases[] = {
        {"acme.nb3", true},       {"datos/acme.nb3", true}, {"..acme.nb3", true},  {"../x.nb3", false},
        {"a/../../x.nb3", false}, {"..\\x.nb3", false},     {"/etc/x.nb3", false}, {"\\x.nb3", false},
        {"C:\\x.nb3", false},     {"C:x.nb3", false},       {"", false},           {"..", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSafeMemberName(QString::fromLatin1(c.name)), c.safe) << c.name;
}

TEST_F(Backup, TheArchiveHoldsTheCompanyFileAlone)
{
    const QString archive = backupTo(m_work.file(u"Respaldos"_s));
    // The archive lands in the chosen folder under the name BackupArchiveName gives.
    EXPECT_EQ(archive, m_work.file(u"Respaldos/Acme05-03-2024.zip"_s));
    EXPECT_EQ(archiveMembers(archive), QStringList{u"Acme.nb3"_s});
    EXPECT_EQ(m_prompter.notices(), QStringList{u"Se ha creado el archivo de respaldo:\n"_s + archive});

    // The same day again replaces the archive.
    ASSERT_TRUE(writeBytes(archive, "viejo"));
    EXPECT_EQ(backupTo(m_work.file(u"Respaldos"_s)), archive);
    EXPECT_EQ(archiveMembers(archive), QStringList{u"Acme.nb3"_s});
}

TEST_F(Backup, TheProgramsConnectionsAreClosedWhileTheFileIsRead)
{
    QStringList events;
    // A second connection held by the test plays another part of the program; its holder callbacks
    // close it and connect it again.
    db::Connection kept = m_state.company.connect();
    m_state.company.addConnectionHolder(
        [&] {
            events << u"close"_s;
            kept.close();
        },
        [&] {
            events << u"reopen"_s;
            kept = m_state.company.connect();
        });
    m_prompter.answerFolder(m_work.file(u"Respaldos"_s));
    const QString archive = BackupCurrentCompany(m_state, m_prompter, QDate(2024, 3, 5));
    EXPECT_FALSE(archive.isEmpty());
    // The close callback runs once before the file is read and the reopen callback once after, in
    // that order, and the connection is usable again afterwards.
    EXPECT_EQ(events, (QStringList{u"close"_s, u"reopen"_s}));
    EXPECT_TRUE(kept.isOpen());
}

TEST_F(Backup, AServerCompanyIsRefused)
{
    // A database name with a host prefix marks a company on a server, which has no local file to
    // archive.
    m_state.DatabaseName() = u"localhost:/var/lib/firebird/acme.nb3"_s;
    EXPECT_TRUE(BackupCurrentCompany(m_state, m_prompter, QDate(2024, 3, 5)).isEmpty());
    ASSERT_EQ(m_prompter.errors().size(), 1);
    EXPECT_TRUE(m_prompter.errors()[0].contains(u"servidor"_s));
    // The refusal leaves the archive folder empty.
    EXPECT_TRUE(QDir(m_work.file(u"Respaldos"_s)).isEmpty());
}

TEST_F(Backup, CancellingTheFolderDoesNothing)
{
    EXPECT_TRUE(backupTo(QString()).isEmpty());
    // Only the folder dialog was shown and no notice of a created archive followed.
    EXPECT_TRUE(m_prompter.shown().size() == 1 && m_prompter.notices().isEmpty());
}

TEST_F(Backup, RestoredIntoAnotherFolderTheCompanyOpensWithTheSameData)
{
    const QString archive = backupTo(m_work.file(u"Respaldos"_s));
    // No replace answer is queued because Recuperada is empty, so no question may be asked.
    EXPECT_TRUE(restore(archive, m_work.file(u"Recuperada"_s)));
    EXPECT_EQ(m_prompter.notices().last(), u"Respaldo recuperado."_s);
    const QString restored = m_work.file(u"Recuperada/Acme.nb3"_s);
    // The same pages: the engine's check of the restored file only counts its attachments in the header.
    EXPECT_EQ(readBytes(restored).mid(16384), readBytes(m_state.DatabaseName()).mid(16384));
    // The restored file opens as a company and carries the name set in SetUp.
    EXPECT_EQ(companyName(restored), u"Acme Año S.A."_s);
}

TEST_F(Backup, RestoringOverTheOpenCompanyIsRefused)
{
    const QString archive = backupTo(m_work.file(u"Respaldos"_s));
    {
        auto tr = m_state.company.operation();
        // Changing the open company after the backup lets the last check tell whether the restore
        // overwrote it.
        tr.exec(u"update empresa set nombre = 'Después del respaldo'"_s);
        tr.commit();
    }
    EXPECT_FALSE(restore(archive, m_state.DataDir));
    ASSERT_EQ(m_prompter.errors().size(), 1);
    EXPECT_TRUE(m_prompter.errors()[0].contains(u"empresa abierta"_s)) << m_prompter.errors()[0].toStdString();
    // The refusal comes before any replace question.
    EXPECT_TRUE(m_prompter.questions().isEmpty());
    EXPECT_EQ(companyName(m_state.DatabaseName()), u"Después del respaldo"_s);

    // Also through another name for the same folder.
    const QString link = m_work.file(u"enlace"_s);
    // A link to the data folder leads to the same files, so the restore must refuse it too and
    // show a second error.
    ASSERT_TRUE(QFile::link(m_state.DataDir, link));
    EXPECT_FALSE(restore(archive, link));
    EXPECT_EQ(m_prompter.errors().size(), 2);
}

TEST_F(Backup, ReplacingAnotherFileAsksFirst)
{
    const QString archive = backupTo(m_work.file(u"Respaldos"_s));
    const QString other = m_work.file(u"Recuperada/Acme.nb3"_s);
    // A file of the member's name that is no database plays another company already in the folder.
    ASSERT_TRUE(writeBytes(other, "otra empresa"));

    // Answering no reports failure and leaves the file byte for byte.
    EXPECT_FALSE(restore(archive, m_work.file(u"Recuperada"_s), false));
    EXPECT_EQ(m_prompter.questions().size(), 1);
    EXPECT_TRUE(m_prompter.questions()[0].startsWith(u"Ya existe el archivo "_s + other));
    EXPECT_EQ(readBytes(other), QByteArray("otra empresa"));

    // Answering yes replaces the file with the archive's company.
    EXPECT_TRUE(restore(archive, m_work.file(u"Recuperada"_s), true));
    EXPECT_EQ(companyName(other), u"Acme Año S.A."_s);
}

TEST_F(Backup, ALinkInTheFolderIsReplacedNotWrittenThrough)
{
    const QString archive = backupTo(m_work.file(u"Respaldos"_s));
    const QString outside = m_work.file(u"fuera.nb3"_s);
    ASSERT_TRUE(writeBytes(outside, "fuera"));
    // The member's target path is a symbolic link to a file outside the folder.
    ASSERT_TRUE(QFile::link(outside, m_work.file(u"Recuperada/Acme.nb3"_s)));
    EXPECT_TRUE(restore(archive, m_work.file(u"Recuperada"_s), true));
    // The link's target keeps its bytes, and the path now holds a regular file instead of the
    // link.
    EXPECT_EQ(readBytes(outside), QByteArray("fuera"));
    EXPECT_FALSE(QFileInfo(m_work.file(u"Recuperada/Acme.nb3"_s)).isSymLink());
}

TEST_F(Backup, MembersThatClimbOutOfTheFolderWriteNothing)
{
    const QStringList before = allFiles();
    // Each name climbs out with "..", is absolute, or uses a backslash as separator.
    const QList<QByteArray> hostile = {"../x.nb3", "sub/../../y.nb3", "/tmp/z.nb3", "..\\w.nb3"};
    for (const QByteArray &name : hostile) {
        const QString archive = m_work.file(u"Respaldos/malo.zip"_s);
        // A safe member comes first, so the whole archive must be refused instead of the good
        // member being written and the bad one skipped.
        makeArchive(archive, {{"bueno.nb3", "bueno"}, {name, "malo"}});
        // The snapshot is taken once the archive exists, so only the restore's own writes count.
        const QStringList withArchive = allFiles();
        m_prompter.answerOpenFile(archive); // refused before a folder is asked for
        EXPECT_FALSE(RestoreCompanyBackup(m_state, m_prompter)) << name.constData();
        EXPECT_EQ(allFiles(), withArchive) << name.constData();
        // The error names the offending member.
        EXPECT_TRUE(m_prompter.errors().last().contains(QString::fromUtf8(name))) << name.constData();
        QFile::remove(archive);
    }
    EXPECT_EQ(allFiles(), before);
    // The absolute member must not have landed in /tmp with the archive's bytes.
    EXPECT_FALSE(QFile::exists(u"/tmp/z.nb3"_s) && readBytes(u"/tmp/z.nb3"_s) == "malo");
}

TEST_F(Backup, MembersInFoldersAreWrittenIntoTheChosenFolder)
{
    const QString archive = m_work.file(u"Respaldos/carpetas.zip"_s);
    // Members sit in folders and use mixed-case extensions, next to a text file.
    makeArchive(archive, {{"Datos/Sub/Uno.NB3", companyBytes()}, {"leame.txt", "texto"}, {"Dos.nb3", companyBytes()}});
    EXPECT_TRUE(restore(archive, m_work.file(u"Recuperada"_s)));
    // Only the database members are written, each under its last path component and flat in the
    // chosen folder; leame.txt is skipped, and entryList sorts by name.
    EXPECT_EQ(QDir(m_work.file(u"Recuperada"_s)).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"Dos.nb3"_s, u"Uno.NB3"_s}));
    EXPECT_EQ(readBytes(m_work.file(u"Recuperada/Uno.NB3"_s)).mid(16384), companyBytes().mid(16384));
    // Both members came from the same template, so both read back the same company name.
    EXPECT_EQ(companyName(m_work.file(u"Recuperada/Dos.nb3"_s)), companyName(m_work.file(u"Recuperada/Uno.NB3"_s)));
}

TEST(BackupMembers, DatabaseHeaders)
{
    const QByteArray company = companyBytes();
    ASSERT_GT(company.size(), 16384);
    QByteArray otherOds = company;
    // Each altered copy changes one header byte, the ones the "version 11" and "without the
    // Firebird mark" cases below must refuse.
    otherOds[18] = 11;
    QByteArray interbase = company;
    interbase[19] = 0;
    // `head` is a file's first bytes and `size` its whole length: 20 bytes of head are enough and
    // 19 are refused, a length 100 bytes short of the template is refused though its head is
    // sound, and plain text and an empty head are refused.
    const struct
    {
        const char *name;
        QByteArray head;
        qint64 size;
        bool database;
    } cases[] = {
        {"the template", company.left(1024), company.size(), true},
        {"its first 20 bytes", company.left(20), company.size(), true},
        {"cut inside a page", company.left(1024), company.size() - 100, false},
        {"shorter than the header", company.left(19), company.size(), false},
        {"version 11", otherOds.left(1024), company.size(), false},
        {"without the Firebird mark", interbase.left(1024), company.size(), false},
        {"text", QByteArray("hola").repeated(256), 16384, false},
        {"nothing", QByteArray(), 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsDatabaseHeader(c.head, c.size), c.database) << c.name;
}

// Damaged and hostile files: each is refused with its reason, and nothing on disk changes.
TEST_F(Backup, DamagedFilesAreRefusedAndChangeNothing)
{
    const QString recovered = m_work.file(u"Recuperada"_s);
    const QString archive = m_work.file(u"Respaldos/r.zip"_s);
    const QByteArray company = companyBytes();
    // The text of a valid user file with a supervisor password, written by WriteUsers and read
    // back so cases can cut or edit it; the file itself is removed.
    QString goodUsers;
    {
        UserTable users = DefaultUsers();
        SetPassword(users, 0, u"clave"_s);
        QString error;
        ASSERT_TRUE(WriteUsers(m_work.file(u"bueno.ini"_s), users, &error));
        goodUsers = QString::fromUtf8(readBytes(m_work.file(u"bueno.ini"_s)));
        QFile::remove(m_work.file(u"bueno.ini"_s));
    }
    // Users cases load the user file directly; Archive cases answer the open and folder dialogs;
    // ArchiveBeforeFolder cases answer only the open dialog, because the archive must be refused
    // before a folder is asked for.
    enum What { Users, Archive, ArchiveBeforeFolder };
    const struct
    {
        const char *name;
        What what;
        std::function<void()> make;
        const char16_t *shown;
    } cases[] = {
        {"users: random bytes", Users, [&] { writeBytes(UsersPath(), testsupport::randomBytes(4096, 1)); },
         u"no es un archivo de texto"},
        {"users: cut before the supervisor's password", Users,
         [&] { writeBytes(UsersPath(), goodUsers.left(goodUsers.indexOf(u"passsup")).toUtf8()); },
         u"falta la contraseña del Supervisor"},
        {"users: no [Users] section", Users, [&] { writeBytes(UsersPath(), "hola\r\n"); },
         u"falta la contraseña del Supervisor"},
        {"users: empty", Users, [&] { writeBytes(UsersPath(), ""); }, u"falta la contraseña del Supervisor"},
        {"users: a password that is no hash", Users,
         [&] {
             // The supervisor's password line keeps its key but holds plain text instead of a
             // hash.
             writeBytes(
                 UsersPath(),
                 QString(goodUsers).replace(QRegularExpression(u"passsup=.*\r"_s), u"passsup=clave\r"_s).toUtf8());
         },
         u"la contraseña de Supervisor no es válida"},
        {"users: cannot be read", Users, [&] { QDir().mkpath(UsersPath()); }, u"no se puede leer"},
        {"archive: size bomb", Archive,
         [&] {
             // The hand-made archive claims 2^50 bytes once expanded while holding one header page
             // and 1 MiB of zeros, so the restore must refuse it for lack of space.
             writeBytes(archive,
                        zipClaiming("Grande.nb3", company.left(16384) + QByteArray(1 << 20, 0), quint64(1) << 50));
         },
         u"No hay lugar suficiente"},
        {"archive: a header page followed by zeros", Archive,
         [&] {
             // A true member of one header page and 64 MiB of zeros: the header check passes and
             // the database check must fail.
             makeArchive(archive, {{"Grande.nb3", company.left(16384) + QByteArray(64 << 20, 0)}});
         },
         u"El archivo Grande.nb3 del respaldo está dañado"},
        {"archive: a member with a damaged page", Archive,
         [&] {
             // The first member is sound and the second is the demo database with a damaged page,
             // so the error must name Dos.nb3 and Uno.nb3 must not be written either.
             makeArchive(archive, {{"Uno.nb3", company}, {"Dos.nb3", testsupport::damagedDatabase(demoBytes())}});
         },
         u"El archivo Dos.nb3 del respaldo está dañado"},
        {"archive: a member that is no database", Archive,
         [&] {
             // 100 KiB of random bytes fail the header check.
             makeArchive(archive, {{"Uno.nb3", company}, {"Dos.nb3", testsupport::randomBytes(100 * 1024, 2)}});
         },
         u"El archivo Dos.nb3 del respaldo no es una base de datos de empresa"},
        {"archive: two members with the same final name", ArchiveBeforeFolder,
         [&] {
             // Both members end in Uno.nb3 once their folders are dropped, so both would be
             // written to one file.
             makeArchive(archive, {{"a/Uno.nb3", company}, {"b/Uno.nb3", company}});
         },
         u"mismo nombre de archivo (Uno.nb3)"},
        {"archive: truncated", ArchiveBeforeFolder,
         [&] {
             makeArchive(archive, {{"Uno.nb3", company}});
             // Cutting the archive in half removes its central directory, which libzip writes at
             // the end.
             writeBytes(archive, readBytes(archive).left(int(QFileInfo(archive).size() / 2)));
         },
         u"No se puede leer el respaldo"},
        {"archive: damaged data in the second member", Archive,
         [&] {
             makeArchive(archive, {{"Uno.nb3", company}, {"Dos.nb3", company}});
             QByteArray bytes = readBytes(archive);
             // 64 bytes three quarters of the way in are overwritten; both members hold the same
             // bytes and compress alike, so this lands in the second member's compressed data.
             bytes.replace(bytes.size() * 3 / 4, 64, QByteArray(64, '\x5a'));
             writeBytes(archive, bytes);
         },
         u"El respaldo está dañado (Dos.nb3)"},
    };
    for (const auto &c : cases) {
        c.make();
        // The snapshot is taken after the damaged file is made, so only changes by loading or
        // restoring count.
        const QStringList before = fileSystem();
        QString shown;
        if (c.what == Users) {
            // LoadUsers reports damage as text instead of failing, and each message must say the
            // program goes on with the lowest level's permissions.
            const UsersFile file = LoadUsers(UsersPath());
            shown = file.damage;
            EXPECT_TRUE(shown.contains(u"solo con los permisos del nivel más bajo"_s)) << c.name;
        } else {
            m_prompter.answerOpenFile(archive);
            if (c.what == Archive)
                m_prompter.answerFolder(recovered);
            EXPECT_FALSE(RestoreCompanyBackup(m_state, m_prompter)) << c.name;
            EXPECT_EQ(m_prompter.pendingAnswers(), 0) << c.name;
            // value() gives an empty string when no error was shown, so a missing error fails the
            // contains check below instead of reading out of range.
            shown = m_prompter.errors().value(m_prompter.errors().size() - 1);
        }
        EXPECT_TRUE(shown.contains(QString::fromUtf16(c.shown))) << c.name << ": " << shown.toStdString();
        EXPECT_EQ(fileSystem(), before) << c.name;
        // The destination folder must stay empty, hidden files included, whatever was refused.
        EXPECT_TRUE(QDir(recovered).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) << c.name;
        QFile::remove(archive);
        // The users path may be a folder (the unreadable case) or a file, so both are removed
        // before the next case.
        QDir(UsersPath()).removeRecursively();
        QFile::remove(UsersPath());
    }
    // No case reached a successful restore.
    EXPECT_FALSE(m_prompter.notices().contains(u"Respaldo recuperado."_s));

    // A user table that was never written is no damage: the first start goes on as the supervisor.
    EXPECT_TRUE(LoadUsers(UsersPath()).damage.isEmpty());
    EXPECT_EQ(RestrictedUser().level, 4);
}

TEST_F(Backup, AnArchiveWithoutCompaniesIsEmpty)
{
    const QString archive = m_work.file(u"Respaldos/vacio.zip"_s);
    // An archive whose only member is no company file counts as empty, and no folder is asked for.
    makeArchive(archive, {{"leame.txt", "texto"}});
    m_prompter.answerOpenFile(archive); // no folder is asked for
    EXPECT_FALSE(RestoreCompanyBackup(m_state, m_prompter));
    EXPECT_EQ(m_prompter.errors(), QStringList{u"Error - El respaldo está vacío."_s});

    // Bytes that are no ZIP at all are refused with a second error.
    ASSERT_TRUE(writeBytes(archive, "no es un zip"));
    m_prompter.answerOpenFile(archive);
    EXPECT_FALSE(RestoreCompanyBackup(m_state, m_prompter));
    EXPECT_EQ(m_prompter.errors().size(), 2);
}

TEST_F(Backup, RestoreIsRefusedFromLevelTwo)
{
    // No answers are queued: each level from 2 to 4 must get the unauthorised notice before any
    // dialog.
    for (int level : {2, 3, 4}) {
        m_state.CurrentUserLevel = level;
        EXPECT_FALSE(RestoreCompanyBackup(m_state, m_prompter));
        EXPECT_EQ(m_prompter.notices().last(), UnauthorizedMessage());
    }
    EXPECT_EQ(m_prompter.pendingAnswers(), 0);
}

// Another workstation's program with the company open: started as a process of its own.
class HoldingProcess
{
public:
    explicit HoldingProcess(const QString &company)
    {
        // Runs the nubo_otherprocess helper from the program folder with "hold" and the company
        // path.
        m_process.start(QDir(testsupport::programDir()).filePath(u"nubo_otherprocess"_s), {u"hold"_s, company});
        // Waits up to 30 s for the helper's first line; ready() is true only when that line is
        // "abierta", so a failed start leaves it false and the test stops at its ASSERT.
        m_process.waitForReadyRead(30000);
        m_ready = m_process.readLine().trimmed() == "abierta";
    }
    ~HoldingProcess() { release(); }
    bool ready() const { return m_ready; }
    qint64 pid() const { return m_process.processId(); }
    void release()
    {
        // Nothing is done once the helper has ended, so the destructor after an explicit release
        // does not wait again.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Closes the helper's standard input, then waits up to 30 s for it to exit; the test below
        // expects the company to be free afterwards.
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
    bool m_ready = false;
};

TEST_F(Backup, RestoringOverACompanyAnotherProcessHasOpenIsRefusedSayingWhich)
{
    const QString archive = backupTo(m_work.file(u"Respaldos"_s));
    // Another copy of the demo template sits at the restore target, and the helper holds it open.
    const QString other = testsupport::copyTemplate(m_work.file(u"Recuperada"_s), u"demo0.fdb"_s, u"Acme.nb3"_s);
    HoldingProcess holder(other);
    ASSERT_TRUE(holder.ready());
    const QStringList before = fileSystem();

    EXPECT_FALSE(restore(archive, m_work.file(u"Recuperada"_s))); // refused before "¿Desea reemplazarlo?"
    ASSERT_EQ(m_prompter.errors().size(), 1);
    // The error must name the holding program, its process id and the file, so the user can tell
    // which workstation or program to close.
    const QString shown = m_prompter.errors()[0];
    EXPECT_TRUE(shown.contains(u"la tiene abierta otro programa o puesto de trabajo"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"nubo_other"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u" (proceso "_s + QString::number(holder.pid()))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(other)) << shown.toStdString();
    EXPECT_TRUE(m_prompter.questions().isEmpty());
    EXPECT_EQ(fileSystem(), before);

    // Once the other program lets go, the restore asks and replaces it.
    holder.release();
    // With the helper gone, the replace question is answered yes and the file takes the archive's
    // company.
    EXPECT_TRUE(restore(archive, m_work.file(u"Recuperada"_s), true));
    EXPECT_EQ(companyName(other), u"Acme Año S.A."_s);
}

// The open company, damaged as a disk error leaves it: its connections are gone while it is written.
void damageFile(const QString &file)
{
    // The damaged version of the file's bytes is written back in place; the fatal assertion
    // returns only from this helper.
    ASSERT_TRUE(writeBytes(file, testsupport::damagedDatabase(readBytes(file))));
}

TEST_F(Backup, ADamagedCompanyIsFoundBeforeItsBackupAndNoArchiveIsMade)
{
    const QString folder = m_work.file(u"Respaldos"_s);
    // The first backup of the day makes a good archive, whose bytes are kept for the last check.
    const QString good = backupTo(folder);
    ASSERT_FALSE(good.isEmpty());
    const QByteArray goodArchive = readBytes(good);
    damageFile(m_state.DatabaseName());

    // The same date gives the same archive name, so the damaged company would replace the good
    // archive if the check did not come first.
    EXPECT_TRUE(backupTo(folder).isEmpty());
    ASSERT_EQ(m_prompter.errors().size(), 1);
    const QString shown = m_prompter.errors()[0];
    // The error names the damaged file, says no backup was made, points to Recuperar Respaldo...
    // and carries an "Error: " part.
    for (const QString &said : {u"La empresa "_s + m_state.DatabaseName() + u" está dañada"_s,
                                u"No se creó el respaldo"_s, u"Recuperar Respaldo..."_s, u"Error: "_s})
        EXPECT_TRUE(shown.contains(said)) << said.toStdString() << "\n" << shown.toStdString();
    EXPECT_EQ(readBytes(good), goodArchive); // the good archive of the day stays
}

TEST_F(Backup, VerifyingTheCompanySaysWhetherItIsDamaged)
{
    // A sound company gives one notice naming its file.
    EXPECT_TRUE(VerifyCurrentCompany(m_state, m_prompter));
    EXPECT_EQ(m_prompter.notices(),
              QStringList{u"La empresa "_s + m_state.DatabaseName() + u" fue verificada y no tiene errores."_s});
    damageFile(m_state.DatabaseName());
    EXPECT_FALSE(VerifyCurrentCompany(m_state, m_prompter));
    ASSERT_EQ(m_prompter.errors().size(), 1);
    EXPECT_TRUE(m_prompter.errors()[0].startsWith(u"La empresa "_s + m_state.DatabaseName() + u" está dañada"_s))
        << m_prompter.errors()[0].toStdString();
}

TEST_F(Backup, TheDailyCopyOfADamagedCompanySaysSoAndKeepsTheGoodCopy)
{
    db::Company &company = m_state.company;
    QString damage;
    // The copy for 9 May 2026 is taken from the sound company and reports no damage.
    const QString good = MakeDailyCopy(company, m_work.path(), QDate(2026, 5, 9), &damage);
    ASSERT_FALSE(good.isEmpty());
    EXPECT_TRUE(damage.isEmpty());
    const QByteArray goodCopy = readBytes(good);
    damageFile(m_state.DatabaseName());

    const QString copy = MakeDailyCopy(company, m_work.path(), QDate(2026, 6, 9), &damage);
    // A copy of the damaged company is written next to the earlier good copy, under its name plus
    // .dañada, and holds the damaged file's bytes while the good copy stays unchanged.
    EXPECT_EQ(copy, good + u".dañada"_s);
    EXPECT_EQ(readBytes(copy), readBytes(m_state.DatabaseName()));
    EXPECT_EQ(readBytes(good), goodCopy);
    EXPECT_TRUE(damage.startsWith(u"La empresa "_s + m_state.DatabaseName() + u" está dañada"_s))
        << damage.toStdString();
    // The message shows the damaged copy's path with native separators.
    EXPECT_TRUE(damage.contains(QDir::toNativeSeparators(copy))) << damage.toStdString();
}

} // namespace

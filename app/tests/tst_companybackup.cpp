/*
 * Tests backing up the open company into a zip archive and restoring archives into a chosen
 * folder. The Backup fixture copies a template database as Acme.nb3 into a temporary work folder
 * with Datos, Respaldos and Recuperada subfolders, connects it and renames the company, so a
 * restored file can be recognised by the name it holds. A ScriptedPrompter answers dialogs from a
 * queue in the order they are asked and records what was shown; archives no backup would produce
 * are built directly with libzip.
 */
#include "app/appstate.h"
#include "app/companybackup.h"
#include "app/permissions.h"
#include "testsupport/scriptedprompter.h"
#include "db/statement.h"
#include "filehelpers.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// The member names of an archive, read with libzip.
QStringList archiveMembers(const QString &path)
{
    int code = 0;
    // The path goes through QFile::encodeName so names with accents open; an unreadable archive
    // gives a marker name that no expected list contains.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return {u"<unreadable>"_s};
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
    zip_discard(archive);
    return names;
}

// An archive with the given members and contents, as a hostile or foreign tool could make it.
void makeArchive(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &members)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // A failing ASSERT here returns from this helper only; the calling test goes on.
    ASSERT_NE(archive, nullptr);
    for (const auto &[name, bytes] : members) {
        // libzip keeps the buffer until zip_close: the copies live in a static list.
        static QList<QByteArray> keep;
        keep.append(bytes);
        // The last argument 0 tells libzip not to free the buffer, which belongs to the static
        // list.
        zip_source_t *source = zip_source_buffer(archive, keep.last().constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8), 0) << name.constData();
    }
    // The members' bytes are read and written here, which is why the buffers must outlive the
    // loop.
    ASSERT_EQ(zip_close(archive), 0);
}

QString companyName(const QString &database)
{
    // A separate Company on the given file, so the name read is what that file holds, not the open
    // company.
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
        QDir(m_work.path()).mkpath(u"Datos"_s);
        QDir(m_work.path()).mkpath(u"Respaldos"_s);
        QDir(m_work.path()).mkpath(u"Recuperada"_s);
        m_state.DataDir = m_work.file(u"Datos"_s);
        // Named Acme.nb3 so the archive name and its member start with Acme.
        m_state.DatabaseName() = testsupport::copyTemplate(m_state.DataDir, u"demo0.fdb"_s, u"Acme.nb3"_s);
        m_state.CompanyFile() = m_state.DatabaseName();
        m_state.connectCompany();
        auto tr = m_state.company.operation();
        // A name with ñ checks that non-ASCII text survives backup and restore.
        tr.exec(u"update empresa set nombre = ?"_s, {u"Acme Año S.A."_s});
        tr.commit();
    }
    QString backupTo(const QString &folder)
    {
        m_prompter.answerFolder(folder);
        return BackupCurrentCompany(m_state, m_prompter, QDate(2024, 3, 5));
    }
    // Restores the archive into the folder with the dialogs answered; `replace` answers the
    // question about an existing file.
    bool restore(const QString &archive, const QString &folder, std::optional<bool> replace = {})
    {
        // Answers are queued in the order the dialogs come: archive, folder, then the replace
        // question when one is given.
        m_prompter.answerOpenFile(archive).answerFolder(folder);
        if (replace)
            *replace ? m_prompter.answerYes() : m_prompter.answerNo();
        const bool restored = RestoreCompanyBackup(m_state, m_prompter);
        // Every queued answer must have been used; a restore that stopped before a dialog leaves
        // one behind.
        EXPECT_EQ(m_prompter.pendingAnswers(), 0);
        return restored;
    }
    // Every file under the work folder, relative to it.
    QStringList allFiles() const
    {
        QStringList files;
        const QDir root(m_work.path());
        // A std::function so the lambda can call itself for subfolders; hidden files are listed
        // too.
        std::function<void(const QString &)> walk = [&](const QString &folder) {
            for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                if (f.isDir())
                    walk(f.filePath());
                else
                    files.append(root.relativeFilePath(f.filePath()));
            }
        };
        walk(m_work.path());
        files.sort();
        return files;
    }

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    ScriptedPrompter m_prompter;
};

TEST(BackupName, DayMonthYearAfterTheFileName)
{
    // The extension is dropped whatever its case, and spaces and accents stay.
    EXPECT_EQ(BackupArchiveName(u"/home/ana/Datos/acme.nb3"_s, QDate(2024, 3, 5)), u"acme05-03-2024.zip"_s);
    EXPECT_EQ(BackupArchiveName(u"/x/Casa Pérez.NB3"_s, QDate(2024, 12, 31)), u"Casa Pérez31-12-2024.zip"_s);
}

TEST(BackupMembers, SafeNames)
{
    // Names that only start with .. are allowed; parent steps with either slash, absolute paths,
    // drive letters, the empty name and .. alone are refused.
    const struct { const char *name; bool safe; } cases[] = {
        {"acme.nb3", true}, {"datos/acme.nb3", true}, {"..acme.nb3", true},
        {"../x.nb3", false}, {"a/../../x.nb3", false}, {"..\\x.nb3", false}, {"/etc/x.nb3", false},
        {"\\x.nb3", false}, {"C:\\x.nb3", false}, {"C:x.nb3", false}, {"", false}, {"..", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSafeMemberName(QString::fromLatin1(c.name)), c.safe) << c.name;
}

TEST_F(Backup, TheArchiveHoldsTheCompanyFileAlone)
{
    const QString archive = backupTo(m_work.file(u"Respaldos"_s));
    EXPECT_EQ(archive, m_work.file(u"Respaldos/Acme05-03-2024.zip"_s));
    EXPECT_EQ(archiveMembers(archive), QStringList{u"Acme.nb3"_s});
    EXPECT_EQ(m_prompter.notices(), QStringList{u"Se ha creado el archivo de respaldo:\n"_s + archive});

    // The same day again replaces the archive.
    ASSERT_TRUE(writeBytes(archive, "viejo"));
    // The archive name depends only on the company file and the date, so the same day writes over
    // the bytes left in it.
    EXPECT_EQ(backupTo(m_work.file(u"Respaldos"_s)), archive);
    EXPECT_EQ(archiveMembers(archive), QStringList{u"Acme.nb3"_s});
}

TEST_F(Backup, TheProgramsConnectionsAreClosedWhileTheFileIsRead)
{
    QStringList events;
    db::Connection kept = m_state.company.connect();
    // The first callback runs when connections must close and the second when they may reopen; the
    // test records their order.
    m_state.company.addConnectionHolder([&] { events << u"close"_s; kept.close(); },
                                        [&] { events << u"reopen"_s; kept = m_state.company.connect(); });
    m_prompter.answerFolder(m_work.file(u"Respaldos"_s));
    const QString archive = BackupCurrentCompany(m_state, m_prompter, QDate(2024, 3, 5));
    EXPECT_FALSE(archive.isEmpty());
    EXPECT_EQ(events, (QStringList{u"close"_s, u"reopen"_s}));
    EXPECT_TRUE(kept.isOpen());
}

TEST_F(Backup, AServerCompanyIsRefused)
{
    // A host-prefixed name, which the backup refuses with an error mentioning servidor before
    // writing anything.
    m_state.DatabaseName() = u"localhost:/var/lib/firebird/acme.nb3"_s;
    EXPECT_TRUE(BackupCurrentCompany(m_state, m_prompter, QDate(2024, 3, 5)).isEmpty());
    ASSERT_EQ(m_prompter.errors().size(), 1);
    EXPECT_TRUE(m_prompter.errors()[0].contains(u"servidor"_s));
    EXPECT_TRUE(QDir(m_work.file(u"Respaldos"_s)).isEmpty());
}

TEST_F(Backup, CancellingTheFolderDoesNothing)
{
    // An empty folder answer means cancelled: only one prompt was shown and no notice followed.
    EXPECT_TRUE(backupTo(QString()).isEmpty());
    EXPECT_TRUE(m_prompter.shown().size() == 1 && m_prompter.notices().isEmpty());
}

TEST_F(Backup, RestoredIntoAnotherFolderTheCompanyOpensWithTheSameData)
{
    const QString archive = backupTo(m_work.file(u"Respaldos"_s));
    EXPECT_TRUE(restore(archive, m_work.file(u"Recuperada"_s)));
    EXPECT_EQ(m_prompter.notices().last(), u"Respaldo recuperado."_s);
    const QString restored = m_work.file(u"Recuperada/Acme.nb3"_s);
    // Byte for byte the same as the company file, and it opens with the name set in SetUp.
    EXPECT_EQ(readBytes(restored), readBytes(m_state.DatabaseName()));
    EXPECT_EQ(companyName(restored), u"Acme Año S.A."_s);
}

TEST_F(Backup, RestoringOverTheOpenCompanyIsRefused)
{
    const QString archive = backupTo(m_work.file(u"Respaldos"_s));
    {
        auto tr = m_state.company.operation();
        // Changed after the backup so that an overwrite would show in the name read at the end.
        tr.exec(u"update empresa set nombre = 'Después del respaldo'"_s);
        tr.commit();
    }
    EXPECT_FALSE(restore(archive, m_state.DataDir));
    ASSERT_EQ(m_prompter.errors().size(), 1);
    EXPECT_TRUE(m_prompter.errors()[0].contains(u"empresa abierta"_s)) << m_prompter.errors()[0].toStdString();
    EXPECT_TRUE(m_prompter.questions().isEmpty());
    EXPECT_EQ(companyName(m_state.DatabaseName()), u"Después del respaldo"_s);

    // Also through another name for the same folder.
    const QString link = m_work.file(u"enlace"_s);
    // A symbolic link to the data folder must be refused too, so the check compares the folder
    // itself rather than the typed path.
    ASSERT_TRUE(QFile::link(m_state.DataDir, link));
    EXPECT_FALSE(restore(archive, link));
    EXPECT_EQ(m_prompter.errors().size(), 2);
}

TEST_F(Backup, ReplacingAnotherFileAsksFirst)
{
    const QString archive = backupTo(m_work.file(u"Respaldos"_s));
    const QString other = m_work.file(u"Recuperada/Acme.nb3"_s);
    ASSERT_TRUE(writeBytes(other, "otra empresa"));

    // Answering No keeps the other file untouched and makes restore return false.
    EXPECT_FALSE(restore(archive, m_work.file(u"Recuperada"_s), false));
    EXPECT_EQ(m_prompter.questions().size(), 1);
    EXPECT_TRUE(m_prompter.questions()[0].startsWith(u"Ya existe el archivo "_s + other));
    EXPECT_EQ(readBytes(other), QByteArray("otra empresa"));

    EXPECT_TRUE(restore(archive, m_work.file(u"Recuperada"_s), true));
    EXPECT_EQ(companyName(other), u"Acme Año S.A."_s);
}

TEST_F(Backup, ALinkInTheFolderIsReplacedNotWrittenThrough)
{
    const QString archive = backupTo(m_work.file(u"Respaldos"_s));
    const QString outside = m_work.file(u"fuera.nb3"_s);
    ASSERT_TRUE(writeBytes(outside, "fuera"));
    // The existing Acme.nb3 is a link to a file outside the folder.
    ASSERT_TRUE(QFile::link(outside, m_work.file(u"Recuperada/Acme.nb3"_s)));
    EXPECT_TRUE(restore(archive, m_work.file(u"Recuperada"_s), true));
    // The outside file keeps its bytes and the link is gone, replaced by a plain file.
    EXPECT_EQ(readBytes(outside), QByteArray("fuera"));
    EXPECT_FALSE(QFileInfo(m_work.file(u"Recuperada/Acme.nb3"_s)).isSymLink());
}

TEST_F(Backup, MembersThatClimbOutOfTheFolderWriteNothing)
{
    const QStringList before = allFiles();
    const QList<QByteArray> hostile = {"../x.nb3", "sub/../../y.nb3", "/tmp/z.nb3", "..\\w.nb3"};
    for (const QByteArray &name : hostile) {
        // Each hostile name gets a fresh archive at the same path, next to a harmless member.
        const QString archive = m_work.file(u"Respaldos/malo.zip"_s);
        makeArchive(archive, {{"bueno.nb3", "bueno"}, {name, "malo"}});
        // Taken after the archive exists, so any later difference is a file the restore wrote.
        const QStringList withArchive = allFiles();
        m_prompter.answerOpenFile(archive); // refused before a folder is asked for
        EXPECT_FALSE(RestoreCompanyBackup(m_state, m_prompter)) << name.constData();
        EXPECT_EQ(allFiles(), withArchive) << name.constData();
        EXPECT_TRUE(m_prompter.errors().last().contains(QString::fromUtf8(name))) << name.constData();
        QFile::remove(archive);
    }
    EXPECT_EQ(allFiles(), before);
    // The absolute member must not have reached /tmp either.
    EXPECT_FALSE(QFile::exists(u"/tmp/z.nb3"_s) && readBytes(u"/tmp/z.nb3"_s) == "malo");
}

TEST_F(Backup, MembersInFoldersAreWrittenIntoTheChosenFolder)
{
    const QString archive = m_work.file(u"Respaldos/carpetas.zip"_s);
    // Folders inside a member name are not recreated, and a member without the company extension
    // is not written.
    makeArchive(archive, {{"Datos/Sub/Uno.NB3", "uno"}, {"leame.txt", "texto"}});
    EXPECT_TRUE(restore(archive, m_work.file(u"Recuperada"_s)));
    // Only the company file lands, directly in the chosen folder, its upper-case extension
    // matching too.
    EXPECT_EQ(QDir(m_work.file(u"Recuperada"_s)).entryList(QDir::Files), QStringList{u"Uno.NB3"_s});
    EXPECT_EQ(readBytes(m_work.file(u"Recuperada/Uno.NB3"_s)), QByteArray("uno"));
}

TEST_F(Backup, AnArchiveWithoutCompaniesIsEmpty)
{
    const QString archive = m_work.file(u"Respaldos/vacio.zip"_s);
    makeArchive(archive, {{"leame.txt", "texto"}});
    // Refused before the folder dialog, since nothing in it is a company file.
    m_prompter.answerOpenFile(archive); // no folder is asked for
    EXPECT_FALSE(RestoreCompanyBackup(m_state, m_prompter));
    EXPECT_EQ(m_prompter.errors(), QStringList{u"Error - El respaldo está vacío."_s});

    // A file that is not a zip at all is also refused, with one more error.
    ASSERT_TRUE(writeBytes(archive, "no es un zip"));
    m_prompter.answerOpenFile(archive);
    EXPECT_FALSE(RestoreCompanyBackup(m_state, m_prompter));
    EXPECT_EQ(m_prompter.errors().size(), 2);
}

TEST_F(Backup, RestoreIsRefusedFromLevelTwo)
{
    // Each level from 2 to 4 gets the unauthorized notice without any dialog being answered.
    for (int level : {2, 3, 4}) {
        m_state.CurrentUserLevel = level;
        EXPECT_FALSE(RestoreCompanyBackup(m_state, m_prompter));
        EXPECT_EQ(m_prompter.notices().last(), UnauthorizedMessage());
    }
    EXPECT_EQ(m_prompter.pendingAnswers(), 0);
}

} // namespace

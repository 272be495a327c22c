/*
 * Checks PrepareCompanySchema, which returns nullopt when a company may be opened and otherwise
 * the text of the refusal. Files of the current schema are checked without being changed, newer
 * ones and those of the previous program are refused, older ones are upgraded with a private copy
 * of the original kept in RESPALDOS under the work folder, and stale routines are rewritten. A
 * failed upgrade leaves the file as it was, a server company is upgraded only when allowed and
 * nobody else is connected, and the main window copes with both outcomes. The fixture keeps a work
 * folder apart from the companies folder, so companyFolder() lists exactly what is left beside the
 * file.
 */
#include "base/appstate.h"
#include "base/companypaths.h"
#include "base/settings.h"
#include "base/workfolder.h"
#include "company/companyschema.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "shell/tmenufrm.h"
#include "testsupport/filehelpers.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The folder's own change time moves whenever a file is made or removed in it.
qint64 folderChanged(const QString &folder)
{
    // The result of stat is ignored; if it fails the zeroed struct gives 0. Seconds and
    // nanoseconds are combined into one number, so equal values mean no entry was made or removed
    // in between.
    struct stat st
    { };
    ::stat(QFile::encodeName(folder).constData(), &st);
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

class CompanySchema : public ::testing::Test
{
protected:
    // A company file of the time before versions, with the demo book.
    QString oldCompany(const QString &folder, const QString &name = u"old.nb3"_s)
    {
        // The two scripts build a file that later checks read as schema version 1, holding the
        // demo book.
        const QString file = QDir(folder).filePath(name);
        testsupport::buildDatabase(file,
                                   {testsupport::testDataFile(u"schema_before_versions.sql"_s),
                                    testsupport::testDataFile(u"book_before_versions.sql"_s)});
        return file;
    }

    // Each helper opens its own connection and commits, so the change is on disk before prepare
    // runs.
    static void exec(const db::ConnectionParams &params, const QString &sql)
    {
        db::Transaction tr = db::OpenCompanyConnection(params);
        tr.exec(sql);
        tr.commit();
    }

    static db::SchemaVersion version(const db::ConnectionParams &params)
    {
        db::Transaction tr = db::OpenCompanyConnection(params);
        return db::ReadSchemaVersion(tr);
    }

    // The plan defaults to the program's own; a case can pass a changed plan to add a step that
    // fails.
    std::optional<QString> prepare(const QString &file, const db::SchemaPlan &plan = db::SchemaPlan::program())
    {
        SchemaCheckOptions options;
        options.workFolder = m_work.path();
        return PrepareCompanySchema({file}, options, plan);
    }

    QStringList companyFolder() const { return QDir(m_companies.path()).entryList(QDir::Files); }

    testsupport::TempWorkFolder m_work;
    QTemporaryDir m_companies;
};

TEST_F(CompanySchema, AFileOfThisSchemaOpensWithoutBeingTouched)
{
    // copyTemplate's default file name is company.nb3, the only entry expected afterwards.
    const QString file = testsupport::copyTemplate(m_companies.path());
    const QByteArray before = readBytes(file);
    // Opening fine leaves the bytes and the folder's contents unchanged and makes no RESPALDOS
    // folder.
    EXPECT_EQ(prepare(file), std::nullopt);
    EXPECT_EQ(readBytes(file), before) << "checked on a copy";
    EXPECT_EQ(companyFolder(), QStringList{u"company.nb3"_s});
    EXPECT_FALSE(QDir(m_work.path()).exists(u"RESPALDOS"_s));

    // Once the program has let go of it at this schema, the next open reads the file itself and
    // makes no copy.
    RememberCheckedCompany(file, m_work.path());
    // Taken after the file was remembered as checked, so a copy made by the next prepare would
    // move this value.
    const qint64 changed = folderChanged(m_companies.path());
    EXPECT_EQ(prepare(file), std::nullopt);
    EXPECT_EQ(folderChanged(m_companies.path()), changed) << "a copy was made in the company's folder";

    // A file changed since (another program, a restore) is checked on a copy again.
    exec({file}, u"update empresa set nombre = 'Otra'"_s);
    // After the change the next prepare makes and removes a copy beside the file again, which
    // moves the folder's time.
    EXPECT_EQ(prepare(file), std::nullopt);
    EXPECT_NE(folderChanged(m_companies.path()), changed);
}

// A file of a newer schema, or of the previous program, is refused and never opened itself.
TEST_F(CompanySchema, AFileThisProgramCannotOpenIsRefusedUntouched)
{
    // One file claims a version above the program's; the other is the old book with vmodo set to
    // 20, which is refused with the import message.
    const int program = db::SchemaPlan::program().version();
    const QString newer = testsupport::copyTemplate(m_companies.path(), u"nubo0.fdb"_s, u"newer.nb3"_s);
    exec({newer}, u"update esquema set version = %1"_s.arg(program + 1));
    const QString previous = oldCompany(m_companies.path(), u"previous.nb3"_s);
    exec({previous}, u"update empresa set vmodo = 20"_s);

    const struct
    {
        QString file;
        QStringList said;
    } cases[] = {
        {newer, {QString::number(program + 1), QString::number(program), u"Actualice NUBO3"_s, u"no fue modificado"_s}},
        {previous, {u"Importar de NUBO2"_s}},
    };
    for (const auto &c : cases) {
        const QByteArray before = readBytes(c.file);
        const std::optional<QString> refused = prepare(c.file);
        ASSERT_TRUE(refused.has_value()) << qPrintable(c.file);
        // Every message must name the file as well as the listed phrases; for the newer file that
        // includes both version numbers.
        for (const QString &text : c.said + QStringList{c.file})
            EXPECT_TRUE(refused->contains(text)) << qPrintable(*refused);
        EXPECT_EQ(readBytes(c.file), before) << qPrintable(c.file);
    }
    // Neither refusal left a copy or a temporary file in the folder.
    EXPECT_EQ(companyFolder(), (QStringList{u"newer.nb3"_s, u"previous.nb3"_s}));
}

// What opening `file` says to an ordinary user. Root may write anywhere, so as root it is asked
// in a process of the user nobody.
std::optional<QString> refusalOfOrdinaryUser(const QString &file, const QString &workFolder)
{
    // A user other than root is refused by the file permissions themselves, so the check runs
    // in-process.
    if (::geteuid() != 0) {
        SchemaCheckOptions options;
        options.workFolder = workFolder;
        return PrepareCompanySchema({file}, options);
    }
    // The helper is run from a folder that user can reach, wherever the build is.
    QTemporaryDir programs;
    // The helper is copied into a new folder opened to 0755 so that uid 65534 can reach and run
    // it.
    const QString helper = programs.filePath(u"nubo_otherprocess"_s);
    EXPECT_TRUE(QFile::copy(QDir(testsupport::programDir()).filePath(u"nubo_otherprocess"_s), helper));
    ::chmod(QFile::encodeName(programs.path()).constData(), 0755);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Two variables are removed from the helper's environment and HOME points it at the test's
    // work folder.
    env.remove(u"FIREBIRD_LOCK"_s);
    env.remove(u"XDG_RUNTIME_DIR"_s);
    env.insert(u"HOME"_s, workFolder);
    process.setProcessEnvironment(env);
    // setpriv runs the helper as uid and gid 65534 with no extra groups, with arguments "open",
    // the file and the work folder.
    process.start(QStandardPaths::findExecutable(u"setpriv"_s),
                  {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, helper, u"open"_s, file, workFolder});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    const QString said = QString::fromUtf8(process.readAllStandardOutput());
    // Empty output maps to nullopt, the same answer as an accepted open.
    return said.isEmpty() ? std::nullopt : std::optional<QString>(said);
}

// Each refusal says what happened to the user's file, in Spanish, naming it (never the work copy
// beside it), and what to do; the technical text comes after.
TEST_F(CompanySchema, RefusalsSayWhatHappenedToTheUsersFileInSpanish)
{
    // Each damaged case is built from these bytes in memory; pageSize gives the page offsets used
    // below.
    const QByteArray demo = readBytes(QDir(testsupport::programDir()).filePath(u"demo0.fdb"_s));
    const int pageSize = 16384;
    const auto changed = [&](std::function<void(QByteArray &)> change) {
        QByteArray bytes = demo;
        change(bytes);
        return bytes;
    };
    const QStringList damaged{u"está dañado"_s, u"Recupere la empresa desde un respaldo"_s};
    enum Mode { ReadOnlyFolder, ReadOnlyFile, Bytes };
    const struct
    {
        const char *name;
        Mode mode;
        QByteArray bytes;
        QStringList said;
    } cases[] = {
        {"a read-only folder",
         ReadOnlyFolder,
         demo,
         {u"no puede crear archivos en la carpeta"_s, u"no fue modificado"_s, u"Pida permiso de escritura"_s}},
        {"a read-only company",
         ReadOnlyFile,
         demo,
         {u"es de solo lectura"_s, u"no fue modificado"_s, u"Pida permiso de escritura"_s}},
        {"a version turned over in the header", Bytes, changed([](QByteArray &b) { b[18] = char(b[18] ^ 0x04); }),
         damaged},
        {"the header's encrypted mark set", Bytes, changed([](QByteArray &b) { b[42] = char(b[42] | 0x04); }), damaged},
        {"zeros after the header page", Bytes,
         changed([&](QByteArray &b) { b.replace(pageSize, b.size() - pageSize, QByteArray(b.size() - pageSize, 0)); }),
         damaged},
        {"a page of the system tables zeroed", Bytes,
         changed([&](QByteArray &b) { b.replace(3 * pageSize, pageSize, QByteArray(pageSize, 0)); }), damaged},
        {"cut in half", Bytes, demo.left(demo.size() / 2 / pageSize * pageSize), damaged},
    };
    for (const auto &c : cases) {
        // Both folders are opened to 0777 so the unprivileged helper can write in them.
        QTemporaryDir folder;
        ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
        QTemporaryDir work;
        ::chmod(QFile::encodeName(work.path()).constData(), 0777);
        const QString file = folder.filePath(u"acme.nb3"_s);
        ASSERT_TRUE(writeBytes(file, c.bytes));
        std::optional<QString> refused;
        if (c.mode == Bytes) {
            refused = prepare(file);
        } else {
            ::chmod(QFile::encodeName(file).constData(), c.mode == ReadOnlyFile ? 0444 : 0666);
            if (c.mode == ReadOnlyFolder)
                ::chmod(QFile::encodeName(folder.path()).constData(), 0555);
            refused = refusalOfOrdinaryUser(file, work.path());
            ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
        }
        ASSERT_TRUE(refused.has_value()) << c.name;
        // The explanation is the text before the first blank line. It must hold the phrases and
        // the file's path, must not use the listed technical words, and must be followed by more
        // text, while ".actualizando" may not appear anywhere in the message.
        const QString explained = refused->section(u"\n\n"_s, 0, 0);
        for (const QString &text : c.said + QStringList{file})
            EXPECT_TRUE(explained.contains(text)) << c.name << ": " << qPrintable(*refused);
        EXPECT_TRUE(refused->contains(u"\n\n"_s)) << c.name << ": the technical text follows";
        for (const char *never : {".actualizando", "Firebird", "database", "¿hay espacio"})
            EXPECT_FALSE(explained.contains(QString::fromUtf8(never))) << c.name << ": " << qPrintable(*refused);
        EXPECT_FALSE(refused->contains(u".actualizando"_s)) << c.name << ": " << qPrintable(*refused);
        // Whatever the refusal, the file keeps its bytes and stays alone in its folder.
        EXPECT_EQ(readBytes(file), c.bytes) << c.name;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"acme.nb3"_s}) << c.name;
    }
}

TEST_F(CompanySchema, AnOlderFileIsUpgradedAndKeptAsItWas)
{
    const QString file = oldCompany(m_companies.path());
    // Shared with the group by its user: the upgraded file stays so, the kept copy is private.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // "Cut in half" keeps half the file rounded down to whole pages: with 11 pages, 11 × 16384 / 2
    // / 16384 = 5, so 81920 bytes remain.
    const QByteArray before = readBytes(file);
    EXPECT_EQ(prepare(file), std::nullopt);

    // The upgraded file reports the program's version and routines digest and is still the only
    // file in its folder.
    const db::SchemaVersion v = version({file});
    EXPECT_EQ(v.version, db::SchemaPlan::program().version());
    EXPECT_EQ(v.routines, db::SchemaPlan::program().routinesDigest());
    EXPECT_EQ(companyFolder(), QStringList{u"old.nb3"_s});
    // The original is kept at RESPALDOS/UpgradeCopyName(file, 1) with its bytes as they were and
    // mode 0600, while the company keeps its 0640.
    const QString kept = QDir(m_work.path()).filePath(u"RESPALDOS/"_s + UpgradeCopyName(file, 1));
    EXPECT_EQ(readBytes(kept), before) << "the file as it was is kept beside the daily copies";
    EXPECT_EQ(fileMode(kept), 0600) << "the kept copy is its user's alone";
    EXPECT_EQ(fileMode(file), 0640) << "the company keeps its own permissions";

    db::Transaction tr = db::OpenCompanyConnection({file});
    // After the upgrade sumasmes holds rows for the book.
    EXPECT_GT(testsupport::rows(tr.query(u"select count(*) from sumasmes"_s)).value(0).toInt(), 0);
}

// A release that only rewrites procedures adds no step: a file of the same version whose
// routines are older gets today's on opening.
TEST_F(CompanySchema, AFileWithOlderRoutinesOfTheSameVersionGetsTodays)
{
    // PCYV's source is saved first, then replaced by an empty body and the routines mark is
    // changed, so only the routines differ from today's schema.
    const QString file = testsupport::copyTemplate(m_companies.path(), u"nubo0.fdb"_s, u"older.nb3"_s);
    const QString source = u"select rdb$procedure_source from rdb$procedures where rdb$procedure_name = 'PCYV'"_s;
    const QStringList today = testsupport::rows(db::OpenCompanyConnection({file}).query(source));
    exec({file},
         u"create or alter procedure pcyv (side integer, ej integer, mes integer) returns (fech date) "
         "as begin end"_s);
    exec({file}, u"update esquema set rutinas = 'of an earlier release'"_s);

    EXPECT_EQ(prepare(file), std::nullopt);
    const db::SchemaVersion v = version({file});
    EXPECT_EQ(v.version, db::SchemaPlan::program().version());
    EXPECT_EQ(v.routines, db::SchemaPlan::program().routinesDigest());
    EXPECT_EQ(testsupport::rows(db::OpenCompanyConnection({file}).query(source)), today);
}

TEST_F(CompanySchema, AFailedUpgradeLeavesTheFileAsItWasAndTheNextOpenTriesAgain)
{
    const QString file = oldCompany(m_companies.path());
    const QByteArray before = readBytes(file);
    db::SchemaPlan failing = db::SchemaPlan::program();
    // The step is named after the next version, zero-padded to four digits: after version 7 it
    // would be "0008_falla.sql". Its first statement succeeds and its second fails.
    const QString step = QString::number(failing.version() + 1).rightJustified(4, u'0') + u"_falla.sql"_s;
    failing.steps.push_back({step, u"ALTER TABLE ejerc ADD prueba INTEGER;\nSELECT nada FROM tabla_que_no_existe;"_s});

    const std::optional<QString> refused = prepare(file, failing);
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->contains(step)) << qPrintable(*refused);
    EXPECT_TRUE(refused->contains(u"quedó como estaba"_s)) << qPrintable(*refused);
    // The file is byte-identical afterwards, so the column added by the first statement was not
    // kept either.
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(companyFolder(), QStringList{u"old.nb3"_s});
    EXPECT_EQ(version({file}).version, 1) << "it still opens as a file of its own version";

    // With the program's own plan the same file is then upgraded normally.
    EXPECT_EQ(prepare(file), std::nullopt);
    EXPECT_EQ(version({file}).version, db::SchemaPlan::program().version());
}

// A company on the server is upgraded in place, by a user who may, with nobody else in it.
TEST_F(CompanySchema, AServerCompanyIsUpgradedOnlyByAnAuthorisedUserAlone)
{
    // Without an address and a folder for a server the case is skipped.
    const QString address = qEnvironmentVariable("NUBO_TEST_SERVER");
    const QString folder = qEnvironmentVariable("NUBO_TEST_SERVER_DIR");
    if (address.isEmpty() || folder.isEmpty())
        GTEST_SKIP() << "no test server (scripts/test.sh starts one)";
    const QString file = oldCompany(folder, u"upgrade_on_server.nb3"_s);
    // The file is opened to every user, so the server can use it whatever account it runs under.
    QFile::setPermissions(file,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                              | QFile::WriteOther);
    // The destructor removes the file when the test leaves its scope, including on a failed
    // ASSERT.
    struct Remover
    {
        QString path;
        ~Remover() { QFile::remove(path); }
    } remover{file};
    const QString password = qEnvironmentVariable("NUBO_DB_PASSWORD", u"quillrest"_s);
    // The connection name is the server address, a colon and the path on the server.
    const db::ConnectionParams params{address + u':' + file, u"SYSDBA"_s, password};

    SchemaCheckOptions options;
    options.workFolder = m_work.path();
    // Without mayUpgradeServer the upgrade is refused with the not-authorised message.
    std::optional<QString> refused = PrepareCompanySchema(params, options);
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->contains(u"autorizado a aplicar correctivos"_s)) << qPrintable(*refused);

    options.mayUpgradeServer = true;
    {
        // While a second connection stays open the upgrade is refused naming one other connection;
        // once the block closes it, the file is still at version 1 and the next call upgrades it.
        const db::Connection other = db::Connection::open(params);
        refused = PrepareCompanySchema(params, options);
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->contains(u"otras 1 conexiones"_s)) << qPrintable(*refused);
    }
    EXPECT_EQ(version(params).version, 1);

    EXPECT_EQ(PrepareCompanySchema(params, options), std::nullopt);
    EXPECT_EQ(version(params).version, db::SchemaPlan::program().version());
}

TEST_F(CompanySchema, TheMainWindowOpensAnOlderCompanyUpgradedAndStaysOffANewerOne)
{
    // Settings name the old company as both the company file and the database, so the window opens
    // it on show.
    const QString old = oldCompany(m_companies.path());
    Settings s;
    s.config.CompanyFile = s.config.DatabaseName = old;
    QString error;
    ASSERT_TRUE(WriteSettings(SettingsPath(), s, &error));

    AppState state;
    ScriptedPrompter prompter;
    TMenuFrm window(state, prompter);
    // The chart offer and the login dialog are replaced so FormShow runs without any dialog.
    window.setChartOffer([] { return 0; });
    window.setLogInDialog([&](TMenuFrm *) { return true; });
    window.show();
    ASSERT_TRUE(window.FormShow());
    EXPECT_TRUE(prompter.errors().isEmpty()) << qPrintable(prompter.errors().join(u'\n'));
    EXPECT_EQ(version({old}).version, db::SchemaPlan::program().version());
    ASSERT_EQ(window.findChild<QListWidget *>(u"EjList"_s)->count(), 1);

    // A newer company is refused and the open one stays open.
    const QString newer = testsupport::copyTemplate(m_companies.path(), u"nubo0.fdb"_s, u"newer.nb3"_s);
    // The newer file is refused with one error, and the company state, the database name and the
    // saved settings all stay on the old company.
    exec({newer}, u"update esquema set version = version + 1"_s);
    state.CompanyFile() = state.DatabaseName() = newer;
    window.RefreshCompanyPanel();
    ASSERT_EQ(prompter.errors().size(), 1);
    EXPECT_TRUE(prompter.errors().last().contains(u"más nueva"_s)) << qPrintable(prompter.errors().last());
    EXPECT_EQ(state.company.databaseName(), old);
    EXPECT_EQ(state.DatabaseName(), old);
    EXPECT_EQ(ReadSettings(SettingsPath()).config.DatabaseName, old);
}

} // namespace

/*
 * Support code shared by the tests. It provides a temporary work folder installed through
 * XDG_DATA_HOME and fresh copies of the built template databases for the embedded and server
 * engines. It also has helpers that run isql and the build script as child processes, and
 * byte-level tools that make random or damaged database files. EngineTest::SetUp ties these
 * together: it makes an EngineDatabase in the test's work folder and skips the test when the
 * server engine has no test server.
 */
#include "testsupport/testsupport.h"

#include "db/statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <stdexcept>

// Declared in Qt's namespace so that GoogleTest finds it for QString by argument-dependent lookup.
QT_BEGIN_NAMESPACE
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace testsupport {

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

// Saves the previous value so the destructor can put it back when the folder goes away.
TempWorkFolder::TempWorkFolder() : m_oldXdg(qgetenv("XDG_DATA_HOME"))
{
    // Throws when QTemporaryDir could not create the folder, before XDG_DATA_HOME is changed.
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
}

TempWorkFolder::~TempWorkFolder()
{
    qputenv("XDG_DATA_HOME", m_oldXdg);
}

QString copyTemplate(const QString &folder, const QString &templateName, const QString &fileName)
{
    const QString source = QDir(programDir()).filePath(templateName);
    const QString target = QDir(folder).filePath(fileName);
    // Removes any earlier file first, because QFile::copy does not overwrite an existing target.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw std::runtime_error("cannot copy " + source.toStdString() + " (was the template built?)");
    // Gives the copy 0644, whatever bits the template has.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

QByteArray randomBytes(int size, quint32 seed)
{
    // Seeded generator, so the same seed always yields the same bytes; bounded(256) gives each
    // byte a value from 0 to 255.
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

EngineDatabase::EngineDatabase(const QString &engine, const QString &folder, const QString &templateName)
{
    // Any engine name other than "server" is treated as embedded, and the template is copied into
    // the given folder.
    if (engine != u"server") {
        m_params.database = copyTemplate(folder, templateName);
        return;
    }
    const QString address = qEnvironmentVariable("NUBO_TEST_SERVER");
    const QString serverFolder = qEnvironmentVariable("NUBO_TEST_SERVER_DIR");
    // Without both variables m_params.database stays empty, and available() then reports false.
    if (address.isEmpty() || serverFolder.isEmpty())
        return;
    // One file per test, named after it, so parallel test programs never share one.
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // For suite "Open" and test "Fails/1" the name is "Open.Fails_1.nb3"; the slash from a
    // parameterised name is replaced so the file stays directly in the server folder.
    const QString name = QStringLiteral("%1.%2.nb3")
                             .arg(QString::fromLatin1(test ? test->test_suite_name() : "suite"),
                                  QString::fromLatin1(test ? test->name() : "test"))
                             .replace(u'/', u'_');
    m_serverFile = copyTemplate(serverFolder, templateName, name);
    // The server runs as its own user.
    QFile::setPermissions(m_serverFile,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                              | QFile::WriteOther);
    const QString password = qEnvironmentVariable("NUBO_DB_PASSWORD");
    // The server is reached as "address:path", joining the server address and the copy's path.
    m_params.database = address + u':' + m_serverFile;
    m_params.password = password.isEmpty() ? QStringLiteral("quillrest") : password;
}

EngineDatabase::~EngineDatabase()
{
    // Only the server copy is removed here; the embedded copy is left to whoever owns its folder.
    if (!m_serverFile.isEmpty())
        QFile::remove(m_serverFile);
}

void EngineTest::SetUp()
{
    // GetParam() is the engine name the test was instantiated with, and the copy goes into this
    // test's own work folder.
    m_copy = std::make_unique<EngineDatabase>(QString::fromLatin1(GetParam()), m_work.path());
    if (!m_copy->available())
        GTEST_SKIP() << "no test server (scripts/test.sh starts one)";
    m_params = m_copy->params();
}

static void run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // Waits up to 120 seconds; a timeout, a crash or a non-zero exit throws with the command line
    // and its merged output.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((program + u' ' + arguments.join(u' ') + u'\n').toStdString()
                                 + p.readAll().toStdString());
}

void buildDatabase(const QString &out, const QStringList &scripts)
{
    QFile::remove(out);
    // Deletes any earlier output first, then passes the isql path and the output path to the build
    // script, ahead of the scripts.
    run(schemaScript(QStringLiteral("build.sh")), QStringList{QStringLiteral(NUBO_ISQL), out} + scripts);
}

void runIsql(const QString &database, const QString &script)
{
    // Connects as SYSDBA and runs the script file against the database path.
    run(QStringLiteral(NUBO_ISQL),
        {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
         QStringLiteral("-i"), script, database});
}

QString schemaScript(const QString &name)
{
    return QDir(QStringLiteral(NUBO_SCHEMA_DIR)).filePath(name);
}

QString testDataFile(const QString &name)
{
    return QDir(QStringLiteral(NUBO_TEST_DATA_DIR)).filePath(name);
}

QStringList rows(db::Statement s)
{
    QStringList out;
    while (s.next()) {
        QStringList columns;
        // Each column goes through Statement::text, so a row with 1 and "A" reads "1|A".
        for (int c = 0; c < s.columnCount(); ++c)
            columns << s.text(c);
        out << columns.join(u'|');
    }
    return out;
}

QByteArray damagedDatabase(QByteArray database)
{
    // Reads a two-byte little-endian value at an offset: the bytes 0x00 0x10 give 4096.
    const auto word = [&](qsizetype at) { return int(quint8(database[at]) | quint8(database[at + 1]) << 8); };
    const int pageSize = word(16);
    // A data page (type 5) of a user table (relation 128 on) with at least five records: the
    // offset and length of its fifth record, at 24 + 4 * 4, are turned over.
    for (qsizetype page = pageSize; pageSize > 0 && page + pageSize <= database.size(); page += pageSize) {
        if (database[page] == 5 && word(page + 20) >= 128 && word(page + 22) >= 5) {
            for (int i = 0; i < 4; ++i)
                database[page + 40 + i] = char(~quint8(database[page + 40 + i]));
            return database;
        }
    }
    // The bytes are returned unchanged after the failure is reported.
    ADD_FAILURE() << "no data page to damage";
    return database;
}

} // namespace testsupport

#pragma once

#include "db/connection.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace db {
class Statement;
}

// GoogleTest would print QString as raw bytes.
QT_BEGIN_NAMESPACE
void PrintTo(const QString &s, std::ostream *os);
QT_END_NAMESPACE

namespace testsupport {

// Folder of the programs and the built template databases (tests run beside them).
QString programDir();

// A temporary folder that is also the work folder (XDG_DATA_HOME) while it lives.
class TempWorkFolder
{
public:
    TempWorkFolder();
    ~TempWorkFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldXdg;
};

// A fresh byte copy of a built template ("nubo0.fdb" or "demo0.fdb") in the folder; returns its path.
QString copyTemplate(const QString &folder, const QString &templateName = QStringLiteral("nubo0.fdb"),
                     const QString &fileName = QStringLiteral("company.nb3"));

// A database's bytes with one record slot of a user table's data page overwritten, as a disk
// error leaves it: the file still opens, and the engine's validation finds the damage.
QByteArray damagedDatabase(QByteArray database);

// `size` bytes of noise, the same for the same seed: a damaged or foreign file.
QByteArray randomBytes(int size, quint32 seed);

// A fresh copy of the template for one engine: "embedded" opens it from the folder, "server" puts
// it in the test command's server folder and reaches it through NUBO_TEST_SERVER. The server
// copy is removed with the object; without a test server `available()` is false.
class EngineDatabase
{
public:
    EngineDatabase(const QString &engine, const QString &folder,
                   const QString &templateName = QStringLiteral("nubo0.fdb"));
    ~EngineDatabase();
    EngineDatabase(const EngineDatabase &) = delete;
    EngineDatabase &operator=(const EngineDatabase &) = delete;

    bool available() const { return !m_params.database.isEmpty(); }
    const db::ConnectionParams &params() const { return m_params; }

private:
    db::ConnectionParams m_params;
    QString m_serverFile;
};

// The base of tests run on both engines (instantiated with "embedded" and "server"): each test
// gets a fresh template copy for its engine, and is skipped when there is no test server.
class EngineTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override;

    TempWorkFolder m_work;
    std::unique_ptr<EngineDatabase> m_copy;
    db::ConnectionParams m_params;
};
// Builds a database at `out` from SQL scripts with isql, as the template build does.
void buildDatabase(const QString &out, const QStringList &scripts);
// Runs an SQL script with isql on an existing local database (that no connection holds).
void runIsql(const QString &database, const QString &script);
// The scripts the template is built from, and the tests' own data files.
QString schemaScript(const QString &name);
QString testDataFile(const QString &name);

// Every row of a select as its columns joined by "|".
QStringList rows(db::Statement statement);

// Drives the next modal dialog of that class once the event loop runs (call it just before the
// action that opens the dialog); another dialog fails the test and is closed.
template<class Dialog> void whenModal(std::function<void(Dialog &)> drive)
{
    QTimer::singleShot(0, [drive] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the expected dialog is not shown";
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        drive(*dialog);
    });
}

// The child of that name and class, failing the test when there is none.
template<typename T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

} // namespace testsupport

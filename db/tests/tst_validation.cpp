/*
 * Tests ValidateDatabase and the way damaged company files are reported, both in the validation
 * report and in the errors that opening and querying throw. The parameterized suite checks a sound
 * database under both engines, including while another connection holds an open write. The file
 * cases write crafted bytes into a temporary folder and check, for each one, whether the report
 * shows damage, whether the file opens and what the error says.
 */
#include "db/dberror.h"
#include "db/statement.h"
#include "db/validation.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace db;
using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opens and every byte is written.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class Validation : public testsupport::EngineTest
{ };

// Every Validation test runs once with "embedded" and once with "server".
INSTANTIATE_TEST_SUITE_P(Engines, Validation, ::testing::Values("embedded", "server"));

// A sound company is sound, also while another connection writes to it: the table being written
// is skipped, neither waited for nor taken for damage.
TEST_P(Validation, ASoundDatabaseIsSoundWhileAnotherConnectionWrites)
{
    EXPECT_FALSE(ValidateDatabase(m_params).damaged);
    const Connection other = Connection::open(m_params);
    // The update stays uncommitted until the rollback at the end, so EMPRESA is held by this
    // transaction while validation runs.
    Transaction tr = other.begin();
    tr.exec(u"update empresa set nombre = ?"_s, {u"Otra"_s});
    const ValidationReport report = ValidateDatabase(m_params);
    EXPECT_FALSE(report.damaged) << report.technical().toStdString();
    EXPECT_EQ(report.skipped, QStringList{u"EMPRESA"_s});
    tr.rollback();
}

// Damage the validation finds, and files too damaged to be opened, are reported as damage; the
// engine's errors on such a file say so in Spanish and name it.
TEST(ValidationOfFiles, DamagedFilesAreReportedAndNamed)
{
    testsupport::TempWorkFolder work;
    // Each damaged case is built from these demo bytes.
    const QByteArray demo = bytesOf(QDir(testsupport::programDir()).filePath(u"demo0.fdb"_s));
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool damaged;
        bool opens;
        const char16_t *said;
    } cases[] = {
        {"the demo", demo, false, true, u""},
        {"a record slot turned over", testsupport::damagedDatabase(demo), true, true, u"Error: Data page"},
        {"a header page and zeros", demo.left(16384) + QByteArray(demo.size() - 16384, 0), true, false, u""},
        {"the encrypted mark set", demo.left(42) + char(demo[42] | 0x04) + demo.mid(43), true, false, u""},
        {"noise", testsupport::randomBytes(16384 * 4, 3), true, false, u""},
    };
    for (const auto &c : cases) {
        // Each case is written to its own file, named after the case.
        const QString file = work.file(QString::fromLatin1(c.name) + u".nb3"_s);
        ASSERT_TRUE(write(file, c.bytes));
        const ValidationReport report = ValidateDatabase({file});
        EXPECT_EQ(report.damaged, c.damaged) << c.name << ": " << report.technical().toStdString();
        EXPECT_TRUE(report.technical().contains(QString::fromUtf16(c.said))) << c.name;
        // Cases that open only need Connection::open not to throw; the rest must fail on their
        // first query with a damage error.
        if (c.opens) {
            EXPECT_NO_THROW(Connection::open({file})) << c.name;
            continue;
        }
        try {
            Connection::open({file}).begin().query(u"select nombre from empresa"_s).next();
            ADD_FAILURE() << c.name << ": opened";
        } catch (const Error &e) {
            EXPECT_TRUE(e.isDamage()) << c.name << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(u"El archivo de la empresa "_s + file + u" está dañado"_s))
                << c.name << ": " << e.message().toStdString();
            // The Spanish message must end with a blank line followed by the technical text.
            EXPECT_TRUE(e.message().endsWith(u"\n\n"_s + e.technical())) << c.name;
        }
    }
    // A file that does not exist throws Error instead of producing a report.
    EXPECT_THROW(ValidateDatabase({work.file(u"no-existe.nb3"_s)}), Error);
}

} // namespace

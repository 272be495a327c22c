/*
 * Exercises company file handling: turning a company name into a file name, checking and creating
 * a new company from a template database, keeping the books and every copy of them private, saving
 * company data, activity code lines, the recent-companies list and its file, and choosing which
 * company to open at start. Database cases work inside a TempWorkFolder and read results back
 * through db::Company operations. Creation is checked to never replace an existing file and to
 * leave nothing behind when it fails.
 */
#include "base/activities.h"
#include "company/companybackup.h"
#include "company/companyconvert.h"
#include "company/companyfiles.h"
#include "company/companylist.h"
#include "company/dailycopy.h"
#include "db/company.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "testsupport/filehelpers.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tablecase.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Per the cases, letters are lower-cased and accented Latin-1 letters kept, while spaces, dots,
// slashes, backslashes, colons, the underscore and Œ are dropped; '&', parentheses, digits and
// most punctuation stay, and an empty name gives an empty file name.
TEST(CompanyFiles, FileNameFromCompanyName)
{
    const struct
    {
        const char16_t *name, *file;
    } cases[] = {
        {u"Casa Pérez S.A.", u"casapérezsa"},
        {u"ACME & Hijos (2024)", u"acme&hijos(2024)"},
        {u"a/b\\c:d.e", u"abcde"},
        {u"#$%*+-_", u"#$%*+-"},
        {u"Ñandú Œuvre", u"ñandúuvre"}, // Œ is outside the Latin-1 letters
        {u"", u""},
    };
    // The name is streamed so a failure shows which case broke.
    for (const auto &c : cases)
        EXPECT_EQ(CompanyFileName(str(c.name)), str(c.file)) << str(c.name).toStdString();
}

// ready() needs nombre, fileName and folder; path() joins folder, fileName and ".nb3", so
// "/tmp/Datos" and "acme" give "/tmp/Datos/acme.nb3".
TEST(CompanyFiles, NewCompanyIsReadyWhenItsRequiredFieldsAreGiven)
{
    NewCompany c;
    c.data.nombre = QStringLiteral("Acme");
    c.fileName = QStringLiteral("acme");
    c.folder = QStringLiteral("/tmp/Datos");
    EXPECT_TRUE(c.ready());
    EXPECT_EQ(c.path(), QStringLiteral("/tmp/Datos/acme.nb3"));

    // With createYear set, ready needs a valid first date not after the last: a one-day year
    // passes, and a first date after the last or an invalid first date fails.
    const struct
    {
        bool year;
        QDate first, last;
        bool ready;
    } years[] = {
        {true, QDate(2024, 1, 1), QDate(2024, 12, 31), true}, {true, QDate(2024, 1, 1), QDate(2024, 1, 1), true},
        {true, QDate(2024, 1, 2), QDate(2024, 1, 1), false},  {true, QDate(), QDate(2024, 1, 1), false},
        {false, QDate(2024, 1, 2), QDate(2024, 1, 1), true}, // the dates only count when a year is asked for
    };
    for (const auto &y : years) {
        // Each case starts from a copy of the ready base, so only the year fields differ.
        NewCompany withYear = c;
        withYear.createYear = y.year;
        withYear.fech1 = y.first;
        withYear.fech2 = y.last;
        EXPECT_EQ(withYear.ready(), y.ready) << y.first.toString().toStdString();
    }
    // A pointer to member lets one loop blank each required string field in turn on its own copy.
    for (QString NewCompany::*field : {&NewCompany::fileName, &NewCompany::folder}) {
        NewCompany missing = c;
        missing.*field = QString();
        EXPECT_FALSE(missing.ready());
    }
    // The name is cleared only after the copies above were taken, so they all kept it.
    c.data.nombre.clear();
    EXPECT_FALSE(c.ready());
}

// request() builds a complete, ready NewCompany in a subfolder of the temporary work folder; its
// default file name holds an apostrophe and an accent and its company name holds quotes, so
// creation must cope with such text both in the path and in the stored values.
class NewCompanyDb : public ::testing::Test
{
protected:
    NewCompany request(const QString &fileName = QStringLiteral("Casa'Pérez")) const
    {
        NewCompany c;
        c.data.nombre = QStringLiteral("Casa 'Pérez' S.A.");
        c.data.domicilio = QStringLiteral("San Martín 123");
        c.data.cuit = QStringLiteral("20-12345678-6");
        // The trailing space does not survive: the reloaded value is "620100 702000".
        c.data.Actividades = QStringLiteral("620100 702000 ");
        c.data.logo = QStringLiteral("/home/ana/Logo.bmp");
        c.folder = m_work.file(QStringLiteral("Empresas Nuevas"));
        c.fileName = fileName;
        c.createYear = true;
        c.yearDescrip = QStringLiteral("Ejercicio 2024");
        c.fech1 = QDate(2024, 1, 1);
        c.fech2 = QDate(2024, 12, 31);
        return c;
    }
    // The template database that CreateNewCompany is given, taken from the program folder.
    QString templatePath() const { return QDir(testsupport::programDir()).filePath(QStringLiteral("nubo0.fdb")); }

    testsupport::TempWorkFolder m_work;
};

TEST_F(NewCompanyDb, OpensWithItsDataAndFirstFiscalYear)
{
    const NewCompany c = request();
    QString error;
    ASSERT_TRUE(CreateNewCompany(templatePath(), c, {}, &error)) << error.toStdString();
    // The file keeps the name exactly as given, capitals and apostrophe included, not the
    // lower-cased CompanyFileName form.
    EXPECT_TRUE(QFile::exists(m_work.file(QStringLiteral("Empresas Nuevas/Casa'Pérez.nb3")))); // case kept

    db::Company company({c.path()});
    auto tr = company.operation();
    const CompanyData data = LoadCompanyData(tr);
    EXPECT_EQ(data.nombre, QStringLiteral("Casa 'Pérez' S.A."));
    EXPECT_EQ(data.domicilio, QStringLiteral("San Martín 123"));
    EXPECT_EQ(data.Actividades, QStringLiteral("620100 702000"));
    EXPECT_EQ(data.logo, QStringLiteral("/home/ana/Logo.bmp"));
    // Fields left unset load empty, and nasiclase reads 1 although the request never set it.
    EXPECT_TRUE(data.ciudad.isEmpty());
    EXPECT_EQ(data.nasiclase, 1);
    const QList<FiscalYearItem> years = LoadFiscalYearList(tr);
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years[0].year.descrip, QStringLiteral("Ejercicio 2024"));
    EXPECT_EQ(years[0].year.fech1, QDate(2024, 1, 1));
    EXPECT_EQ(years[0].year.fech2, QDate(2024, 12, 31));
    // The fiscal year that was created is not marked active.
    EXPECT_FALSE(years[0].year.activ);
    // Unset text is stored as empty strings rather than NULL: no row has a NULL ciudad.
    db::Statement nullTexts = tr.query(QStringLiteral("select count(*) from empresa where ciudad is null"));
    ASSERT_TRUE(nullTexts.next());
    EXPECT_EQ(nullTexts.integer(0), 0);
}

// A company's books are its user's alone, as they are made and in every copy the program makes
// of them, also of a company whose file others may read.
TEST_F(NewCompanyDb, TheBooksAndEveryCopyOfThemArePrivateToTheirUser)
{
    // Each check below expects mode 0600, read and write for the owner only.
    const NewCompany c = request();
    QString error;
    ASSERT_TRUE(CreateNewCompany(templatePath(), c, {}, &error)) << error.toStdString();
    EXPECT_EQ(fileMode(c.path()), 0600) << "new company";

    const QString old = m_work.file(u"dagostino.nub"_s);
    // A company in the older format is built from SQL, then converted into the data folder.
    testsupport::buildDatabase(old, {testsupport::testDataFile(u"nubo2_company.sql"_s)});
    const ConversionResult converted = ConvertCompany({old}, m_work.file(u"Datos"_s), templatePath());
    ASSERT_EQ(converted.outcome, ConversionResult::Outcome::Converted) << converted.error.toStdString();
    EXPECT_EQ(fileMode(converted.path), 0600) << "converted company";

    // A company made by an earlier release, readable by everyone.
    ASSERT_TRUE(QFile::setPermissions(
        c.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther));
    // The daily copy is taken from the file just opened to group and others, and must still come
    // out 0600.
    db::Company company({c.path()});
    const QString daily = MakeDailyCopy(company, m_work.file(u"trabajo"_s), QDate(2026, 5, 9));
    ASSERT_FALSE(daily.isEmpty());
    EXPECT_EQ(fileMode(daily), 0600) << "daily copy";

    const QString archive = m_work.file(u"respaldo.zip"_s);
    ASSERT_TRUE(WriteBackupArchive(c.path(), archive, &error)) << error.toStdString();
    EXPECT_EQ(fileMode(archive), 0600) << "backup archive";
    // An archive that others may read is written over, and the replacement must again be 0600.
    ASSERT_TRUE(QFile::setPermissions(archive, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    ASSERT_TRUE(WriteBackupArchive(c.path(), archive, &error)) << error.toStdString();
    EXPECT_EQ(fileMode(archive), 0600) << "backup archive replaced";

    ScriptedPrompter prompter;
    const QString folder = m_work.file(u"Recuperada"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Restoring every member into an empty folder gives back the company under its original file
    // name.
    ASSERT_TRUE(ExtractBackupMembers(archive, ReadBackupMembers(archive).members, folder, {}, prompter, &error))
        << error.toStdString();
    EXPECT_EQ(fileMode(QDir(folder).filePath(QFileInfo(c.path()).fileName())), 0600) << "restored company";
}

TEST_F(NewCompanyDb, WithoutAYearTheCompanyHasNone)
{
    // With createYear false the year fields are ignored and the company has no fiscal years.
    NewCompany c = request(QStringLiteral("sinejercicio"));
    c.createYear = false;
    QString error;
    ASSERT_TRUE(CreateNewCompany(templatePath(), c, {}, &error)) << error.toStdString();
    db::Company company({c.path()});
    auto tr = company.operation();
    EXPECT_TRUE(LoadFiscalYearList(tr).isEmpty());
}

TEST_F(NewCompanyDb, AnExistingFileIsNeverReplaced)
{
    const NewCompany first = request();
    QString error;
    // The block closes the connection before the bytes are read; the added account makes the file
    // differ from anything a new creation would write.
    ASSERT_TRUE(CreateNewCompany(templatePath(), first, {}, &error));
    {
        db::Company company({first.path()});
        auto tr = company.operation();
        tr.exec(QStringLiteral("insert into cuentas (cod, cuenta) values ('0001', 'ACTIVO')"));
        tr.commit();
    }
    const QByteArray before = readBytes(first.path());

    NewCompany again = request();
    again.data.nombre = QStringLiteral("Otra");
    again.createYear = false;
    // The same folder and file name with different data must fail with the existing-file message,
    // keep the bytes and leave no other file, hidden ones included.
    EXPECT_FALSE(CreateNewCompany(templatePath(), again, {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Ya existe el archivo"))) << error.toStdString();
    EXPECT_EQ(readBytes(first.path()), before);
    EXPECT_EQ(QDir(first.folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Casa'Pérez.nb3")});

    // Any existing file, not only a company, is kept.
    ASSERT_TRUE(writeBytes(m_work.file(QStringLiteral("Empresas Nuevas/notas.nb3")), "mis notas"));
    EXPECT_FALSE(CreateNewCompany(templatePath(), request(QStringLiteral("notas")), {}, &error));
    EXPECT_EQ(readBytes(m_work.file(QStringLiteral("Empresas Nuevas/notas.nb3"))), QByteArray("mis notas"));
}

TEST_F(NewCompanyDb, AMissingTemplateLeavesNothing)
{
    const NewCompany c = request();
    QString error;
    // A template that does not exist makes creation fail with an error, and the target folder ends
    // up holding no files.
    EXPECT_FALSE(CreateNewCompany(m_work.file(QStringLiteral("no-existe.fdb")), c, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(c.folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(NewCompanyDb, ADatabaseFailureRemovesTheNewFile)
{
    NewCompany c = request();
    // The 41-character description fails the insert after the file exists, so the file must be
    // removed; the retry with a valid description then succeeds, showing that nothing was left in
    // its way.
    c.yearDescrip = QString(41, u'x'); // wider than ejerc.descrip
    QString error;
    EXPECT_FALSE(CreateNewCompany(templatePath(), c, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(c.path()));
    c.yearDescrip = QStringLiteral("Ejercicio 2024");
    EXPECT_TRUE(CreateNewCompany(templatePath(), c, {}, &error)) << error.toStdString();
}

// The edited name, branch, notes and activities are stored, while logo and cCodList reload with
// their old values; the activities lose the trailing space. The demo0.fdb copy supplies existing
// data to start from.
TEST(CompanyData, SaveStoresTheEditedFieldsOnly)
{
    testsupport::TempWorkFolder work;
    db::Company company({testsupport::copyTemplate(work.path(), QStringLiteral("demo0.fdb"))});
    CompanyData before;
    {
        auto tr = company.operation();
        before = LoadCompanyData(tr);
    }
    CompanyData edited = before;
    edited.nombre = QStringLiteral("O'Higgins S.R.L.");
    edited.sucursal = 7;
    edited.obs = QStringLiteral("Año Atención");
    edited.Actividades = QStringLiteral("620100 ");
    edited.logo = QStringLiteral("/otro/logo.bmp");
    edited.cCodList = QStringLiteral("cambiada");
    {
        auto tr = company.operation();
        SaveCompanyData(tr, edited);
        tr.commit();
    }
    auto tr = company.operation();
    const CompanyData after = LoadCompanyData(tr);
    EXPECT_EQ(after.nombre, QStringLiteral("O'Higgins S.R.L."));
    EXPECT_EQ(after.sucursal, 7);
    EXPECT_EQ(after.obs, QStringLiteral("Año Atención"));
    EXPECT_EQ(after.Actividades, QStringLiteral("620100"));
    EXPECT_EQ(after.logo, before.logo);
    EXPECT_EQ(after.cCodList, before.cCodList);
}

// ActivityLines splits on runs of spaces, drops empty pieces and keeps at most eight codes, the
// first eight of nine. ActivitiesFromLines trims each line, skips blank ones and puts a space
// after every code kept; no lines give an empty string.
TEST(Activities, LinesAndText)
{
    EXPECT_EQ(ActivityLines(QStringLiteral("  1 2  3 ")), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(ActivityLines(QStringLiteral("1 2 3 4 5 6 7 8 9")).size(), 8);
    EXPECT_EQ(ActivityLines(QStringLiteral("1 2 3 4 5 6 7 8 9")).last(), QStringLiteral("8"));
    EXPECT_TRUE(ActivityLines(QString()).isEmpty());
    EXPECT_EQ(ActivitiesFromLines({u"620100"_s, u""_s, u" 702000 "_s}), QStringLiteral("620100 702000 "));
    EXPECT_EQ(ActivitiesFromLines({}), QString());
}

// AddRecent returns the path's index. Each new path goes first and returns 0. A path already
// present stays where it is and returns its index: after e1..e10 the list is e10..e1, so e5 is at
// 5. Matching is case-sensitive, so E5 counts as new; it goes first and the eleventh entry, e1, is
// dropped, leaving e2 last.
TEST(CompanyList, AddRecentKeepsTenDistinctPathsMostRecentFirst)
{
    QStringList list;
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(AddRecent(list, QStringLiteral("/d/e%1.nb3").arg(i)), 0);
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list.first(), QStringLiteral("/d/e10.nb3"));

    EXPECT_EQ(AddRecent(list, QStringLiteral("/d/e5.nb3")), 5); // known: only selected
    EXPECT_EQ(list.size(), 10);
    EXPECT_EQ(list.first(), QStringLiteral("/d/e10.nb3"));

    EXPECT_EQ(AddRecent(list, QStringLiteral("/d/E5.nb3")), 0); // another file on Linux
    EXPECT_EQ(list.size(), 10);
    EXPECT_EQ(list.first(), QStringLiteral("/d/E5.nb3"));
    EXPECT_FALSE(list.contains(QStringLiteral("/d/e1.nb3"))); // the oldest went
    EXPECT_EQ(list.last(), QStringLiteral("/d/e2.nb3"));
}

// A missing list file loads as empty. SaveCompanyList writes one UTF-8 line per path, each ended
// by CRLF, and loading gives back the same list. PrepareLocalList turns the UNC path
// \\srv\C\emp\x.nb3 into srv:C:\emp\x.nb3, leaves the other paths as they are and keeps at most 20
// entries.
TEST(CompanyList, FilesRoundTripAndTheOpenDialogPreparesThem)
{
    testsupport::TempWorkFolder work;
    EXPECT_TRUE(LoadCompanyList(LocalListPath()).isEmpty());
    EXPECT_EQ(LocalListPath(), QDir(work.path()).filePath(QStringLiteral("nubo3/Locallist3.ini")));

    QStringList list{u"/Datos/Año.nb3"_s, u"srv:/var/lib/x.nb3"_s, u"\\\\srv\\C\\emp\\x.nb3"_s};
    QString error;
    ASSERT_TRUE(SaveCompanyList(LocalListPath(), list, &error)) << error.toStdString();
    EXPECT_EQ(readBytes(LocalListPath()),
              QByteArray("/Datos/A\xc3\xb1o.nb3\r\nsrv:/var/lib/x.nb3\r\n\\\\srv\\C\\emp\\x.nb3\r\n"));
    EXPECT_EQ(LoadCompanyList(LocalListPath()), list);

    EXPECT_EQ(PrepareLocalList(list, {}),
              (QStringList{u"/Datos/Año.nb3"_s, u"srv:/var/lib/x.nb3"_s, u"srv:C:\\emp\\x.nb3"_s}));
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many.append(QString::number(i));
    EXPECT_EQ(PrepareLocalList(many, {}).size(), 20);
}

} // namespace

namespace {

// CompanyToOpen keeps a remembered local file that exists, and keeps a server path without
// checking it; a missing file or an empty memory gives Datos/demo.nb3, and only then is that demo
// rewritten fresh.
TEST(CompanyFiles, CompanyToOpenFallsBackToAFreshDemo)
{
    testsupport::TempWorkFolder work;
    const QString data = work.file(QStringLiteral("Datos"));
    const QString kept = testsupport::copyTemplate(work.path(), QStringLiteral("nubo0.fdb"),
                                                   QStringLiteral("acme.nb3"));
    const QString demo = QDir(data).filePath(QStringLiteral("demo.nb3"));
    const struct
    {
        QString remembered, expected;
    } cases[] = {
        {kept, kept},
        {QStringLiteral("srv:/var/lib/nubo/acme.nb3"), QStringLiteral("srv:/var/lib/nubo/acme.nb3")},
        {work.file(QStringLiteral("borrada.nb3")), demo},
        {QString(), demo},
    };
    for (const auto &c : cases) {
        // Each case resets demo.nb3 to the 5 bytes "stale", so a size above 5 shows whether that
        // call rewrote it.
        QDir().mkpath(data);
        QFile stale(demo);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        QString error;
        EXPECT_EQ(CompanyToOpen(c.remembered, data, testsupport::programDir(), &error), c.expected)
            << c.remembered.toStdString();
        EXPECT_EQ(QFileInfo(demo).size() > 5, c.expected == demo) << "a fresh demo only when it is opened";
    }
}

} // namespace

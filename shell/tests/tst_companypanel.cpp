/*
 * Checks the company path helpers (connection names from user paths, results folders, daily copy
 * names) and the company data loaded from the database: chart depth, the entry date range and
 * clamping of the account range. The fixture gives each database case its own copy of demo0.fdb.
 */
#include "base/companydata.h"
#include "base/companypaths.h"
#include "db/company.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace {

// ToDatabaseName trims spaces and turns \\server\share\rest into server:X:\rest. A one-letter
// share is taken as the drive letter, while any other share asks the callback once for a letter,
// and a cancelled (empty) answer leaves "srv::". A bare \\srv gives "srv"; local and server paths
// pass unchanged without asking.
TEST(CompanyPaths, ToDatabaseName)
{
    const struct
    {
        const char *path, *letter, *expected;
        int asks;
    } cases[] = {
        {"/home/ana/Datos/acme.nb3", "", "/home/ana/Datos/acme.nb3", 0},
        {"  srv:/var/lib/nubo/acme.nb3 ", "", "srv:/var/lib/nubo/acme.nb3", 0},
        {"\\\\srv", "", "srv", 0},
        {"\\\\srv\\C\\emp\\x.nb3", "", "srv:C:\\emp\\x.nb3", 0},
        {"\\\\srv\\datos\\x.nb3", "E", "srv:E:\\datos\\x.nb3", 1},
        {"\\\\srv\\datos\\x.nb3", "", "srv::\\datos\\x.nb3", 1}, // the letter dialog cancelled
    };
    for (const auto &c : cases) {
        int asked = 0;
        // The callback counts its calls so each case can check whether the letter was asked for.
        const QString result = ToDatabaseName(QString::fromLatin1(c.path), [&] {
            ++asked;
            return QString::fromLatin1(c.letter);
        });
        EXPECT_EQ(result, QString::fromLatin1(c.expected)) << c.path;
        EXPECT_EQ(asked, c.asks) << c.path;
    }
}

// A local company outside the data folder gets a folder under it named from its directory with the
// separators removed, a dash, and its base name (srvConta-Acme). A remote company gets the folder
// beside it (/srv/Conta/Acme/), and one already in the data folder gets data/<base name>/. The
// last case shows a one-letter base name keeping ".nb3".
TEST(CompanyPaths, ResultsFolder)
{
    const QString data = QStringLiteral("/home/ana/.local/share/nubo3/Datos");
    const struct
    {
        const char *company;
        bool remote;
        const char *expected;
    } cases[] = {
        {"/srv/Conta/Acme.nb3", false, "/home/ana/.local/share/nubo3/Datos/srvConta-Acme/"},
        {"/srv/Conta/Acme.nb3", true, "/srv/Conta/Acme/"},
        {"/home/ana/.local/share/nubo3/Datos/demo.nb3", false, "/home/ana/.local/share/nubo3/Datos/demo/"},
        {"/srv/Conta/a.nb3", false, "/home/ana/.local/share/nubo3/Datos/srvConta-a.nb3/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResultsFolder(QString::fromLatin1(c.company), data, c.remote), QString::fromLatin1(c.expected))
            << c.company;
}

TEST(CompanyPaths, DailyCopyName)
{
    EXPECT_EQ(DailyCopyName(QStringLiteral("/home/ana/Datos/acme.nb3"), 7),
              QStringLiteral("~home~ana~Datos~acme@nb3.7"));
    EXPECT_EQ(DailyCopyName(QStringLiteral("C:\\x\\a.nb3"), 31), QStringLiteral("C$~x~a@nb3.31"));
}

// SetUp points m_company at a fresh copy of demo0.fdb before each test body runs.
class CompanyDataDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_company.setParams({testsupport::copyTemplate(m_work.path(), QStringLiteral("demo0.fdb"))});
    }

    testsupport::TempWorkFolder m_work;
    db::Company m_company;
};

// With nivel set to 0, LoadCompanyData learns the depth from the account codes: the longest, 12
// characters in groups of 4, gives 3. It also writes the value, which a new operation reads back
// after the commit.
TEST_F(CompanyDataDb, ChartDepthIsLearntFromTheAccountsAndStored)
{
    {
        auto tr = m_company.operation();
        tr.exec(QStringLiteral("update empresa set nivel = 0"));
        tr.exec(QStringLiteral("delete from cuentas"));
        tr.exec(QStringLiteral("insert into cuentas (cod, cuenta) values ('0001', 'ACTIVO')"));
        tr.exec(QStringLiteral("insert into cuentas (cod, cuenta) values ('000100010001', 'CAJA')"));
        const CompanyData data = LoadCompanyData(tr);
        EXPECT_EQ(data.nivel, 3);
        EXPECT_FALSE(data.nombre.isEmpty());
        tr.commit();
    }
    auto tr = m_company.operation();
    db::Statement s = tr.query(QStringLiteral("select nivel from empresa"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.integer(0), 3);
}

// With no lines EntryDateRange returns the year's own range; with lines it returns their earliest
// and latest dates (5 March to 20 August). With the flag true and no year active the year's range
// is offered, and with every year active it is the lines' span again.
TEST_F(CompanyDataDb, DateRangeFollowsTheLinesOrTheYear)
{
    auto tr = m_company.operation();
    const QList<FiscalYearItem> years = LoadFiscalYearList(tr);
    ASSERT_FALSE(years.isEmpty());
    const FiscalYear year = years.first().year;
    tr.exec(QStringLiteral("delete from pases"));
    EXPECT_EQ(EntryDateRange(tr, false, year), std::make_pair(year.fech1, year.fech2));

    // LastInsertedId runs the insert and returns the new entry's id, used as idasi for both lines.
    const qint64 entry = db::LastInsertedId(
        tr, QStringLiteral("insert into asientos (idej, num, fecha) values (?, 1, ?)"), {year.id, QDate(2026, 3, 5)});
    for (const QDate &date : {QDate(2026, 3, 5), QDate(2026, 8, 20)})
        tr.exec(QStringLiteral("insert into pases (idasi, idej, cod, dh, imp, fecha) values (?, ?, '1', 'D', 1, ?)"),
                {entry, year.id, date});
    EXPECT_EQ(EntryDateRange(tr, false, year), std::make_pair(QDate(2026, 3, 5), QDate(2026, 8, 20)));
    // No year is active: the span of the active years is empty, so the year itself is offered.
    tr.exec(QStringLiteral("update ejerc set activ = '-'"));
    EXPECT_EQ(EntryDateRange(tr, true, year), std::make_pair(year.fech1, year.fech2));
    tr.exec(QStringLiteral("update ejerc set activ = '+'"));
    EXPECT_EQ(EntryDateRange(tr, true, year), std::make_pair(QDate(2026, 3, 5), QDate(2026, 8, 20)));
}

// A from-account of "0000", below the first code, becomes "0001", and "9999" becomes the highest
// code given, "0005000100010001", not the list's final empty entry. An unset range is filled with
// the same two ends.
TEST(CompanyData, AccountRangeIsClampedIntoTheChart)
{
    CompanyData data;
    data.desdecuenta = QStringLiteral("0000");
    data.hastacuenta = QStringLiteral("9999");
    ClampAccountRange(data, {QStringLiteral("0001"), {}, QStringLiteral("0005000100010001"), {}});
    EXPECT_EQ(data.desdecuenta, QStringLiteral("0001"));
    EXPECT_EQ(data.hastacuenta, QStringLiteral("0005000100010001"));

    CompanyData fresh; // no range chosen yet
    ClampAccountRange(fresh, {QStringLiteral("0001"), {}, QStringLiteral("0005000100010001"), {}});
    EXPECT_EQ(fresh.desdecuenta, QStringLiteral("0001"));
    EXPECT_EQ(fresh.hastacuenta, QStringLiteral("0005000100010001"));
}

} // namespace

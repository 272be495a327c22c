/*
 * Checks the chart of accounts, balance and trial balance reports, from their settings file
 * through the database queries to laid-out pages and PDF files. The settings tests round-trip
 * tReportConf through an ini file. The AccountFixture tests open a transaction with begin() and
 * run the queries for the fixture's year m_year, comparing pipe-joined rows with expected strings.
 * They then build the forms and inspect page texts, item geometry, golden dumps and PDF text. The
 * monthly-sums test interleaves several transactions, so its commits and folds must happen in the
 * order written. The demo-company test derives its expected figures from the journal lines of a
 * copied template database.
 */
#include "base/companydata.h"
#include "base/inifile.h"
#include "db/connection.h"
#include "db/statement.h"
#include "money/cents.h"
#include "reports/accountqueries.h"
#include "reports/engine/pagedocument.h"
#include "reports/engine/pageoutput.h"
#include "reports/engine/pagesettings.h"
#include "reports/engine/printoptions.h"
#include "reports/engine/textmeasure.h"
#include "reports/reportframe.h"
#include "reports/reportsettings.h"
#include "reports/sumasstream.h"
#include "reports/tests/accountfixture.h"
#include "reports/tests/reporttestdata.h"
#include "reports/tests/reporttesthelpers.h"
#include "reports/tfinfsumas.h"
#include "reports/tinfbalform.h"
#include "reports/tinfctasform.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <set>

using namespace Qt::StringLiterals;
using namespace reporttest;

namespace {

// Runs pdftotext with -layout, writing to standard output, and waits at most 30 seconds. It
// NFKC-normalises the text so compatibility forms such as ligatures compare equal to plain
// strings. If the tool cannot run, whatever was read (possibly nothing) is returned and the
// containment checks that follow fail.
QString pdfText(const QString &file)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// pageTexts numbers pages from 1, so the loop runs 1..pageCount(). The joined text lets a check
// prove that a word appears on no page at all.
QString allTexts(const report::PageDocument &doc)
{
    QStringList texts;
    for (int page = 1; page <= doc.pageCount(); ++page)
        texts << reporttest::pageTexts(doc, page);
    return texts.join(u'\n');
}

// The whole calendar year 2024, both ends included.
const ReportPeriod Year2024{QDate(2024, 1, 1), QDate(2024, 12, 31)};
// Codes take four digits per level, so this runs from the first top account 0001 (1) to
// 000300010001, the deepest account 3.1.1.
const AccountRange AllAccounts{u"0001"_s, u"000300010001"_s};

} // namespace

TEST(ReportConf, MissingFileGivesDefaultsAndEveryKeyRoundTrips)
{
    // The settings path follows the temporary work folder, as the first check requires, so nothing
    // outside that folder is read or written.
    testsupport::TempWorkFolder folder;
    ReportSettings settings;
    EXPECT_EQ(settings.path(), QDir(folder.path()).filePath(u"nubo3/report.ini"_s));
    // No file exists yet, so the section loads as a default tReportConf.
    settings.LoadReportSettings(u"Balance"_s);
    EXPECT_EQ(settings.conf, tReportConf{});
    const report::PageLayout page = report::PageLayoutFor(PageSettingsOf(settings.conf));
    EXPECT_EQ(page.size, QSize(2100, 2970));
    EXPECT_EQ(page.margins, QMargins(200, 150, 100, 150));
    EXPECT_TRUE(settings.conf.Numerar);
    EXPECT_EQ(settings.conf.Pagina, 1);
    EXPECT_FALSE(settings.conf.IncLogo || settings.conf.IncFecha);

    // One field of each kind is changed: double, integer, boolean, an entry of the font and colour
    // arrays, and strings. That way the round trip covers every way a value is written.
    tReportConf &c = settings.conf;
    c.ancho = 100.5;
    c.margenIzq = 12;
    c.Pagina = 5;
    c.IncFecha = true;
    c.fontName[5] = u"DejaVu Sans"_s;
    c.fontColor[2] = 0x123456;
    c.ColorFondoCuerpo2 = 0xABCDEF;
    c.fontSize[4] = 6;
    c.fontStyle[0] = 7;
    c.TipoPapel = 21;
    c.Titulo = u"Balance año 2024"_s;
    c.Nivel0 = 2;
    c.CodResCta = u"00010001"_s;
    ASSERT_TRUE(settings.SaveReportSettings(u"Balance"_s));
    // The values as saved; the reload must give them back exactly.
    const tReportConf saved = c;

    ReportSettings again;
    // The section is loaded under a different case than it was saved, so section names must match
    // regardless of case. A section never written gives defaults again.
    again.LoadReportSettings(u"balance"_s);
    EXPECT_EQ(again.conf, saved);
    again.LoadReportSettings(u"Diario"_s);
    EXPECT_EQ(again.conf, tReportConf{});

    IniFile ini;
    ASSERT_TRUE(ini.load(settings.path()));
    const QStringList keys = ini.keys(u"Balance"_s);
    // Every field is written, 55 keys in the section. The listed names must appear exactly as
    // spelled, case included.
    EXPECT_EQ(keys.size(), 55);
    for (const char *key : {"MargenSup", "PathLogo", "FontTotal", "colorFondocuerpo1", "ClrFontEmpre",
                            "FontStyleTitulo", "nivel0", "nivel1", "Interlin", "Puntos", "Textpie"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key))) << key;
    // Colours are stored as plain integers: fontColor[2] comes back from the ClrFontEmpre key.
    EXPECT_EQ(ini.integer(u"Balance"_s, u"ClrFontEmpre"_s, 0), 0x123456);
}

TEST(ReportConf, KeysAreFoundWhateverTheirCaseAndSizesAreClamped)
{
    IniFile ini;
    // Keys in any case must be read into the canonical fields, and a decimal comma is accepted:
    // 12,5 becomes 12.5.
    ini.parse("[SumasySaldos]\r\nmargensup=12,5\r\nNIVEL0=3\r\nfonttotal=Tahoma\r\nFontSizeTitulo=30\r\n"
              "FontSizeCuerpo=3\r\nFontSizeEmpre=10\r\nColorFondoCuerpo1=255\r\n");
    tReportConf c = ReadReportConf(ini, u"sumasysaldos"_s);
    EXPECT_EQ(c.margenSup, 12.5);
    EXPECT_EQ(c.Nivel0, 3);
    EXPECT_EQ(c.fontName[5], u"Tahoma");
    EXPECT_EQ(c.ColorFondoCuerpo1, 255);
    // Out-of-range sizes are pulled into range. The title's 30 comes down to 12, the body's 3 goes
    // up to 6, 10 stays, and the page size, never set, ends at 8.
    ClampFontSizes(c);
    EXPECT_EQ(c.size(ReportFont::Titulo), 12);
    EXPECT_EQ(c.size(ReportFont::Cuerpo), 6);
    EXPECT_EQ(c.size(ReportFont::Empre), 10);
    EXPECT_EQ(c.size(ReportFont::Pagina), 8);
}

TEST_F(AccountFixture, PlanFiltersByClassAndRange)
{
    // Each case sets the three class flags gen, prov and cli and a code range, and lists the
    // dotted codes expected in order. prov alone keeps only Proveedor Uno (2.1) and cli alone only
    // Cliente Uno (1.3).
    const struct
    {
        bool gen, prov, cli;
        AccountRange range;
        const char *codes;
    } cases[] = {
        {true, true, true, AllAccounts, "1 1.1 1.2 1.3 2 2.1 3 3.1 3.1.1"},
        {true, false, false, AllAccounts, "1 1.1 1.2 2 3 3.1 3.1.1"},
        {false, true, false, AllAccounts, "2.1"},
        {false, false, true, AllAccounts, "1.3"},
        {true, true, true, {u"00010002"_s, u"0002"_s}, "1.2 1.3 2 2.1"}, // the end takes its sub-accounts
        {true, true, true, {u"0003"_s, u"0001"_s}, ""},
    };
    auto tr = begin();
    // Field 1 of each pipe-joined row is the dotted code. The reversed range 0003..0001 must give
    // an empty string, not the accounts swapped into order.
    for (const auto &c : cases) {
        QStringList codes;
        for (const QString &row : rows(QueryPlan(tr, {c.gen, c.prov, c.cli, c.range})))
            codes << row.section(u'|', 1, 1);
        EXPECT_EQ(codes.join(u' '), QString::fromLatin1(c.codes)) << c.gen << c.prov << c.cli;
    }
    const QStringList all = rows(QueryPlan(tr, {true, true, true, AllAccounts}));
    // The second row in full: stored code, dotted code, a 0 field, name, the name indented two
    // spaces per level below the first, level, abbreviation, and three amounts, all 0.00 in the
    // chart.
    EXPECT_EQ(all.value(1), u"00010001|1.1|0|Caja|  Caja|2|CAJ|0.00|0.00|0.00");
    // Ventas Contado, at level 3, is indented four spaces.
    EXPECT_EQ(all.value(8).section(u'|', 4, 5), u"    Ventas Contado|3");
}

TEST_F(AccountFixture, BalanceTotalsEachLevelOverThePeriod)
{
    auto tr = begin();
    // Each row carries the debits, credits and balance of the account together with all its
    // sub-accounts. ACTIVO's 1891.50 is Caja 1291.50 + Banco 500 + Cliente Uno 100, and 1891.50 −
    // 500 = 1391.50.
    BalanceQuery q{m_year, 0, AllAccounts, Year2024};
    const QStringList expected = {
        u"0001|1|0|ACTIVO|ACTIVO|1||1891.50|500.00|1391.50"_s,
        u"00010001|1.1|0|Caja|  Caja|2|CAJ|1291.50|500.00|791.50"_s,
        u"00010002|1.2|0|Banco|  Banco|2|BCO|500.00|0.00|500.00"_s,
        u"00010003|1.3|0|Cliente Uno|  Cliente Uno|2||100.00|0.00|100.00"_s,
        u"0002|2|0|PASIVO|PASIVO|1||0.00|50.00|-50.00"_s,
        u"00020001|2.1|0|Proveedor Uno|  Proveedor Uno|2||0.00|50.00|-50.00"_s,
        u"0003|3|0|RESULTADOS|RESULTADOS|1||0.00|1341.50|-1341.50"_s,
        u"00030001|3.1|0|Ventas|  Ventas|2||0.00|1341.50|-1341.50"_s,
        u"000300010001|3.1.1|0|Ventas Contado|    Ventas Contado|3|VTA|0.00|1341.50|-1341.50"_s,
    };
    EXPECT_EQ(rows(QueryBalance(tr, q)), expected);

    // Only March, only level 2, only accounts with movements.
    q.period = {QDate(2024, 3, 1), QDate(2024, 3, 31)};
    // The levels array starts at level 1, so only level-2 accounts remain. mode 1 also drops those
    // with no lines in March, which leaves out 1.3 and 3.1.
    q.levels = {false, true, false, false, false};
    q.mode = 1;
    QStringList march;
    for (const QString &row : rows(QueryBalance(tr, q)))
        march << row.section(u'|', 1, 1) + u' ' + row.section(u'|', 7, 9);
    EXPECT_EQ(march,
              (QStringList{u"1.1 50.00|500.00|-450.00"_s, u"1.2 500.00|0.00|500.00"_s, u"2.1 0.00|50.00|-50.00"_s}));

    // A period that starts and ends inside a month.
    q.period = {QDate(2024, 1, 15), QDate(2024, 3, 20)};
    QStringList days;
    for (const QString &row : rows(QueryBalance(tr, q)))
        days << row.section(u'|', 1, 1) + u' ' + row.section(u'|', 7, 9);
    EXPECT_EQ(days,
              (QStringList{u"1.1 50.00|500.00|-450.00"_s, u"1.2 500.00|0.00|500.00"_s, u"1.3 100.00|0.00|100.00"_s,
                           u"2.1 0.00|50.00|-50.00"_s, u"3.1 0.00|100.00|-100.00"_s}));
}

TEST_F(AccountFixture, SumasYSaldosGivesMonthAndAccumulatedSums)
{
    auto tr = begin();
    // With levels 2 to 2 there is one row per level-2 account and month with lines: the month's
    // debit, credit and balance, then the sums accumulated from the year's start. Caja's March row
    // adds 50/500 to January's 1234.50, giving 1284.50/500.00/784.50.
    const QStringList got = rows(QuerySumas(tr, {m_year, AllAccounts, Year2024, 2, 2}));
    const QStringList expected = {
        u"00010001|1.1|Caja|1|2024|1234.50|0.00|1234.50|1234.50|0.00|1234.50"_s,
        u"00010001|1.1|Caja|3|2024|50.00|500.00|-450.00|1284.50|500.00|784.50"_s,
        u"00010001|1.1|Caja|4|2024|7.00|0.00|7.00|1291.50|500.00|791.50"_s,
        u"00010002|1.2|Banco|3|2024|500.00|0.00|500.00|500.00|0.00|500.00"_s,
        u"00010003|1.3|Cliente Uno|1|2024|100.00|0.00|100.00|100.00|0.00|100.00"_s,
        u"00020001|2.1|Proveedor Uno|3|2024|0.00|50.00|-50.00|0.00|50.00|-50.00"_s,
        u"00030001|3.1|Ventas|1|2024|0.00|1334.50|-1334.50|0.00|1334.50|-1334.50"_s,
        u"00030001|3.1|Ventas|4|2024|0.00|7.00|-7.00|0.00|1341.50|-1341.50"_s,
    };
    EXPECT_EQ(got, expected);
    // Level 1 only, the first two months: the year's totals of each top account.
    const QStringList top = rows(QuerySumas(tr, {m_year, AllAccounts, {QDate(2024, 1, 1), QDate(2024, 2, 29)}, 1, 1}));
    EXPECT_EQ(top,
              (QStringList{u"0001|1|ACTIVO|1|2024|1334.50|0.00|1334.50|1334.50|0.00|1334.50"_s,
                           u"0003|3|RESULTADOS|1|2024|0.00|1334.50|-1334.50|0.00|1334.50|-1334.50"_s}));
    // June has no lines, so the query gives no rows at all, not rows of zeros.
    EXPECT_TRUE(rows(QuerySumas(tr, {m_year, AllAccounts, {QDate(2024, 6, 1), QDate(2024, 6, 30)}, 1, 5})).isEmpty());
}

TEST_F(AccountFixture, SumasStreamGivesTheRowsOfTheProcedure)
{
    auto tr = begin();
    // A line on an upper account too: it counts for itself and for the levels above.
    tr.exec(
        u"insert into pases (idasi, idej, cod, dh, imp, fecha) values (99, ?, '00030001', 'D', 250, '2024-02-01')"_s,
        {m_year});
    // The cases vary the level window, cut the range inside the tree, limit the period, pick an
    // empty month and take a span inside months. The stream has to match the procedure on each.
    const struct
    {
        AccountRange range;
        ReportPeriod period;
        int level0, level1;
    } cases[] = {
        {AllAccounts, Year2024, 1, 5},
        {AllAccounts, Year2024, 2, 2},
        {AllAccounts, Year2024, 1, 1},
        {AllAccounts, Year2024, 3, 5},
        {{u"00010002"_s, u"0003"_s}, Year2024, 1, 5},
        {{u"0002"_s, u"00030001"_s}, {QDate(2024, 1, 1), QDate(2024, 3, 31)}, 1, 3},
        {AllAccounts, {QDate(2024, 6, 1), QDate(2024, 6, 30)}, 1, 5},
        {AllAccounts, {QDate(2024, 1, 15), QDate(2024, 3, 15)}, 1, 5},
    };
    for (const auto &c : cases) {
        const SumasQuery q{m_year, c.range, c.period, c.level0, c.level1};
        QStringList streamed;
        // next() is called before each row(). The Cents amounts and other columns are formatted
        // here into the procedure's text form so the two lists can be compared whole.
        for (SumasStream s(tr, q); s.next();) {
            const SumasStream::Row &r = s.row();
            // Cents hold whole cents: 133450 becomes 1334.50, with the two decimals the query rows
            // use.
            auto money = [](Cents c) { return QString::number(double(c.value()) / 100, 'f', 2); };
            streamed << QStringList{r.cod,
                                    r.cod2,
                                    r.cuen,
                                    QString::number(r.mes),
                                    QString::number(r.an),
                                    money(r.deb1),
                                    money(r.hab1),
                                    money(r.deb1 - r.hab1),
                                    money(r.deb2),
                                    money(r.hab2),
                                    money(r.deb2 - r.hab2)}
                            .join(u'|');
        }
        EXPECT_EQ(streamed, rows(QuerySumas(tr, q)))
            << q.range.start.toStdString() << ' ' << q.level0 << '-' << q.level1;
    }
}

// Whatever changed the lines, and whether or not the monthly sums were folded since, the
// sums read as the lines themselves grouped by account and month.
TEST_F(AccountFixture, MonthlySumsFollowEveryChangeOfTheLines)
{
    // A whole year, a span starting and ending inside months, a span inside one month, and one
    // covering April, which loses all its lines below.
    const ReportPeriod periods[] = {Year2024,
                                    {QDate(2024, 1, 15), QDate(2024, 3, 20)},
                                    {QDate(2024, 3, 10), QDate(2024, 3, 20)},
                                    {QDate(2024, 2, 1), QDate(2024, 5, 31)}};
    // For each period, psumasmes must return exactly the pases lines grouped by account, year and
    // month, with debits and credits apart. step names the stage in any failure message.
    const auto check = [&](const char *step) {
        auto tr = begin();
        for (const ReportPeriod &p : periods) {
            const QStringList lines = rows(tr.query(
                u"select cast(cod as varchar(20) character set octets), extract(year from fecha), extract(month from fecha),"
                " sum(iif(dh = 'D', imp, 0)), sum(iif(dh = 'D', 0, imp)) from pases"
                " where idej = ? and fecha between ? and ? group by 1, 2, 3 order by 1, 2, 3"_s,
                {m_year, p.start, p.end}));
            // Guards against both sides being empty, which would let the comparison pass without
            // proving anything.
            EXPECT_FALSE(lines.isEmpty());
            EXPECT_EQ(rows(tr.query(u"select * from psumasmes(?, ?, ?)"_s, {m_year, p.start, p.end})), lines)
                << step << ' ' << p.start.toString(Qt::ISODate).toStdString();
        }
    };
    // Counts the year's sumasmes rows still marked pendiente = 1, those a fold has not yet taken
    // in.
    const auto pending = [&] {
        auto tr = begin();
        db::Statement s = tr.query(u"select count(*) from sumasmes where idej = ? and pendiente = 1"_s, {m_year});
        s.next();
        return s.integer(0);
    };
    check("inserted");

    auto tr = begin();
    // Each statement changes the lines in a different way: amount, side, account, a date moved to
    // another month, a field no sum uses, a deletion, and an insert of no amount. The sums must
    // follow every change without any fold.
    tr.exec(u"update pases set imp = imp + 1 where cod = '00010001' and fecha = '2024-01-10'"_s);
    tr.exec(u"update pases set dh = 'C' where cod = '00010001' and fecha = '2024-03-20'"_s);
    tr.exec(u"update pases set cod = '00010003' where cod = '00010002'"_s);
    tr.exec(u"update pases set fecha = '2024-05-31' where fecha = '2024-01-15'"_s);
    tr.exec(u"update pases set detalle = 'sin efecto' where fecha = '2024-03-10'"_s);
    tr.exec(u"delete from pases where fecha = '2024-04-10'"_s); // April has no lines left
    tr.exec(u"insert into pases (idasi, idej, cod, dh, imp, fecha) values (50, ?, '00010002', 'D', 0, '2024-02-02')"_s,
            {m_year}); // a line of no amount still makes a month
    tr.commit();
    check("changed");

    // FoldMonthlySums returns true once it has folded. Afterwards nothing is left pending and the
    // sums still read the same.
    EXPECT_TRUE(FoldMonthlySums(m_state.company.connect(), m_year));
    EXPECT_EQ(pending(), 0);
    check("folded");

    // Lines another user has not committed yet stay pending; a second fold at work gives way.
    tr = begin();
    tr.exec(u"update pases set imp = 1 where cod = '00010001'"_s);
    tr.commit();
    // other inserts a line and holds it uncommitted while the fold runs.
    db::Transaction other = begin();
    other.exec(
        u"insert into pases (idasi, idej, cod, dh, imp, fecha) values (51, ?, '00010001', 'C', 300, '2024-03-01')"_s,
        {m_year});
    // An Upkeep transaction already executing pplegarsumas keeps the fold busy, so a second
    // FoldMonthlySums must return false.
    db::Transaction running = m_state.company.connect().begin(db::TransactionKind::Upkeep);
    running.exec(u"execute procedure pplegarsumas(?)"_s, {m_year});
    EXPECT_FALSE(FoldMonthlySums(m_state.company.connect(), m_year));
    running.commit();
    other.commit();
    // Committed only after the fold, the other user's line is the one row still pending.
    EXPECT_EQ(pending(), 1); // the other user's line
    check("folded while another user posted");
    // A fold with nothing in its way takes that line in too.
    EXPECT_TRUE(FoldMonthlySums(m_state.company.connect(), m_year));
    EXPECT_EQ(pending(), 0);
    check("folded again");
}

TEST_F(AccountFixture, ReportPagesMatchTheirGoldenDumps)
{
    auto tr = begin();
    // All three forms use the same smallPages() settings, so a change there alters every one of
    // these golden dumps.
    TInfCtasForm plan(smallPages(), m_state.companyData, {true, true, true, AllAccounts});
    ExpectGolden(u"plan_de_cuentas.txt"_s, generate(plan, tr).dump());
    TInfBalForm balance(smallPages(), m_state.companyData, {m_year, 0, AllAccounts, Year2024});
    ExpectGolden(u"balance.txt"_s, generate(balance, tr).dump());
    TFInfSumas sumas(smallPages(), m_state.companyData, {m_year, AllAccounts, Year2024, 1, 5});
    ExpectGolden(u"sumas_y_saldos.txt"_s, generate(sumas, tr).dump());
}

TEST_F(AccountFixture, BalanceShowsLevelsSumsAndCount)
{
    auto tr = begin();
    BalanceQuery q{m_year, 0, AllAccounts, Year2024};
    // Only levels 1 and 3 are printed: the three top accounts and Ventas Contado, which gives the
    // footer's count of 4 records.
    q.levels = {true, false, true, false, false};
    TInfBalForm form(tReportConf{}, m_state.companyData, q);
    const report::PageDocument doc = generate(form, tr);
    ASSERT_EQ(doc.pageCount(), 1);
    // The letters are printed apart from their digits: read them together.
    const QStringList texts =
        reporttest::pageTexts(doc, 1).join(u'|').replace(u"| D"_s, u" D"_s).replace(u"| C"_s, u" C"_s).split(u'|');
    for (const QString &t : {u"Periodo : 01/2024 - 12/2024"_s, u"1.391,50 D"_s, u"1.341,50 C"_s, u"Página 1"_s,
                             u"Suma Nivel 1.............."_s, u"Suma Nivel 2.............."_s,
                             u"NUBO - 4 registros procesados"_s, u"Calle 1 - 1000 - Buenos Aires"_s, u"Domic:"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    // Level 1: 1391.50 D + 50 C + 1341.50 C = 0; level 2 is not printed and sums to 0.
    EXPECT_EQ(texts.count(u"0,00"_s), 4) << texts.join(u" | ").toStdString();
    // Caja's balance is a level-2 amount, so it must not appear.
    EXPECT_FALSE(texts.contains(u"791,50 D"_s));
    // RESULTADOS, Ventas Contado and the sum of level 3.
    EXPECT_EQ(texts.count(u"1.341,50 C"_s), 3);
}

TEST_F(AccountFixture, BalanceLevelSumsLineUpWithTheLevelAmounts)
{
    auto tr = begin();
    TInfBalForm form(tReportConf{}, m_state.companyData, {m_year, 0, AllAccounts, Year2024});
    const report::PageDocument doc = generate(form, tr);
    const report::Page &page = doc.page(0);
    // Where the digits of each amount end (amounts are right-aligned): one edge per level,
    // whether an amount has its letter or, as a zero sum, none.
    static const QRegularExpression amount(u"^[0-9.]+,[0-9]{2}( [DC])?$"_s);
    std::set<int> ends;
    for (const report::PageItem &item : page.items) {
        const QString text = doc.itemText(page, item);
        if (item.kind != report::ItemKind::Text || !amount.match(text).hasMatch())
            continue;
        // Right-aligned text ends at x + w. For an amount with a letter, the width of " D" or " C"
        // is taken off so the edge is where its digits end.
        qreal end = item.x + item.w;
        if (text.endsWith(u" D"_s) || text.endsWith(u" C"_s))
            end -= report::TextWidth(doc.style(item.style).font, text.right(2));
        // Rounded, so edges that differ only by a fraction of a unit count as one.
        ends.insert(qRound(end));
    }
    // Five distinct edges, one per level column; a level sum out of line would add a sixth.
    EXPECT_EQ(ends.size(), 5u);
}

TEST_F(AccountFixture, FrameHonoursPageNumbersDateAndDottedLines)
{
    auto tr = begin();
    tReportConf c;
    // Numbering starts at 5, IncFecha puts the date into the footer, and Puntos draws dotted
    // lines.
    c.Pagina = 5;
    c.IncFecha = true;
    c.Puntos = true;
    TInfCtasForm form(c, m_state.companyData, {true, true, true, AllAccounts});
    report::PageDocument doc = generate(form, tr);
    const QStringList texts = reporttest::pageTexts(doc, 1);
    EXPECT_TRUE(texts.contains(u"Página 5"_s));
    const QString footer = texts.filter(u"registros procesados"_s).value(0);
    // Nine accounts processed, then " - " and the date that IncFecha adds.
    EXPECT_TRUE(footer.startsWith(u"NUBO - 9 registros procesados - "_s)) << footer.toStdString();
    EXPECT_TRUE(footer.contains(u"  "_s));
    int lines = 0;
    for (const report::PageItem &item : doc.page(0).items)
        lines += item.kind == report::ItemKind::Line;
    EXPECT_EQ(lines, 9);

    // Body lines alternate from the first background.
    QStringList fills;
    // Boxes as tall as the detail band are the body backgrounds, collected in print order.
    for (const report::PageItem &item : doc.page(0).items)
        if (item.kind == report::ItemKind::Box && item.h == form.report.detail.height)
            fills << doc.style(item.style).fill.name();
    ASSERT_GE(fills.size(), 3);
    EXPECT_EQ(fills.mid(0, 3), (QStringList{u"#ffffff"_s, u"#ecf2ff"_s, u"#ffffff"_s}));

    c.Numerar = false;
    TInfCtasForm unnumbered(c, m_state.companyData, {true, true, true, AllAccounts});
    // With Numerar off, no page carries the page label at all.
    EXPECT_TRUE(allTexts(generate(unnumbered, tr)).indexOf(u"Página"_s) < 0);
}

TEST_F(AccountFixture, EmptyTrialBalanceHasNoPagesButTheOthersKeepTheirFrame)
{
    auto tr = begin();
    const ReportPeriod june{QDate(2024, 6, 1), QDate(2024, 6, 30)};
    TFInfSumas sumas(tReportConf{}, m_state.companyData, {m_year, AllAccounts, june, 1, 5});
    // June has no lines, so the trial balance produces an empty document and offers a message
    // instead.
    EXPECT_TRUE(generate(sumas, tr).isEmpty());
    EXPECT_FALSE(sumas.emptyMessage().isEmpty());
    TInfBalForm balance(tReportConf{}, m_state.companyData, {m_year, 1, AllAccounts, june});
    // The balance over June has no rows either, yet it still gets one page: the frame, the level-5
    // sum line and a count of 0.
    const report::PageDocument doc = generate(balance, tr);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(reporttest::pageTexts(doc, 1).contains(u"Suma Nivel 5.............."_s));
    EXPECT_TRUE(reporttest::pageTexts(doc, 1).contains(u"NUBO - 0 registros procesados"_s));
}

TEST_F(AccountFixture, PdfOfEachReportShowsFrameCountAndFigures)
{
    auto tr = begin();
    tReportConf c;
    c.Titulo = u"Informe de prueba"_s;
    c.fontName.fill(u"DejaVu Sans"_s);
    TInfCtasForm plan(c, m_state.companyData, {true, true, true, AllAccounts});
    TInfBalForm balance(c, m_state.companyData, {m_year, 0, AllAccounts, Year2024});
    TFInfSumas sumas(c, m_state.companyData, {m_year, AllAccounts, Year2024, 1, 5});
    // Each case names a form, its PDF file and the texts specific to it. Every file is also
    // checked for the title, the page label, and the company's name and number. The trial balance
    // footer counts accounts and movements rather than records.
    const struct
    {
        ReportForm *form;
        const char *name;
        QStringList texts;
    } cases[] = {
        {&plan, "plan.pdf", {u"NUBO - 9 registros procesados"_s, u"Ventas Contado"_s, u"Ingr.Brut:"_s}},
        {&balance, "balance.pdf", {u"NUBO - 9 registros procesados"_s, u"1.391,50 D"_s, u"Suma Nivel 3"_s}},
        {&sumas,
         "sumas.pdf",
         {u"NUBO - Registros procesados : 9 cuenta(s) y 16 movimientos"_s, u"1.334,50"_s,
          u"Calle 1 1000 Buenos Aires"_s}},
    };
    for (const auto &k : cases) {
        const QString file = m_work.file(QString::fromLatin1(k.name));
        // WritePdf returns an empty string on success and an error message otherwise.
        ASSERT_EQ(report::WritePdf(generate(*k.form, tr), file), QString());
        const QString text = pdfText(file);
        for (const QString &t :
             k.texts + QStringList{u"Informe de prueba"_s, u"Página 1"_s, u"Ejemplo S.A."_s, u"30-12345678-9"_s})
            EXPECT_TRUE(text.contains(t)) << k.name << ": " << t.toStdString();
    }
}

// The demo company's chart, balance and trial balance, each laid out (as the preview does),
// printed on a PDF printer and written to PDF; the figures are checked against its journal.
TEST(DemoCompany, EachReportIsPrintedAndWrittenWithTheJournalFigures)
{
    testsupport::TempWorkFolder work;
    // A copy of the demo0.fdb template inside the temporary folder, so the template itself is left
    // as it was.
    const db::ConnectionParams params{testsupport::copyTemplate(work.path(), "demo0.fdb")};
    db::Transaction tr = db::OpenCompanyConnection(params);
    const CompanyData company = LoadCompanyData(tr);
    ASSERT_FALSE(company.nombre.isEmpty());
    // One pass over all lines gives the latest year id, total debits, total credits and the number
    // of accounts. A balanced journal has equal totals.
    db::Statement totals = tr.query(u"select max(idej), sum(iif(dh = 'D', imp, 0)), sum(iif(dh = 'D', 0, imp)), "
                                    "(select count(*) from cuentas) from pases"_s);
    ASSERT_TRUE(totals.next());
    const int year = int(totals.integer(0));
    ASSERT_GT(totals.integer(1), 0);
    EXPECT_EQ(totals.integer(1), totals.integer(2));
    const qint64 accounts = totals.integer(3);
    db::Statement bounds = tr.query(u"select fech1, fech2 from ejerc where id = ?"_s, {year});
    ASSERT_TRUE(bounds.next());
    // The period is that year's whole span, read from ejerc.
    const ReportPeriod period{bounds.date(0), bounds.date(1)};
    const AccountRange range = FullAccountRange(tr);
    const SumasQuery sumasQuery{year, range, period, 1, 5};
    // pSumySal2 over levels 1 to 5 gives the number of accounts and movements that the trial
    // balance footer must report.
    db::Statement counted = tr.query(u"select count(distinct cod), count(*) from pSumySal2(?, ?, ?, ?, ?, 1, 5)"_s,
                                     {year, range.start, range.end, period.start, period.end});
    ASSERT_TRUE(counted.next());

    // Each account with lines: its debits, credits and balance, from its lines alone.
    QStringList balanceFigures, sumasFigures;
    db::Statement perAccount = tr.query(u"select cod, sum(iif(dh = 'D', imp, 0)), sum(iif(dh = 'D', 0, imp)) "
                                        "from pases where idej = ? group by cod"_s,
                                        {year});
    // For each account with lines, only a nonzero balance gets a balance figure: debit-side with
    // D, credit-side with C. The third, empty section of the pattern leaves a zero blank.
    while (perAccount.next()) {
        const qint64 d = perAccount.integer(1), h = perAccount.integer(2);
        if (d != h)
            balanceFigures << Cents(d - h).format(u",0.00 D;,0.00 C;");
        // Debits and credits are also listed as plain figures for the trial balance columns.
        sumasFigures << Cents(d).format(u",0.00") << Cents(h).format(u",0.00");
    }
    ASSERT_FALSE(balanceFigures.isEmpty());

    tReportConf c;
    c.Titulo = u"Informe de la demostración"_s;
    c.fontName.fill(u"DejaVu Sans"_s);
    TInfCtasForm plan(c, company, {true, true, true, range});
    TInfBalForm balance(c, company, {year, 0, range, period});
    TFInfSumas sumas(c, company, sumasQuery);
    // The chart and balance footers count every account in cuentas.
    const QString countOfAccounts = u"NUBO - "_s + QString::number(accounts) + u" registros procesados"_s;
    const struct
    {
        ReportForm *form;
        const char *name;
        QStringList texts;
    } cases[] = {
        {&plan, "plan", {countOfAccounts}},
        // The level-1 balances add up to nothing: debits equal credits.
        {&balance, "balance", QStringList{countOfAccounts, u"Suma Nivel 1"_s} + balanceFigures},
        {&sumas, "sumas",
         QStringList{u"NUBO - Registros procesados : "_s + QString::number(counted.integer(0)) + u" cuenta(s) y "_s
                     + QString::number(counted.integer(1)) + u" movimientos"_s}
             + balanceFigures + sumasFigures},
    };
    for (const auto &k : cases) {
        const report::PageDocument doc = generate(*k.form, tr);
        ASSERT_GT(doc.pageCount(), 0) << k.name;
        const QString written = work.file(QString::fromLatin1(k.name) + u".pdf"_s);
        // The document is written once straight to PDF and once through PrintDocument into an
        // output file. Both outputs are read back below and must carry the same texts.
        ASSERT_EQ(report::WritePdf(doc, written, c.Titulo), QString());
        report::PrintOptions options;
        options.outputFileName = work.file(QString::fromLatin1(k.name) + u"-impreso.pdf"_s);
        ASSERT_EQ(report::PrintDocument(doc, options, c.Titulo), QString());
        for (const QString &pdf : {written, options.outputFileName}) {
            const QString text = pdfText(pdf);
            for (const QString &t : k.texts + QStringList{c.Titulo, company.nombre, u"Página 1"_s})
                EXPECT_TRUE(text.contains(t)) << k.name << " " << pdf.toStdString() << ": " << t.toStdString();
            // The last page's label shows the document's page count, so numbering reaches the end
            // in both outputs.
            EXPECT_TRUE(text.contains(u"Página "_s + QString::number(doc.pageCount()))) << k.name;
        }
    }
}

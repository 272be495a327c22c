/*
 * Tests render the journal, summary, ledger, analysis and chart forms into paged documents and
 * check their texts, layout items and PDF output. Most tests use the JournalFixture data through
 * generate(form, tr) and read each page's texts with pageTexts. DemoReports instead copies a demo
 * company database into a temporary folder and compares the text that the external pdftotext tool
 * extracts with figures queried straight from the tables. Helpers build journal queries, cut a
 * page's body out between its column header and its footer, and add long entries so that entries
 * and accounts break across pages.
 */
#include "db/statement.h"
#include "reports/engine/pagedocument.h"
#include "reports/engine/pageoutput.h"
#include "reports/engine/textmeasure.h"
#include "reports/tests/accountfixture.h"
#include "reports/tests/journalfixture.h"
#include "reports/tests/reporttestdata.h"
#include "reports/tests/reporttesthelpers.h"
#include "reports/tinfctasform.h"
#include "reports/tinfdiarioform.h"
#include "reports/tinfomayform.h"
#include "reports/tinfresctafrm.h"
#include "reports/tinfresumform.h"

#include <QProcess>

using namespace Qt::StringLiterals;
using namespace reporttest;

namespace {

const ReportPeriod Year{QDate(2024, 1, 1), QDate(2024, 12, 31)};
// A range by code from 0001 to 0004, which takes every account of the fixture, as the
// one-page-per-account ledger test relies on.
const AccountRange AllAccounts{u"0001"_s, u"0004"_s};

// pageTexts numbers pages from 1 here, while doc.page() elsewhere takes a 0-based index.
QStringList allTexts(const report::PageDocument &doc)
{
    QStringList texts;
    for (int page = 1; page <= doc.pageCount(); ++page)
        texts << reporttest::pageTexts(doc, page);
    return texts;
}

// An empty string from WritePdf means the file was written. pdftotext is run with -layout and its
// output read from stdout ("-"), waiting up to 60 seconds. NFKC folds compatibility characters, so
// "Nº" reads "No", which is why the PDF tests look for "Asiento N".
QString pdfText(const report::PageDocument &doc, const QString &file)
{
    EXPECT_EQ(report::WritePdf(doc, file), QString());
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Defaults to the plain journal over the whole Year; every other field keeps its JournalQuery
// default.
JournalQuery journal(int year, JournalQuery::Form form = JournalQuery::Form::Journal, ReportPeriod period = Year)
{
    JournalQuery q;
    q.form = form;
    q.fiscalYear = year;
    q.period = period;
    return q;
}

// The label with its dot leader and trailing space, since texts are compared whole.
const QString SumasIguales = u"Sumas iguales. . . . . . . "_s;

// The texts of a page between its column header (ending in `lastTitle`) and its page footer.
QStringList flowTexts(const report::PageDocument &doc, int page, const QString &lastTitle)
{
    const QStringList texts = reporttest::pageTexts(doc, page);
    // If lastTitle is not on the page, indexOf gives −1 and the flow starts at the page's first
    // text.
    const qsizetype start = texts.indexOf(lastTitle) + 1;
    qsizetype end = start;
    // The footer begins with "NUBO - "; a page without one runs to its last text.
    while (end < texts.size() && !texts[end].startsWith(u"NUBO - "_s))
        ++end;
    return texts.mid(start, end - start);
}

// A journal whose pages each open with an entry's header (date, "Asiento Nº", number,
// description) and never with its sums alone; returns how many pages go on with the entry of
// the page before.
int expectEntryHeadersOpenEveryPage(const report::PageDocument &doc, const char *name)
{
    int continued = 0;
    QString lastEntry;
    for (int page = 1; page <= doc.pageCount(); ++page) {
        const QStringList flow = flowTexts(doc, page, u"Haber"_s);
        // The flow opens with date, "Asiento Nº", number and description, so index 1 is the label
        // and index 4 the first text after the header.
        EXPECT_EQ(flow.value(1), u"Asiento Nº"_s) << name << " page " << page;
        EXPECT_NE(flow.value(4), SumasIguales) << name << " page " << page;
        // The bool adds 1 when this page opens with the entry number last headed on the page
        // before.
        continued += flow.value(2) == lastEntry;
        // The number after the page's last header is what the next page must repeat if it goes on
        // with that entry.
        lastEntry = flow.value(flow.lastIndexOf(u"Asiento Nº"_s) + 1);
    }
    return continued;
}

// Journal entries of 2 to 25 lines in March 2024, each debiting Caja and accounts 1.4 to 1.26
// of its own and crediting Ventas: long entries, long summaries and a long Caja in the ledger.
// Returns their ids.
std::vector<int> addLongEntries(db::Transaction &tr, int year)
{
    std::vector<int> ids;
    // Accounts 00010004 to 00010026, the number padded to four digits, so every middle line of the
    // longest entry has an account of its own.
    for (int k = 4; k <= 26; ++k)
        tr.exec(u"insert into cuentas (cod, cuenta, imp, clase) values (?, ?, 1, 0)"_s,
                {u"0001%1"_s.arg(k, 4, 10, QChar(u'0')), u"Cuenta %1"_s.arg(k)});
    for (int lines = 2; lines <= 25; ++lines) {
        const QDate date(2024, 3, lines);
        // LastInsertedId returns the new asientos id. Entries are numbered 102 to 125 and dated 2
        // to 25 March, one per line count.
        const qint64 id = db::LastInsertedId(
            tr, u"insert into asientos (idej, num, clas, fecha, descrip) values (?, ?, 0, ?, ?)"_s,
            {year, 100 + lines, date, u"Asiento de %1 líneas"_s.arg(lines)});
        ids.push_back(int(id));
        for (int nro = 1; nro <= lines; ++nro) {
            const bool last = nro == lines;
            const QString cod = last ? u"00040001"_s
                : nro == 1           ? u"00010001"_s
                                     : u"0001%1"_s.arg(nro + 2, 4, 10, QChar(u'0'));
            tr.exec(u"insert into pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep) "
                    "values (?, ?, ?, ?, ?, ?, 'Línea', ?, 0, 0)"_s,
                    {id, year, nro, cod, last ? u"C"_s : u"D"_s, last ? (lines - 1) * 1000 : 1000, date});
        }
    }
    return ids;
}

} // namespace

// Each form is rendered on small pages and its dump compared with a stored golden file. The
// whole-period summary covers January to November, numbered from 3. The ledger runs from February
// with both options set, and the analysis covers Caja by month and by November's days.
TEST_F(JournalFixture, JournalReportsMatchTheirGoldenDumps)
{
    auto tr = begin();
    const CompanyData &company = m_state.companyData;
    TInfDiarioForm diario(smallPages(), company, journal(m_year), true);
    ExpectGolden(u"diario.txt"_s, generate(diario, tr).dump());
    JournalQuery whole = journal(m_year, JournalQuery::Form::WholePeriod, {QDate(2024, 1, 1), QDate(2024, 11, 30)});
    whole.first = 3;
    TInfDiarioForm resumen(smallPages(), company, whole, true);
    ExpectGolden(u"diario_resumido_periodo.txt"_s, generate(resumen, tr).dump());
    TInfResumForm porMes(smallPages(), company, journal(m_year, JournalQuery::Form::ByMonth), false);
    ExpectGolden(u"diario_resumido_mes.txt"_s, generate(porMes, tr).dump());
    TInfResumForm comprasVentas(smallPages(), company, journal(m_year, JournalQuery::Form::ByMonthPurchasesSales),
                                true);
    ExpectGolden(u"diario_resumido_compras_ventas.txt"_s, generate(comprasVentas, tr).dump());
    TInfoMayForm mayor(smallPages(), company, {m_year, AllAccounts, {QDate(2024, 2, 1), QDate(2024, 12, 31)}, true},
                       {true, true});
    ExpectGolden(u"mayor.txt"_s, generate(mayor, tr).dump());
    TInfResCtaFrm meses(smallPages(), company, {m_year, u"00010001"_s, false, {}});
    ExpectGolden(u"analisis_meses.txt"_s, generate(meses, tr).dump());
    TInfResCtaFrm dias(smallPages(), company, {m_year, u"00010001"_s, true, QDate(2024, 11, 1)});
    ExpectGolden(u"analisis_dias.txt"_s, generate(dias, tr).dump());
}

TEST_F(JournalFixture, JournalPrintsEachEntryWithItsSumsAndTellsSharedNumbersApart)
{
    auto tr = begin();
    // The last TInfDiarioForm argument turns the "Sumas iguales" rows on or off; the entry headers
    // stay the same either way.
    for (bool sumas : {true, false}) {
        TInfDiarioForm form(tReportConf{}, m_state.companyData, journal(m_year), sumas);
        const QStringList texts = allTexts(generate(form, tr));
        EXPECT_EQ(texts.count(u"Asiento Nº"_s), 8);
        // n3 twice: the purchase and the sale are two entries with their own sums.
        EXPECT_EQ(texts.count(u"Compra a Proveedor Uno"_s) + texts.count(u"Venta a Cliente Uno"_s), 2);
        EXPECT_EQ(texts.count(u"Sumas iguales. . . . . . . "_s), sumas ? 8 : 0);
        EXPECT_EQ(texts.count(u"200,00"_s), sumas ? 6 : 4); // four lines and the sums of the purchase
        EXPECT_TRUE(texts.contains(u"123,45"_s));           // 12345 cents in the Debe column
        EXPECT_TRUE(texts.contains(u"NUBO - Registros procesados: 8 asiento(s) y 22 movimientos"_s));
        EXPECT_TRUE(texts.contains(u"01/02/2024"_s));
    }
}

TEST_F(JournalFixture, LedgerCarriesBalancesShowsOwnRowsAndSeparatesAccounts)
{
    auto tr = begin();
    // Caja alone from 01/02 to 01/12 with monthly totals. The first option puts each account on
    // its own page, the second brings the earlier balance forward as "Anterior".
    const LedgerQuery caja{m_year, {u"00010001"_s, u"00010001"_s}, {QDate(2024, 2, 1), QDate(2024, 12, 1)}, true};
    TInfoMayForm carried(tReportConf{}, m_state.companyData, caja, {false, true});
    const report::PageDocument doc = generate(carried, tr);
    // The footer counts 4 movements: the two dated lines and the two month-total rows the
    // procedure returns.
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList texts = reporttest::pageTexts(doc, 1);
    const QStringList expected{u"Anterior. . ."_s,
                               u"1.100,00"_s,
                               u"1.100,00 D"_s,
                               u"1.050,00 D"_s,
                               u"TOTALES 11/2024"_s,
                               u"50,00 C"_s,
                               u"1.173,45 D"_s,
                               u"Totales. . ."_s,
                               u"1.223,45"_s,
                               u"50,00"_s,
                               u"NUBO - Registros procesados: 1 cuenta(s) y 4 movimientos"_s};
    for (const QString &t : expected)
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    // The month-total rows show no date: two dated movements only.
    EXPECT_EQ(texts.count(u"30/11/2024"_s) + texts.count(u"01/12/2024"_s) + texts.count(u"31/12/2024"_s), 2);

    // Without bringing forward, the balance starts at zero: −50,00 then +123,45 leaves 73,45 D.
    TInfoMayForm plain(tReportConf{}, m_state.companyData, caja, {false, false});
    const QStringList plainTexts = allTexts(generate(plain, tr));
    EXPECT_FALSE(plainTexts.contains(u"Anterior. . ."_s));
    EXPECT_TRUE(plainTexts.contains(u"50,00 C"_s)); // first movement from zero
    EXPECT_TRUE(plainTexts.contains(u"73,45 D"_s)); // and the account's balance of the period

    // The whole closed year, one account per page. The zero balance prints as "0,00" with two
    // trailing spaces, on the last line and in the totals of each of the 8 accounts, hence 16.
    const LedgerQuery all{m_year, AllAccounts, Year, false};
    TInfoMayForm separate(tReportConf{}, m_state.companyData, all, {true, false});
    const report::PageDocument pages = generate(separate, tr);
    ASSERT_EQ(pages.pageCount(), 8); // every account with lines
    for (int page = 1; page <= pages.pageCount(); ++page)
        EXPECT_EQ(reporttest::pageTexts(pages, page).count(u"Cuenta:"_s), 1) << page;
    // Closed year: every account's last line and its totals end at zero.
    EXPECT_EQ(allTexts(pages).count(u"0,00  "_s), 16);
}

TEST_F(JournalFixture, LongEntriesOpenEveryPageWithTheirHeaderAndEndWithTheirLastLines)
{
    auto tr = begin();
    const std::vector<int> ids = addLongEntries(tr, m_year);
    const CompanyData &company = m_state.companyData;
    // Each entry alone: one of them fills its first page just short of its sums.
    for (const int id : ids) {
        // Entry form with one id: each long entry is printed alone, and every page it spans must
        // open with its header.
        JournalQuery one = journal(m_year, JournalQuery::Form::Entry);
        one.entry = id;
        TInfDiarioForm entry(smallPages(), company, one, true);
        expectEntryHeadersOpenEveryPage(generate(entry, tr), "one entry");
    }
    TInfDiarioForm diario(smallPages(), company, journal(m_year), true);
    const report::PageDocument doc = generate(diario, tr);
    // In the full journal at least five page breaks fall inside an entry and repeat its header.
    EXPECT_GE(expectEntryHeadersOpenEveryPage(doc, "journal"), 5);
    // The counts are not fooled by the repeated headers.
    EXPECT_TRUE(allTexts(doc).contains(u"NUBO - Registros procesados: 32 asiento(s) y 346 movimientos"_s));

    // The summaries are checked for at least one page that goes on with an entry.
    TInfDiarioForm whole(smallPages(), company, journal(m_year, JournalQuery::Form::WholePeriod), true);
    EXPECT_GE(expectEntryHeadersOpenEveryPage(generate(whole, tr), "whole period"), 1);
    TInfResumForm byMonth(smallPages(), company, journal(m_year, JournalQuery::Form::ByMonth), true);
    EXPECT_GE(expectEntryHeadersOpenEveryPage(generate(byMonth, tr), "by month"), 1);
}

TEST_F(JournalFixture, LedgerPageThatBeginsMidAccountShowsTheAccountAndTheBalanceBroughtForward)
{
    auto tr = begin();
    addLongEntries(tr, m_year);
    // February to year end on small pages with the balance brought forward. The long Caja entries
    // make accounts break across pages.
    const LedgerQuery q{m_year, AllAccounts, {QDate(2024, 2, 1), QDate(2024, 12, 31)}, false};
    TInfoMayForm form(smallPages(), m_state.companyData, q, {false, true});
    const report::PageDocument doc = generate(form, tr);
    int continued = 0;
    // Every page's flow must open with an account header, whether it starts a new account or goes
    // on with one.
    for (int page = 2; page <= doc.pageCount(); ++page) {
        const QStringList before = flowTexts(doc, page - 1, u"Saldo"_s), here = flowTexts(doc, page, u"Saldo"_s);
        EXPECT_EQ(here.value(0), u"Cuenta:"_s) << page;
        // A page ending mid-account closes with a four-text "Transporte" row; pages without one
        // start a fresh account and are skipped.
        if (before.value(before.size() - 4) != u"Transporte"_s)
            continue;
        // The page goes on with the account of the page before, from its last balance.
        ++continued;
        // The first three texts repeat the last account header of the page before.
        const qsizetype account = before.lastIndexOf(u"Cuenta:"_s);
        EXPECT_EQ(here.mid(0, 3), before.mid(account, 3)) << page;
        // The carried row comes next: the same four texts as the Transporte row that closed the
        // page before.
        EXPECT_EQ(here.mid(3, 4), before.mid(before.size() - 4)) << page;
        // The carried balance, the fourth of those texts, equals the balance of the last movement
        // above the Transporte row.
        EXPECT_EQ(here.value(6), before.value(before.size() - 5)) << page; // the last line's balance
    }
    EXPECT_GE(continued, 2); // Caja's 27 lines alone fill three pages
    const QStringList texts = allTexts(doc);
    // "Anterior" heads each account once, but not a page that goes on with one.
    EXPECT_EQ(texts.count(u"Anterior. . ."_s), texts.count(u"Cuenta:"_s) - continued);
    // Caja: 1.100,00 brought from January, 24 × 10,00 in March, the rest as before.
    const qsizetype cajaTotals = texts.indexOf(u"Totales. . ."_s);
    // Caja's debits are 1.100,00 + 240,00 + 123,45 = 1.463,45, its credits 50,00 + 1.173,45 =
    // 1.223,45, and the difference is 240,00 D.
    EXPECT_EQ(texts.mid(cajaTotals + 1, 3), (QStringList{u"1.463,45"_s, u"1.223,45"_s, u"240,00 D"_s}));
}

TEST_F(JournalFixture, CompanyAddressShowsWholeOnEveryReport)
{
    auto tr = begin();
    // A long address forces the page header to wrap it.
    tr.exec(u"update empresa set domicilio = 'Avenida Presidente Figueroa Alcorta 3415, piso 12, oficina B'"_s);
    const CompanyData company = LoadCompanyData(tr);
    // The expected text is the address followed by the suffix the fixture's company data adds
    // after it.
    const QString address = company.domicilio + u" - 2000 - Rosario"_s;
    std::vector<std::unique_ptr<ReportForm>> forms;
    forms.push_back(std::make_unique<TInfDiarioForm>(smallPages(), company, journal(m_year), true));
    forms.push_back(std::make_unique<TInfoMayForm>(smallPages(), company, LedgerQuery{m_year, AllAccounts, Year, false},
                                                   TInfoMayForm::Options{}));
    forms.push_back(
        std::make_unique<TInfResCtaFrm>(smallPages(), company, AnalysisQuery{m_year, u"00010001"_s, false, {}}));
    forms.push_back(std::make_unique<TInfCtasForm>(smallPages(), company, PlanQuery{true, true, true, AllAccounts}));
    for (auto &form : forms) {
        const report::PageDocument doc = generate(*form, tr);
        ASSERT_FALSE(doc.isEmpty());
        const report::Page &page = doc.page(0);
        // Every text of the page header fits its place: nothing is cut off on paper or hidden
        // in the PDF.
        const int headerBottom = form->report.layout.body().top() + form->report.pageHeader.height;
        for (const report::PageItem &item : page.items)
            if (item.kind == report::ItemKind::Text && item.y < headerBottom) {
                EXPECT_LE(report::TextWidth(doc.style(item.style).font, doc.itemText(page, item)), item.w)
                    << doc.itemText(page, item).toStdString();
            }
        // The address is told line after line under its label.
        const QStringList texts = reporttest::pageTexts(doc, 1);
        // The address runs from the first text beginning "Avenida" up to the one beginning "CUIT",
        // which must split it over more than one line and, rejoined with spaces, give it whole.
        qsizetype i = 0;
        while (i < texts.size() && !texts[i].startsWith(u"Avenida"_s))
            ++i;
        QStringList lines;
        for (; i < texts.size() && !texts[i].startsWith(u"CUIT"_s); ++i)
            lines << texts[i];
        EXPECT_GT(lines.size(), 1);
        EXPECT_EQ(lines.join(u' '), address);
    }
}

TEST_F(JournalFixture, AnalysisGroupsThousandsAndTitlesTheFormByDayForItsMonth)
{
    auto tr = begin();
    tReportConf conf;
    // The monthly title is kept for the month form.
    conf.Titulo = TInfResCtaFrm::monthlyTitle();
    TInfResCtaFrm months(conf, m_state.companyData, {m_year, u"00010001"_s, false, {}});
    const QStringList monthTexts = allTexts(generate(months, tr));
    EXPECT_TRUE(monthTexts.contains(u"1.100,00"_s)); // January's debit
    EXPECT_TRUE(monthTexts.contains(u"1.100,00 D"_s));
    EXPECT_EQ(monthTexts.first(), u"ANALISIS DE CUENTA - INFORME MENSUAL"_s);

    // The day form replaces that title with one naming its month, 12/2024.
    TInfResCtaFrm days(conf, m_state.companyData, {m_year, u"00010001"_s, true, QDate(2024, 12, 1)});
    const QStringList dayTexts = allTexts(generate(days, tr));
    EXPECT_EQ(days.conf().Titulo, u"ANALISIS DE CUENTA - OPERACIONES DIARIAS DEL MES: 12/2024"_s);
    EXPECT_EQ(dayTexts.first(), days.conf().Titulo);
    EXPECT_TRUE(dayTexts.contains(u"1.173,45"_s)); // the closing entry's credit
    // A title of the user's own stays.
    conf.Titulo = u"Caja de diciembre"_s;
    // A title other than the monthly one is left as given.
    TInfResCtaFrm own(conf, m_state.companyData, {m_year, u"00010001"_s, true, QDate(2024, 12, 1)});
    EXPECT_EQ(own.conf().Titulo, u"Caja de diciembre"_s);
}

TEST_F(JournalFixture, AnalysisDrawsBarsAndColoursWeekends)
{
    auto tr = begin();
    TInfResCtaFrm days(tReportConf{}, m_state.companyData, {m_year, u"00010001"_s, true, QDate(2024, 11, 1)});
    const report::PageDocument doc = generate(days, tr);
    const QStringList texts = allTexts(doc);
    EXPECT_TRUE(texts.contains(u"SAB 30/11/2024"_s));
    EXPECT_TRUE(texts.contains(u"50,00 C"_s));
    EXPECT_TRUE(texts.contains(u"NUBO - 30 registros procesados"_s));
    // Two full bars on the last day: credit and balance, the balance outlined in red.
    int full = 0;
    // Full bars are boxes wider than 200 and shorter than a detail row. On 30/11 credit and
    // balance are both at 100, so exactly two, each red or dark red.
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const report::PageItem &item : doc.page(p).items)
            if (item.kind == report::ItemKind::Box && item.w > 200 && item.h < days.report.detail.height) {
                ++full;
                EXPECT_TRUE(doc.style(item.style).color == QColor(Qt::red)
                            || doc.style(item.style).color == QColor(Qt::darkRed));
            }
    EXPECT_EQ(full, 2);

    // March has no movements: the document is empty and the form gives its empty message.
    TInfResCtaFrm none(tReportConf{}, m_state.companyData, {m_year, u"00010001"_s, true, QDate(2024, 3, 1)});
    EXPECT_TRUE(generate(none, tr).isEmpty());
    EXPECT_EQ(none.emptyMessage(), u"No hay datos para esta configuración"_s);
}

// The demo company: a chart and a year of entries.
class DemoReports : public ::testing::Test
{
protected:
    // Copies the demo template into the temporary folder, loads the company, and takes the latest
    // year by id with its dates. The account range spans the lowest to the highest code in
    // cuentas.
    void SetUp() override
    {
        m_state.company.setParams({testsupport::copyTemplate(m_work.path(), u"demo0.fdb"_s)});
        auto tr = m_state.company.operation();
        m_state.companyData = LoadCompanyData(tr);
        db::Statement year = tr.query(u"select id, fech1, fech2 from ejerc order by id desc"_s);
        ASSERT_TRUE(year.next());
        m_year = int(year.integer(0));
        m_period = {year.date(1), year.date(2)};
        db::Statement range = tr.query(u"select min(cod), max(cod) from cuentas"_s);
        range.next();
        m_range = {range.text(0), range.text(1)};
    }

    // Every font-name slot is set to DejaVu Sans so the PDF text can be extracted.
    tReportConf conf() const
    {
        tReportConf c;
        c.Titulo = u"Prueba demo"_s;
        c.fontName.fill(u"DejaVu Sans"_s);
        return c;
    }

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    int m_year = 0;
    ReportPeriod m_period;
    AccountRange m_range;
};

TEST_F(DemoReports, JournalPdfShowsEveryEntryWithItsLinesAndSums)
{
    auto tr = m_state.company.operation();
    // Entries and lines are counted through a join, so only entries with lines count.
    db::Statement counts = tr.query(
        u"select count(distinct a.id), count(*) from asientos a join pases p on p.idasi = a.id "
        "where a.idej = ?"_s,
        {m_year});
    counts.next();
    const qint64 entries = counts.integer(0), lines = counts.integer(1);
    TInfDiarioForm form(conf(), m_state.companyData, journal(m_year, JournalQuery::Form::Journal, m_period), true);
    const report::PageDocument doc = generate(form, tr);
    const QString text = pdfText(doc, m_work.file(u"diario.pdf"_s));
    // Each entry's header ("No" in pdftotext's text), and again atop a page an entry goes on to.
    EXPECT_GE(text.count(u"Asiento N"_s), entries);
    // Each page repeats at most one entry header, so the count stays below entries plus pages.
    EXPECT_LT(text.count(u"Asiento N"_s), entries + doc.pageCount());
    EXPECT_EQ(text.count(u"Sumas iguales"_s), entries);
    EXPECT_TRUE(text.contains(u"NUBO - Registros procesados: "_s + QString::number(entries) + u" asiento(s) y "_s
                              + QString::number(lines) + u" movimientos"_s))
        << text.right(400).toStdString();
    EXPECT_TRUE(text.contains(u"Asiento de Apertura"_s));
    // Every line's account is printed with its code.
    db::Statement accounts = tr.query(
        u"select distinct c.cuenta from pases p join cuentas c on c.cod = p.cod where p.idej = ?"_s, {m_year});
    // Every account that has a line in the year must appear by name.
    while (accounts.next())
        EXPECT_TRUE(text.contains(accounts.text(0))) << accounts.text(0).toStdString();
}

TEST_F(DemoReports, SummarisedJournalBalancesInItsThreeForms)
{
    auto tr = m_state.company.operation();
    using F = JournalQuery::Form;
    for (F form : {F::WholePeriod, F::ByMonth, F::ByMonthPurchasesSales}) {
        const JournalQuery q = journal(m_year, form, m_period);
        db::Statement s = QueryJournal(tr, q);
        std::map<qint64, std::pair<qint64, qint64>> sums;
        // Forms with journal columns give integer cents and print through TInfDiarioForm; the
        // others give decimals and print through TInfResumForm.
        const bool cents = HasJournalColumns(form);
        while (s.next()) {
            auto &[d, h] = sums[s.integer(u"NRO"_s)];
            d += cents ? s.integer(u"DEBE"_s) : s.cents(u"DEBE"_s).value();
            h += cents ? s.integer(u"HABER"_s) : s.cents(u"HABER"_s).value();
        }
        EXPECT_FALSE(sums.empty());
        for (const auto &[nro, dh] : sums)
            EXPECT_EQ(dh.first, dh.second) << int(form) << " entry " << nro;
        std::unique_ptr<ReportForm> report;
        if (cents)
            report = std::make_unique<TInfDiarioForm>(conf(), m_state.companyData, q, true);
        else
            report = std::make_unique<TInfResumForm>(conf(), m_state.companyData, q, true);
        const QString text = pdfText(generate(*report, tr), m_work.file(u"resumen.pdf"_s));
        // One "Sumas iguales" is printed per summary entry.
        EXPECT_EQ(text.count(u"Sumas iguales"_s), qsizetype(sums.size())) << int(form);
    }
}

TEST_F(DemoReports, LedgerPdfRunsEachBalanceToTheAccountsBalance)
{
    auto tr = m_state.company.operation();
    // The year from its second month: January is brought forward.
    const ReportPeriod fromFebruary{m_period.start.addMonths(1), m_period.end};
    // The range is every account, with each on its own page and January brought forward.
    const LedgerQuery q{m_year, m_range, fromFebruary, true};
    TInfoMayForm form(conf(), m_state.companyData, q, {true, true});
    const report::PageDocument doc = generate(form, tr);
    const QString text = pdfText(doc, m_work.file(u"mayor.pdf"_s));
    // The signed sum (D plus, C minus) is taken over the whole year, but only for accounts with a
    // line on or after the period start.
    db::Statement balances = tr.query(
        u"select p.cod, c.cuenta, sum(iif(p.dh = 'D', p.imp, -p.imp)) from pases p "
        "join cuentas c on c.cod = p.cod where p.idej = ? "
        "group by p.cod, c.cuenta having count(iif(p.fecha >= ?, 1, null)) > 0 order by p.cod"_s,
        {m_year, fromFebruary.start});
    int accounts = 0;
    while (balances.next()) {
        ++accounts;
        const Cents balance(balances.integer(2));
        // This is the report's own pattern: the sign picks D or C, and zero gets trailing spaces,
        // which trimmed() removes.
        const QString shown = balance.format(u",0.00 D;,0.00 C;,0.00  ").trimmed();
        // The account's page shows its name and ends at its balance.
        const int page = [&] {
            // An account's page is the first one that shows its name; 0 means it is missing.
            for (int p = 1; p <= doc.pageCount(); ++p)
                if (reporttest::pageTexts(doc, p).contains(balances.text(1)))
                    return p;
            return 0;
        }();
        ASSERT_GT(page, 0) << balances.text(1).toStdString();
        const QStringList texts = reporttest::pageTexts(doc, page);
        EXPECT_TRUE(texts.contains(u"Anterior. . ."_s));
        EXPECT_EQ(texts.filter(u"TOTALES "_s).isEmpty(), false);
        // After "Totales. . ." come debit, credit and balance, so index 3 is the balance.
        QStringList totals = texts.mid(texts.lastIndexOf(u"Totales. . ."_s));
        ASSERT_GE(totals.size(), 4);
        EXPECT_EQ(totals[3].trimmed(), shown) << balances.text(1).toStdString();
    }
    // With one page per account and one "Anterior" and "Cuenta:" each, the counts all equal the
    // number of accounts.
    EXPECT_EQ(doc.pageCount(), accounts); // each account on its own page
    EXPECT_EQ(text.count(u"Anterior"_s), accounts);
    EXPECT_EQ(text.count(u"Cuenta:"_s), accounts);
    EXPECT_TRUE(text.contains(u"TOTALES "_s));
}

TEST_F(DemoReports, AnalysisPdfHasOneRowPerMonthOrDayWithBars)
{
    auto tr = m_state.company.operation();
    // The lowest code with lines in the year.
    db::Statement cash = tr.query(u"select first 1 p.cod from pases p where p.idej = ? order by p.cod"_s, {m_year});
    ASSERT_TRUE(cash.next());
    const QString code = cash.text(0);
    TInfResCtaFrm months(conf(), m_state.companyData, {m_year, code, false, {}});
    const report::PageDocument doc = generate(months, tr);
    const QString text = pdfText(doc, m_work.file(u"meses.pdf"_s));
    // Every month of the year is labelled MM/yyyy, whether or not it has movements.
    for (int m = 1; m <= 12; ++m)
        EXPECT_TRUE(text.contains(QString::asprintf("%02d/%d", m, m_period.start.year()))) << m;
    EXPECT_TRUE(text.contains(u"NUBO - 12 registros procesados"_s));
    int bars = 0;
    // A bool adds 1 for each box shorter than a detail row, so every bar on the first page is
    // counted.
    for (const report::PageItem &item : doc.page(0).items)
        bars += item.kind == report::ItemKind::Box && item.h < months.report.detail.height;
    EXPECT_GE(bars, 12);

    // The third month of the year gives one row per day, 31 here, with Saturday and Sunday labels
    // among them.
    TInfResCtaFrm days(conf(), m_state.companyData, {m_year, code, true, m_period.start.addMonths(2)});
    const QString dayText = pdfText(generate(days, tr), m_work.file(u"dias.pdf"_s));
    EXPECT_TRUE(dayText.contains(u"NUBO - 31 registros procesados"_s));
    EXPECT_TRUE(dayText.contains(u"SAB "_s) && dayText.contains(u"DOM "_s));
}

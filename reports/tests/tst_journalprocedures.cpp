/*
 * Tests run the journal, summary, ledger and analysis queries against the fixture's fiscal year,
 * either through the query builders or by calling the stored procedures directly with positional
 * parameters. Each test opens a transaction with begin(), builds a query struct or a parameter
 * list, and compares either the rows joined by rows() or per-entry totals with expected values.
 * sumsBy groups a statement's rows by one key column and totals its DEBE and HABER columns, so
 * several tests can check that every entry balances. Entry indexes in the expected data map to
 * database ids through the fixture's m_entry.
 */
#include "db/statement.h"
#include "reports/journalqueries.h"
#include "reports/tests/journalfixture.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Year takes every fixture entry, from the 01/01 opening to the December closings, as the first
// journal case shows with all eight entries.
const ReportPeriod Year{QDate(2024, 1, 1), QDate(2024, 12, 31)};
// Its edges fall on entries: 31/01 and 01/12 are out, 01/02 and 30/11 in.
const ReportPeriod FebToNov{QDate(2024, 2, 1), QDate(2024, 11, 30)};

// Per-key totals kept by sumsBy and by the journal test; amounts are in whatever unit the caller
// reads, cents when sumsBy converts decimals.
struct Sums
{
    // Zero defaults let a map's operator[] hand back a ready accumulator for a key seen for the
    // first time.
    qint64 debit = 0, credit = 0;
    int lines = 0;
};

// Debit and credit per entry key of a journal-like statement; amounts read as cents.
std::map<qint64, Sums> sumsBy(db::Statement s, const QString &key, bool decimal)
{
    // A std::map keeps keys in ascending order, so callers walk entries by number and compare
    // whole maps with EXPECT_EQ.
    std::map<qint64, Sums> out;
    // Columns are looked up by name once and read by index for every row.
    const int k = s.column(key), d = s.column(u"DEBE"_s), h = s.column(u"HABER"_s);
    while (s.next()) {
        // Rows of one key need not be adjacent: operator[] finds or creates that key's totals
        // wherever its rows fall.
        Sums &sums = out[s.integer(k)];
        // decimal tells how the amount columns come back: procedures giving decimal amounts go
        // through cents(), others already hold integer cents. The monthly summary test reads
        // decimals this way and expects totals such as 160000.
        sums.debit += decimal ? s.cents(d).value() : s.integer(d);
        sums.credit += decimal ? s.cents(h).value() : s.integer(h);
        ++sums.lines;
    }
    return out;
}

} // namespace

// Each case runs QueryJournal over a period with or without the opening and checks the entry ids
// in row order and that each entry balances. The 01/01 cases show that entry 1 is the opening: it
// appears only when asked for, and without it that day gives no rows. With FebToNov the opening
// flag adds nothing, since the opening falls before the period.
TEST_F(JournalFixture, JournalTakesTheEntriesOfThePeriodAndTheOpeningWhenAsked)
{
    // entries holds fixture entry indexes (1-based, mapped through m_entry), in the order their
    // rows must come.
    const struct
    {
        ReportPeriod period;
        bool opening;
        std::vector<int> entries;
    } cases[] = {
        {Year, true, {1, 2, 3, 4, 5, 6, 7, 8}},
        {Year, false, {2, 3, 4, 5, 6, 7, 8}},
        {FebToNov, true, {3, 4, 5}},
        {{QDate(2024, 1, 1), QDate(2024, 1, 1)}, true, {1}},
        {{QDate(2024, 1, 1), QDate(2024, 1, 1)}, false, {}},
    };
    for (const auto &c : cases) {
        auto tr = begin();
        JournalQuery q;
        q.fiscalYear = m_year;
        q.period = c.period;
        q.opening = c.opening;
        db::Statement s = QueryJournal(tr, q);
        std::vector<int> entries;
        std::map<qint64, Sums> sums;
        while (s.next()) {
            const int idas = int(s.integer(u"IDAS"_s));
            // An id is added only when it changes from the row before, so an entry whose rows were
            // split apart would show twice and fail the comparison.
            if (entries.empty() || entries.back() != idas)
                entries.push_back(idas);
            sums[idas].debit += s.integer(u"DEBE"_s);
            sums[idas].credit += s.integer(u"HABER"_s);
        }
        std::vector<int> expected;
        for (int e : c.entries)
            expected.push_back(m_entry[e]);
        EXPECT_EQ(entries, expected) << c.period.start.toString().toStdString() << " opening " << c.opening;
        // This s is the Sums of one entry, not the statement; each entry's debit total must equal
        // its credit total.
        for (const auto &[idas, s] : sums)
            EXPECT_EQ(s.debit, s.credit) << idas;
    }
}

// PDIARIO is called with the year, the period edges and a trailing 1. Every selected column of the
// Feb–Nov rows is checked: number 3 holds the purchase and the sale (clase 1 and 2), number 4 the
// deposit, and amounts come as integer cents (20000).
TEST_F(JournalFixture, JournalRowsCarryEntryAndLineColumns)
{
    auto tr = begin();
    JournalQuery q;
    q.fiscalYear = m_year;
    q.period = FebToNov;
    EXPECT_EQ(rows(tr.query(u"select fecha, nro, descrip, cod, cod2, cuent, detalle, mes, clase, nconc, debe, haber "
                            "from PDIARIO(?, ?, ?, 1)"_s,
                            {m_year, FebToNov.start, FebToNov.end})),
              (QStringList{
                  u"01/02/2024|3|Compra a Proveedor Uno|00040002|4.2|Gastos|Línea 1|02/2024|1|0|20000|0"_s,
                  u"01/02/2024|3|Compra a Proveedor Uno|00020001|2.1|Proveedor Uno|Línea 2|02/2024|1|0|0|20000"_s,
                  u"01/02/2024|3|Venta a Cliente Uno|00010003|1.3|Cliente Uno|Línea 1|02/2024|2|0|30000|0"_s,
                  u"01/02/2024|3|Venta a Cliente Uno|00040001|4.1|Ventas|Línea 2|02/2024|2|0|0|30000"_s,
                  u"30/11/2024|4|Depósito|00010002|1.2|Banco|Línea 1|11/2024|0|0|5000|0"_s,
                  u"30/11/2024|4|Depósito|00010001|1.1|Caja|Línea 2|11/2024|0|0|0|5000"_s,
              }));
}

// pAsResumen2 nets each account's lines into one row under the number passed as its fourth
// argument (7). With the opening, the debits 105000 + 55000 + 30000 + 20000 = 210000 match the
// credits 20000 + 150000 + 40000. Without it 1.1 and 1.2 drop to 5000, 3.1 vanishes, and 60000 is
// on each side.
TEST_F(JournalFixture, WholePeriodSummaryNetsEachAccountIntoOneBalancedEntry)
{
    // The period stops before December, so accounts still carry balances to list.
    const ReportPeriod janToNov{QDate(2024, 1, 1), QDate(2024, 11, 30)};
    const struct
    {
        bool opening;
        QStringList lines;
    } cases[] = {
        {true,
         {u"7|1.1|105000|0"_s, u"7|1.2|55000|0"_s, u"7|1.3|30000|0"_s, u"7|4.2|20000|0"_s, u"7|2.1|0|20000"_s,
          u"7|3.1|0|150000"_s, u"7|4.1|0|40000"_s}},
        {false,
         {u"7|1.1|5000|0"_s, u"7|1.2|5000|0"_s, u"7|1.3|30000|0"_s, u"7|4.2|20000|0"_s, u"7|2.1|0|20000"_s,
          u"7|4.1|0|40000"_s}},
    };
    for (const auto &c : cases) {
        auto tr = begin();
        EXPECT_EQ(rows(tr.query(u"select nro, cod2, debe, haber from pAsResumen2(?, ?, ?, 7, ?, '')"_s,
                                {m_year, janToNov.start, janToNov.end, int(c.opening)})),
                  c.lines)
            << c.opening;
        // The same call read whole and grouped by NRO must give a single key, and that one entry
        // must balance.
        const auto sums = sumsBy(tr.query(u"select * from pAsResumen2(?, ?, ?, 7, ?, '')"_s,
                                          {m_year, janToNov.start, janToNov.end, int(c.opening)}),
                                 u"NRO"_s, false);
        ASSERT_EQ(sums.size(), 1u);
        EXPECT_EQ(sums.begin()->second.debit, sums.begin()->second.credit);
    }
    // The closing entries are always in: the whole year closes every account.
    auto tr = begin();
    // Over the whole year every account nets to zero, so no row is left.
    EXPECT_TRUE(
        rows(tr.query(u"select * from pAsResumen2(?, ?, ?, 1, 1, '')"_s, {m_year, Year.start, Year.end})).isEmpty());
    // The last argument becomes the description, and the row is dated at the period's end.
    db::Statement described = tr.query(u"select first 1 descrip, fecha from pAsResumen2(?, ?, ?, 1, 1, 'Propio')"_s,
                                       {m_year, janToNov.start, janToNov.end});
    ASSERT_TRUE(described.next());
    EXPECT_EQ(described.text(0), u"Propio"_s);
    EXPECT_EQ(described.date(1), janToNov.end);
}

// Each case sets form and inclusion flags with numbering from 10 and compares, per NRO, the line
// count and the debit total. In ByMonth, December's entry 13 goes from 2 lines and 12345 alone, to
// 4 lines and 52345 with the result-closing, to 7 lines and 210000 with both closings. Dropping
// the opening leaves January with 2 lines and 10000.
TEST_F(JournalFixture, MonthlySummariesBalanceAndHonourTheInclusionFlags)
{
    struct Case
    {
        JournalQuery::Form form;
        bool opening, resultClosing, closing;
        // NRO -> lines of the entry, the debit total in cents
        std::map<qint64, std::pair<int, qint64>> entries;
    };
    using F = JournalQuery::Form;
    // The last case leaves out the opening and both closings, so its five entries are n2, the
    // purchase, the sale, n4 and n5.
    const Case cases[] = {
        // Jan: opening + n2; Feb: n3 + n3'; Nov: n4; Dec: n5 + result-closing + closing
        {F::ByMonth, true, true, true, {{10, {4, 160000}}, {11, {4, 50000}}, {12, {2, 5000}}, {13, {7, 210000}}}},
        {F::ByMonth, false, true, true, {{10, {2, 10000}}, {11, {4, 50000}}, {12, {2, 5000}}, {13, {7, 210000}}}},
        {F::ByMonth, true, false, false, {{10, {4, 160000}}, {11, {4, 50000}}, {12, {2, 5000}}, {13, {2, 12345}}}},
        {F::ByMonth, true, true, false, {{10, {4, 160000}}, {11, {4, 50000}}, {12, {2, 5000}}, {13, {4, 52345}}}},
        // generic entries as they are; Feb's purchase and sale each summarised
        {F::ByMonthPurchasesSales,
         true,
         true,
         true,
         {{10, {3, 150000}},
          {11, {2, 10000}},
          {12, {2, 20000}},
          {13, {2, 30000}},
          {14, {2, 5000}},
          {15, {2, 12345}},
          {16, {3, 52345}},
          {17, {6, 202345}}}},
        {F::ByMonthPurchasesSales,
         false,
         false,
         false,
         {{10, {2, 10000}}, {11, {2, 20000}}, {12, {2, 30000}}, {13, {2, 5000}}, {14, {2, 12345}}}},
    };
    for (const Case &c : cases) {
        auto tr = begin();
        JournalQuery q;
        q.form = c.form;
        q.fiscalYear = m_year;
        q.period = Year;
        // The expected maps show the summary entries numbered one after another from this value.
        q.first = 10;
        q.opening = c.opening;
        q.resultClosing = c.resultClosing;
        q.closing = c.closing;
        std::map<qint64, std::pair<int, qint64>> entries;
        // Amounts are read as decimals and turned to cents before each entry's debit and credit
        // are compared.
        for (const auto &[nro, s] : sumsBy(QueryJournal(tr, q), u"NRO"_s, true)) {
            EXPECT_EQ(s.debit, s.credit) << "entry " << nro;
            entries[nro] = {s.lines, s.debit};
        }
        EXPECT_EQ(entries, c.entries) << int(c.form) << c.opening << c.resultClosing << c.closing;
    }
}

TEST_F(JournalFixture, SummaryByMonthKeepsThePeriodEdges)
{
    auto tr = begin();
    JournalQuery q;
    q.form = JournalQuery::Form::ByMonthPurchasesSales;
    q.fiscalYear = m_year;
    q.period = FebToNov;
    // pAsResum3 is called with the Feb–Nov edges, the start again, and flags all set. February is
    // summarised into a purchase entry and a sale entry dated the month's last day, 29/02/2024,
    // numbered from 1. November's deposit keeps its own date and description. Amounts come as
    // decimals, 200.00.
    EXPECT_EQ(rows(tr.query(
                  u"select me, an, fecha, nro, descrip, cod2, debe, haber from pAsResum3(?, ?, ?, ?, 1, 1, 1, 1, '')"_s,
                  {m_year, FebToNov.start, FebToNov.end, FebToNov.start})),
              (QStringList{
                  u"2|2024|29/02/2024|1|Compras del mes 02/2024|4.2|200.00|0.00"_s,
                  u"2|2024|29/02/2024|1|Compras del mes 02/2024|2.1|0.00|200.00"_s,
                  u"2|2024|29/02/2024|2|Ventas del mes 02/2024|1.3|300.00|0.00"_s,
                  u"2|2024|29/02/2024|2|Ventas del mes 02/2024|4.1|0.00|300.00"_s,
                  u"11|2024|30/11/2024|3|Depósito|1.2|50.00|0.00"_s,
                  u"11|2024|30/11/2024|3|Depósito|1.1|0.00|50.00"_s,
              }));
}

// pMayorF is called for Caja from 01/02 to 01/12 with monthly totals (last argument 1). January's
// 1100.00 is brought forward in the acu columns. The November credit of 50 leaves 1100 − 50 =
// 1050, and December's 123.45 debit gives 1173.45. The TOTALES rows carry NRO 0, are dated at the
// period's last day of their month, and show that month's own net as their saldo.
TEST_F(JournalFixture, LedgerBringsForwardRunsTheBalanceAndTotalsEachMonth)
{
    auto tr = begin();
    LedgerQuery q;
    q.fiscalYear = m_year;
    // The range runs from the code 0001 to Caja's 00010001, so only 1.1 has rows.
    q.range = {u"0001"_s, u"00010001"_s};
    q.period = {QDate(2024, 2, 1), QDate(2024, 12, 1)};
    q.monthlyTotals = true;
    EXPECT_EQ(
        rows(tr.query(u"select cod2, fech, nro, descripasi, acudebe, acuhaber, acusaldo, debe, haber, saldo "
                      "from pMayorF(?, ?, ?, ?, ?, ?, ?)"_s,
                      {m_year, q.range.start, q.range.end, QDate(1899, 12, 30), q.period.start, q.period.end, 1})),
        (QStringList{
            u"1.1|30/11/2024|4|Depósito|1100.00|0.00|1100.00|0.00|50.00|1050.00"_s,
            u"1.1|30/11/2024|0|TOTALES 11/2024|1100.00|0.00|1100.00|0.00|50.00|-50.00"_s,
            u"1.1|01/12/2024|5|Venta de diciembre|1100.00|0.00|1100.00|123.45|0.00|1173.45"_s,
            u"1.1|31/12/2024|0|TOTALES 12/2024|1100.00|0.00|1100.00|123.45|0.00|123.45"_s,
        }));

    // Without month totals: every account of the range with lines in the period, in code order.
    q.range = {u"0001"_s, u"0004"_s};
    q.period = FebToNov;
    q.monthlyTotals = false;
    QStringList accounts;
    // Without monthly totals every row is a movement, so NRO never drops to the 0 of the TOTALES
    // rows. Accounts are collected each time COD2 changes.
    db::Statement s = QueryLedger(tr, q);
    while (s.next()) {
        EXPECT_GE(s.integer(u"NRO"_s), 1);
        if (accounts.isEmpty() || accounts.back() != s.text(u"COD2"_s))
            accounts << s.text(u"COD2"_s);
    }
    EXPECT_EQ(accounts, (QStringList{u"1.1"_s, u"1.2"_s, u"1.3"_s, u"2.1"_s, u"4.1"_s, u"4.2"_s}));
}

// QueryAnalysis gives one row per month of the year, or per day of q.month's month. The last three
// fields fit bars scaled to 100. Debit and credit are scaled against the larger of their two
// largest values, 1173.45, so 1100/1173.45 gives 94 and 123.45 gives 11. The balance is scaled
// against its largest size, 1100, so −1050 gives 95 and −50 gives 5.
TEST_F(JournalFixture, AnalysisGivesOneRowPerMonthOrDayWithScaledBars)
{
    auto tr = begin();
    AnalysisQuery q;
    q.fiscalYear = m_year;
    q.code = u"00010001"_s;
    const QStringList months = rows(QueryAnalysis(tr, q));
    ASSERT_EQ(months.size(), 12);
    // Caja: January 1.100 D; November 50 C; December 123,45 D and the closing's 1.173,45 C.
    EXPECT_EQ(months[0], u"01/2024|1100.00|0.00|1100.00|94|0|100"_s);
    EXPECT_EQ(months[1], u"02/2024|0.00|0.00|0.00|0|0|0"_s);
    EXPECT_EQ(months[10], u"11/2024|0.00|50.00|-50.00|0|4|5"_s);
    EXPECT_EQ(months[11], u"12/2024|123.45|1173.45|-1050.00|11|100|95"_s);

    q.byDay = true;
    // Any day of a month picks the whole month: 17/11 gives all 30 days of November, each labelled
    // with its weekday.
    q.month = QDate(2024, 11, 17);
    const QStringList days = rows(QueryAnalysis(tr, q));
    ASSERT_EQ(days.size(), 30);
    // 01/11/2024 is a Friday, so the days run VIE, SAB, DOM from the first.
    EXPECT_EQ(days[0], u"VIE 01/11/2024|0.00|0.00|0.00|0|0|0"_s);
    EXPECT_EQ(days[2], u"DOM 03/11/2024|0.00|0.00|0.00|0|0|0"_s);
    EXPECT_EQ(days[29], u"SAB 30/11/2024|0.00|50.00|-50.00|0|100|100"_s);

    // A month (or an account) without movements gives no rows.
    q.month = QDate(2024, 3, 1);
    // The day form of a month without movements gives no rows at all, not a row per day with
    // zeros.
    EXPECT_TRUE(rows(QueryAnalysis(tr, q)).isEmpty());
    q.byDay = false;
    q.code = u"0002"_s;
    EXPECT_FALSE(rows(QueryAnalysis(tr, q)).isEmpty()); // an upper account takes its sub-accounts
    q.code = u"0009"_s;
    EXPECT_TRUE(rows(QueryAnalysis(tr, q)).isEmpty());
}

/*
 * Tests the fiscal year helpers in two layers. First come pure functions that build and parse the
 * list item text, propose the dates of a new year and warn about implausible dates, each driven by
 * a table of cases. Then come database tests on a company built from a fresh copy of the template
 * database. In those, years are added, changed, flagged, listed, deleted and given an opening
 * entry through one operation, and a second operation reads the results back only after the first
 * commits. gtest builds a new fixture for each test, so no database state carries from one test to
 * the next.
 */
#include "db/company.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace {

// Parses day-first "dd/MM/yyyy" text so the case tables read like the dates shown in the program;
// text that does not match gives an invalid QDate.
QDate d(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

// Item text is the id, a dot, the start and end as month abbreviation and two-digit year, a
// two-character flag column, then the description. "!" marks idrefun set and "#" marks idcierre
// set, with a space for each unset flag, so the last row shows "!#". The text must parse back to
// the same id, and isClosed is expected to be true when either of the two ids is positive.
TEST(FiscalYearItems, TextCarriesIdPeriodFlagsAndName)
{
    const struct
    {
        int id;
        const char *f1, *f2;
        int refun, cierre;
        const char *text;
    } cases[] = {
        {7, "01/01/2024", "31/12/2024", 0, 0, "7. ENE/24 - DIC/24    Ejercicio"},
        {12, "01/07/2023", "30/06/2024", 3, 0, "12. JUL/23 - JUN/24 !  Ejercicio"},
        {3, "01/09/2023", "31/08/2024", 0, 9, "3. SET/23 - AGO/24  # Ejercicio"},
        {4, "01/03/2023", "29/02/2024", 1, 2, "4. MAR/23 - FEB/24 !# Ejercicio"},
    };
    for (const auto &c : cases) {
        FiscalYear y;
        y.id = c.id;
        y.fech1 = d(c.f1);
        y.fech2 = d(c.f2);
        y.idrefun = c.refun;
        y.idcierre = c.cierre;
        y.descrip = QStringLiteral("Ejercicio");
        const QString text = FiscalYearItemText(y);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(FiscalYearIdFromItemText(text), c.id);
        EXPECT_EQ(y.isClosed(), c.refun > 0 || c.cierre > 0);
    }
    // Text with no dot in it gives id 0 instead of an error.
    EXPECT_EQ(FiscalYearIdFromItemText(QStringLiteral("sin punto")), 0);
}

// With a current year, the proposal starts the day after that year's end and spans twelve months
// whatever today is: 30/06/2024 gives 01/07/2024 to 30/06/2025, and 28/02/2023 gives 01/03/2023 to
// 29/02/2024 even though today is in 2024. With no current year, a calendar year is chosen from
// today: up to 31 July it is today's year, and from 1 August it is the next one.
TEST(FiscalYearProposal, NextYearOrCalendarYear)
{
    const struct
    {
        const char *currentEnd;
        const char *today;
        const char *start, *end;
    } cases[] = {
        {"30/06/2024", "15/05/2024", "01/07/2024", "30/06/2025"},
        {"28/02/2023", "15/05/2024", "01/03/2023", "29/02/2024"},
        {"31/12/2023", "15/05/2024", "01/01/2024", "31/12/2024"},
        // 28/02/2024 is not a month end: the next year starts on 29 February and runs to the
        // last day of the next February.
        {"28/02/2024", "15/05/2024", "29/02/2024", "28/02/2025"},
        {nullptr, "31/07/2024", "01/01/2024", "31/12/2024"},
        {nullptr, "01/08/2024", "01/01/2025", "31/12/2025"},
    };
    for (const auto &c : cases) {
        FiscalYear current;
        // Rows with a null currentEnd leave `current` default-constructed, with no id or end date
        // set, which selects the calendar-year branch.
        if (c.currentEnd) {
            current.id = 1;
            current.fech2 = d(c.currentEnd);
        }
        const auto [start, end] = ProposeNewYearDates(current, d(c.today));
        EXPECT_EQ(start, d(c.start)) << c.currentEnd << " " << c.today;
        EXPECT_EQ(end, d(c.end)) << c.currentEnd << " " << c.today;
    }
}

// Today is fixed at 1 June 2026 and the cases give day offsets from it. A start from -7200 to +400
// days passes, while +401 or -7201 adds the start warning. An end up to +3600 passes and +3601
// warns, and the {0, -7201} row warns on an end that far back as well. An end before the start
// adds the order message, which follows the other warnings in the list.
TEST(FiscalYearWarnings, Boundaries)
{
    const QDate today(2026, 6, 1);
    const QString start = QStringLiteral("Por favor verifique la fecha de Inicio de Ejercicio.");
    const QString end = QStringLiteral("Por favor verifique la fecha de Fin de Ejercicio");
    const QString order = QStringLiteral("Por favor Verifique Las fechas del Ejercicio. La fecha de Inicio debe ser "
                                         "menor que la fecha de Fin de Ejercicio.");
    const struct
    {
        int startDays, endDays;
        QStringList expected;
    } cases[] = {
        {0, 300, {}},  {400, 700, {}},   {401, 700, {start}},      {-7200, -6900, {}}, {-7201, -6900, {start}},
        {0, 3600, {}}, {0, 3601, {end}}, {0, -7201, {end, order}}, {10, 5, {order}},
    };
    for (const auto &c : cases) {
        FiscalYear y;
        y.fech1 = today.addDays(c.startDays);
        y.fech2 = today.addDays(c.endDays);
        EXPECT_EQ(FiscalYearDateWarnings(y, today), c.expected) << c.startDays << " " << c.endDays;
    }
}

// SetUp points the company at a copy of the template inside m_work. m_work is declared first, so
// the folder exists before the company uses it and is destroyed after the company.
class FiscalYearDb : public ::testing::Test
{
protected:
    void SetUp() override { m_company.setParams({testsupport::copyTemplate(m_work.path())}); }

    testsupport::TempWorkFolder m_work;
    db::Company m_company;
};

// The second year is stored with its end before its start and with an apostrophe in its name, and
// LoadFiscalYear returns both unchanged. Changing the first year rewrites its name and both dates,
// which shows up as FEB/25 - ENE/26 in the item text. The list keeps the order of addition, only
// SetFiscalYearActive sets `checked`, and an unknown id loads a year with id 0. The counts of 2
// show that the template holds no other years here.
TEST_F(FiscalYearDb, AddChangeListAndFlag)
{
    auto tr = m_company.operation();
    const int first = AddFiscalYear(tr, QStringLiteral("Año 2025"), d("01/01/2025"), d("31/12/2025"));
    const int second = AddFiscalYear(tr, QStringLiteral("O'Higgins"), d("01/01/2024"), d("31/12/2023"));
    ChangeFiscalYear(tr, first, QStringLiteral("Ejercicio 2025"), d("01/02/2025"), d("31/01/2026"));
    SetFiscalYearActive(tr, second, true);
    tr.commit();

    auto read = m_company.operation();
    const QList<FiscalYearItem> items = LoadFiscalYearList(read);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].text, QStringLiteral("%1. FEB/25 - ENE/26    Ejercicio 2025").arg(first));
    EXPECT_FALSE(items[0].checked);
    EXPECT_EQ(items[1].year.descrip, QStringLiteral("O'Higgins"));
    EXPECT_TRUE(items[1].checked);
    EXPECT_EQ(LoadFiscalYear(read, second).fech2, d("31/12/2023"));
    EXPECT_EQ(LoadFiscalYear(read, -1).id, 0);
    EXPECT_EQ(LoadFiscalYearTable(read).size(), 2);
}

// The raw insert gives `used` an entry inside the same uncommitted operation. DeleteFiscalYear
// returns a refusal text for that year and nullopt when it deletes, and the list read through the
// same operation already lacks the deleted year.
TEST_F(FiscalYearDb, YearWithEntriesIsNotDeleted)
{
    auto tr = m_company.operation();
    const int used = AddFiscalYear(tr, QStringLiteral("Con asientos"), d("01/01/2025"), d("31/12/2025"));
    const int empty = AddFiscalYear(tr, QStringLiteral("Vacío"), d("01/01/2026"), d("31/12/2026"));
    tr.exec(QStringLiteral("insert into asientos (idej, num, fecha) values (?, 1, ?)"), {used, d("02/01/2025")});
    EXPECT_EQ(DeleteFiscalYear(tr, used).value_or(QString()),
              QStringLiteral("El ejercicio tiene movimientos, no puede ser borrado"));
    EXPECT_FALSE(DeleteFiscalYear(tr, empty).has_value());
    const QList<FiscalYearItem> items = LoadFiscalYearList(tr);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].year.id, used);
}

// The closing entry of the old year has two lines of 100000 each, A on the debit side and B on the
// credit side. The opening entry of the next year must copy them with the sides swapped, take
// number 1, class -1, the given date and a fixed description, and have empty detail with nconcep
// -1 on every line.
TEST_F(FiscalYearDb, OpeningEntryReversesTheClosingEntry)
{
    auto tr = m_company.operation();
    const int old = AddFiscalYear(tr, QStringLiteral("2025"), d("01/01/2025"), d("31/12/2025"));
    const qint64 closing = db::LastInsertedId(
        tr, QStringLiteral("insert into asientos (idej, num, clas, fecha, descrip) values (?, 9, 0, ?, 'Cierre')"),
        {old, d("31/12/2025")});
    tr.exec(QStringLiteral(
                "insert into pases (idasi, idej, nro, cod, dh, imp, detalle) values (?, ?, 1, 'A', 'D', 100000, 'x')"),
            {closing, old});
    tr.exec(QStringLiteral(
                "insert into pases (idasi, idej, nro, cod, dh, imp, detalle) values (?, ?, 2, 'B', 'C', 100000, 'y')"),
            {closing, old});
    const int next = AddFiscalYear(tr, QStringLiteral("2026"), d("01/01/2026"), d("31/12/2026"));
    // The closing entry's id is passed as int; the lines are read from that entry and written
    // under `next`.
    const int opening = CreateOpeningEntry(tr, next, d("01/01/2026"), int(closing));
    tr.commit();

    auto read = m_company.operation();
    db::Statement entry = read.query(
        QStringLiteral("select num, clas, idej, fecha, descrip, npas, checksum, imp, idtip from asientos where id = ?"),
        {opening});
    ASSERT_TRUE(entry.next());
    EXPECT_EQ(entry.integer(0), 1);
    EXPECT_EQ(entry.integer(1), -1);
    EXPECT_EQ(entry.integer(2), next);
    EXPECT_EQ(entry.date(3), d("01/01/2026"));
    EXPECT_EQ(entry.text(4), QStringLiteral("Asiento de Apertura"));
    EXPECT_EQ(entry.integer(5), 2);
    EXPECT_EQ(entry.cents(7).value(), 100000 * 100); // imp holds the debit total in cents, as a decimal
    EXPECT_EQ(entry.integer(8), 0);

    db::Statement lines = read.query(
        QStringLiteral(
            "select cod, dh, imp, nconcep, detalle, fecha, idej, id from pases where idasi = ? order by nro"),
        {opening});
    const struct
    {
        const char *cod, *dh;
    } expected[] = {{"A", "C"}, {"B", "D"}};
    // Accumulates the ids of the new lines so that the entry's checksum can be compared with their
    // sum once both lines are read.
    qint64 idSum = 0;
    for (const auto &e : expected) {
        ASSERT_TRUE(lines.next());
        EXPECT_EQ(lines.text(0), QString::fromLatin1(e.cod));
        EXPECT_EQ(lines.text(1), QString::fromLatin1(e.dh));
        EXPECT_EQ(lines.integer(2), 100000);
        EXPECT_EQ(lines.integer(3), -1);
        EXPECT_EQ(lines.text(4), QString());
        EXPECT_EQ(lines.date(5), d("01/01/2026"));
        EXPECT_EQ(lines.integer(6), next);
        idSum += lines.integer(7);
    }
    // Exactly two lines are expected, one for each line of the closing entry.
    EXPECT_FALSE(lines.next());
    EXPECT_EQ(entry.integer(6), idSum);
}

} // namespace

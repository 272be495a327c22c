/*
 * Tests moving journal entries from one fiscal year to another, first through MoveEntries and then
 * through the TDlgMoveFrm dialog driven with QTest clicks and a scripted prompter. The fixture
 * adds a year spanning two years and the calendar year 2025, each holding entries, so the tests
 * can check that moved entries are renumbered by date in their new year and carry their lines with
 * them. Entry totals must stay consistent, and the monthly sums table sumasmes must still agree
 * with sums computed from pases. The move helper commits only when MoveEntries returns no refusal,
 * so a refused move leaves the data as it was.
 */
#include "base/appstate.h"
#include "base/permissions.h"
#include "db/statement.h"
#include "entries/movingentries.h"
#include "entries/tests/entryfixture.h"
#include "entries/ui/tdlgmovefrm.h"
#include "testsupport/scriptedprompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// A two-year span typed as one year (July 2023 to June 2025) and the calendar year 2025, which
// already has two entries; the span holds entries of 2024 and of 2025.
class MovingEntries : public EntryFixture
{
protected:
    // The span's entries get numbers 1 to 3 in insertion order (March 2024, February 2025, January
    // 2025), so their numbers do not follow their dates.
    void SetUp() override
    {
        EntryFixture::SetUp();
        auto tr = begin();
        m_span = AddFiscalYear(tr, u"Dos años"_s, QDate(2023, 7, 1), QDate(2025, 6, 30));
        m_2025 = AddFiscalYear(tr, u"Ejercicio 2025"_s, QDate(2025, 1, 1), QDate(2025, 12, 31));
        tr.commit();
        add(m_2025, QDate(2025, 1, 20), u"Propio enero"_s, 1000);
        add(m_2025, QDate(2025, 3, 1), u"Propio marzo"_s, 2000);
        add(m_span, QDate(2024, 3, 10), u"Marzo 2024"_s, 300);
        add(m_span, QDate(2025, 2, 10), u"Febrero 2025"_s, 400);
        add(m_span, QDate(2025, 1, 5), u"Enero 2025"_s, 500);
    }

    // Each entry is a balanced two-line entry stored in its own committed operation.
    void add(int yearId, const QDate &date, const QString &descrip, qint64 cents)
    {
        JournalEntry e;
        e.yearId = yearId;
        e.fecha = date;
        e.descrip = descrip;
        e.lines = {line(1, "1.1.1", cents, 0), line(2, "4.1.1", 0, cents)};
        auto tr = begin();
        EXPECT_EQ(AddEntry(tr, e), std::nullopt);
        tr.commit();
    }

    // "num descrip" of a year's entries in number order.
    QStringList numbered(int yearId)
    {
        auto tr = begin();
        return testsupport::rows(
            tr.query(u"select num, descrip from asientos where idej = ? order by num, id"_s, {yearId}));
    }

    // Per year and account: debit and credit from the kept monthly sums and from the lines.
    QStringList sums(const char *table)
    {
        auto tr = begin();
        // Both queries give year, account, debit and credit. sumasmes drops rows whose totals are
        // zero, and comparing the two lists checks that the kept sums agree with the lines for
        // each year and account.
        const QString sql = QString::fromLatin1(table) == u"sumasmes"
            ? u"select idej, cod, sum(d), sum(h) from sumasmes group by idej, cod having sum(d) <> 0 "
              "or sum(h) <> 0 order by 1, 2"_s
            : u"select idej, cast(cod as varchar(20) character set octets), "
              "sum(iif(dh = 'D', imp, 0)), sum(iif(dh = 'D', 0, imp)) from pases "
              "group by 1, 2 order by 1, 2"_s;
        return testsupport::rows(tr.query(sql));
    }

    // On a refusal the operation is returned without a commit, so whatever MoveEntries wrote is
    // dropped, and *moved is written only after a successful move.
    std::optional<QString> move(int from, int to, const QDate &d1, const QDate &d2, int *moved = nullptr)
    {
        auto tr = begin();
        int n = 0;
        if (auto refusal = MoveEntries(tr, from, to, d1, d2, n))
            return refusal;
        if (moved)
            *moved = n;
        tr.commit();
        return std::nullopt;
    }

    int m_span = 0;
    int m_2025 = 0;
};

// Moving January to June 2025 out of the span moves its two 2025 entries. In 2025, numbering then
// follows date: Enero 2025 (Jan 5), Propio enero (Jan 20), Febrero 2025, Propio marzo. Marzo 2024
// is renumbered to 1 in the span. Every line must carry its entry's year, and npas, checksum and
// imp must still match the lines.
TEST_F(MovingEntries, LinesSumsAndNumbersFollowTheEntries)
{
    const QStringList sumsBefore = sums("pases");
    EXPECT_EQ(sums("sumasmes"), sumsBefore);
    int moved = 0;
    ASSERT_EQ(move(m_span, m_2025, QDate(2025, 1, 1), QDate(2025, 6, 30), &moved), std::nullopt);
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(numbered(m_2025),
              (QStringList{u"1|Enero 2025"_s, u"2|Propio enero"_s, u"3|Febrero 2025"_s, u"4|Propio marzo"_s}));
    EXPECT_EQ(numbered(m_span), QStringList{u"1|Marzo 2024"_s});
    EXPECT_EQ(count(u"select count(*) from pases p join asientos a on a.id = p.idasi where p.idej <> a.idej"_s), 0);
    EXPECT_EQ(
        count(u"select count(*) from asientos a where a.npas <> (select count(*) from pases p where p.idasi = a.id) "
              "or a.checksum <> (select sum(p.id) from pases p where p.idasi = a.id) "
              "or a.imp <> (select sum(p.imp) from pases p where p.idasi = a.id and p.dh = 'D')"_s),
        0);
    const QStringList sumsAfter = sums("pases");
    // The totals per year differ after the move, but sumasmes must change with the lines;
    // MovedMessage uses the plural even for counts shown here.
    EXPECT_NE(sumsAfter, sumsBefore);
    EXPECT_EQ(sums("sumasmes"), sumsAfter);
    EXPECT_EQ(MovedMessage(moved), u"Se movieron 2 asientos");
}

TEST_F(MovingEntries, RefusalsMoveNothing)
{
    const QString closed = u"Ejercicio cerrado. No se pueden mover asientos desde ni hacia un ejercicio cerrado."_s;
    const struct
    {
        const char *name;
        int from, to;
        QDate d1, d2;
        int closeYear;
        QString refusal;
    } cases[] = {
        {"same year", m_span, m_span, QDate(2025, 1, 1), QDate(2025, 1, 31), 0,
         u"Los ejercicios Origen y Destino no deben ser Iguales."_s},
        {"March 2024 into 2025", m_span, m_2025, QDate(2024, 3, 1), QDate(2024, 3, 31), 0,
         u"El Rango de Fechas seleccionado no cabe dentro del Rango de Fechas del ejercicio Destino"_s},
        {"past the destination's end", m_span, m_2025, QDate(2025, 1, 1), QDate(2026, 1, 1), 0,
         u"El Rango de Fechas seleccionado no cabe dentro del Rango de Fechas del ejercicio Destino"_s},
        {"origin closed", m_span, m_2025, QDate(2025, 1, 1), QDate(2025, 6, 30), m_span, closed},
        {"destination closed", m_span, m_2025, QDate(2025, 1, 1), QDate(2025, 6, 30), m_2025, closed},
    };
    for (const auto &c : cases) {
        {
            auto tr = begin();
            // Sets idcierre to 99 on the year whose id equals closeYear and to 0 on every other
            // year; a closeYear of 0 leaves all years open.
            tr.exec(u"update ejerc set idcierre = iif(id = ?, 99, 0)"_s, {c.closeYear});
            tr.commit();
        }
        EXPECT_EQ(move(c.from, c.to, c.d1, c.d2), c.refusal) << c.name;
        EXPECT_EQ(numbered(m_2025).size(), 2) << c.name;
    }
}

// January 2024 to December 2025 spans 24 months, but the table stops at 18, so the last entry is
// June 2025. The second entry is February 2024 with 29 days. Month names are compared exactly,
// including the trailing space after ENERO.
TEST(MoveMonths, TheMonthTableStopsAtEighteen)
{
    const QList<MoveMonth> months = MonthTable(QDate(2024, 1, 1), QDate(2025, 12, 31));
    ASSERT_EQ(months.size(), 18);
    EXPECT_EQ(months[1].days, 29);
    EXPECT_EQ(months[17].month, 6);
    EXPECT_EQ(months[17].year, 2025);
    EXPECT_EQ(MonthNameYear(1, 2024), u"2024 ENERO ");
    EXPECT_EQ(MonthNameYear(9, 2025), u"2025 SEPTIEMBRE");
    EXPECT_EQ(MoveYearItemText(1, TEjData{1, 0, 0, {}, QDate(2024, 1, 1), QDate(2024, 12, 31)}),
              u"1 : 01/01/24 - 31/12/24");
}

// Connects the application state to the fixture's database and makes the fixture's year current.
// Notices go to the ScriptedPrompter, which records them for the checks.
class MoveWindow : public MovingEntries
{
protected:
    void SetUp() override
    {
        MovingEntries::SetUp();
        m_state.settings.config.DatabaseName = m_params.database;
        m_state.connectCompany();
        m_state.CurrentFiscalYear = year();
    }

    AppState m_state;
    ScriptedPrompter m_prompter;
};

TEST_F(MoveWindow, TheListShowsTheEntryNumbers)
{
    {
        auto tr = begin();
        // Raising the span's numbers by 40 makes them 41 to 43, so the number column cannot be
        // mistaken for a row position. The first listed row, dated March 2024, therefore starts
        // with 4.
        tr.exec(u"update asientos set num = num + 40 where idej = ?"_s, {m_span});
        tr.commit();
    }
    TDlgMoveFrm dialog(m_state, m_prompter);
    ASSERT_TRUE(dialog.FormShow());
    dialog.show();
    child<QComboBox>(&dialog, "cbOrigen")->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(&dialog, "btnVer"), Qt::LeftButton);
    auto *list = child<QTreeWidget>(&dialog, "lv1");
    QStringList shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        shown << list->topLevelItem(i)->text(1) + u'|' + list->topLevelItem(i)->text(3);
    auto tr = begin();
    EXPECT_EQ(shown,
              testsupport::rows(
                  tr.query(u"select num, descrip from asientos where idej = ? order by fecha, num, id"_s, {m_span})));
    EXPECT_TRUE(shown.first().startsWith(u"4"_s));
}

TEST_F(MoveWindow, AMonthIsListedThenMoved)
{
    TDlgMoveFrm dialog(m_state, m_prompter);
    ASSERT_TRUE(dialog.FormShow());
    dialog.show();
    auto *origin = child<QComboBox>(&dialog, "cbOrigen");
    ASSERT_EQ(origin->count(), 3);
    EXPECT_EQ(origin->itemText(1), u"2 : 01/07/23 - 30/06/25");
    origin->setCurrentIndex(1);
    child<QComboBox>(&dialog, "cbDestino")->setCurrentIndex(2);
    auto *months = child<QComboBox>(&dialog, "cbMeses");
    ASSERT_EQ(months->count(), 19); // "Todo el ejercicio" and the first 18 months
    EXPECT_EQ(child<QDateEdit>(&dialog, "DesdeFech")->date(), QDate(2023, 7, 1));
    months->setCurrentIndex(months->findText(u"2024 MARZO"_s));
    EXPECT_EQ(child<QDateEdit>(&dialog, "DesdeFech")->date(), QDate(2024, 3, 1));
    EXPECT_EQ(child<QDateEdit>(&dialog, "HastaFech")->date(), QDate(2024, 3, 31));
    QTest::mouseClick(child<QPushButton>(&dialog, "btnVer"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(&dialog, "lcount")->text(), u"1 Asientos");
    ASSERT_EQ(child<QTreeWidget>(&dialog, "lv1")->topLevelItemCount(), 1);
    EXPECT_EQ(child<QTreeWidget>(&dialog, "lv1")->topLevelItem(0)->text(3), u"Marzo 2024");
    // March 2024 does not fit in 2025.
    QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
    EXPECT_EQ(
        m_prompter.notices(),
        QStringList{u"El Rango de Fechas seleccionado no cabe dentro del Rango de Fechas del ejercicio Destino"_s});
    // Clears the recorded notices so the next checks see only what later clicks produce.
    m_prompter.forgetShown();
    // A changed date empties the list.
    child<QDateEdit>(&dialog, "DesdeFech")->setDate(QDate(2025, 1, 1));
    EXPECT_EQ(child<QTreeWidget>(&dialog, "lv1")->topLevelItemCount(), 0);
    child<QDateEdit>(&dialog, "HastaFech")->setDate(QDate(2025, 1, 31));

    m_state.CurrentUserLevel = RefusedFromLevel(Command::MoveEntriesBetweenYears);
    QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
    EXPECT_EQ(m_prompter.notices(), QStringList{UnauthorizedMessage()});
    m_state.CurrentUserLevel = 1;
    QTest::mouseClick(child<QPushButton>(&dialog, "btnOk"), Qt::LeftButton);
    EXPECT_EQ(m_prompter.notices().last(), u"Se movieron 1 asientos");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(numbered(m_2025), (QStringList{u"1|Enero 2025"_s, u"2|Propio enero"_s, u"3|Propio marzo"_s}));
}

} // namespace

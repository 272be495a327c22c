/*
 * Checks changing and deleting an entry from the ledger through the static
 * TEdAsiCFrm::ChangeFromLedger, the TEdAsiCFrm form and DeleteEntryAsked, each of which is given
 * the user level and entry id. Each test stores entries with the fixture and sets the year's state
 * with closeYear. It then checks the result, the prompter's notices and questions, and the stored
 * rows.
 */
#include "db/company.h"
#include "entries/tests/entryfixture.h"
#include "entries/ui/tedasicfrm.h"
#include "testsupport/scriptedprompter.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Holds a db::Company on the fixture's connection parameters and the prompter shared by the calls
// under test.
class LedgerEditor : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        m_company.setParams(m_params);
    }

    db::Company m_company;
    ScriptedPrompter m_prompter;
};

TEST_F(LedgerEditor, RefusesOtherClassesClosingEntriesAndLowLevels)
{
    const int opening = addEntry(QDate(2024, 1, 1), QStringLiteral("apertura"), 100, OpeningEntry);
    const int cierre = addEntry(QDate(2024, 12, 31), QStringLiteral("cierre"), 100);
    // closeYear with cierre's id makes it a closing entry.
    closeYear(0, cierre);
    // Level 3 is refused first; at level 0 the opening entry is refused by its class and cierre as
    // a closing entry, each with its own notice, in call order.
    EXPECT_FALSE(TEdAsiCFrm::ChangeFromLedger(m_company, m_prompter, 3, cierre));
    EXPECT_FALSE(TEdAsiCFrm::ChangeFromLedger(m_company, m_prompter, 0, opening));
    EXPECT_FALSE(TEdAsiCFrm::ChangeFromLedger(m_company, m_prompter, 0, cierre));
    EXPECT_EQ(
        m_prompter.notices(),
        (QStringList{QStringLiteral("Usuario no autorizado para esta operación."),
                     QStringLiteral("Desde aquí solo es posible modificar asientos genéricos."), ClosingEntryMessage}));
}

TEST_F(LedgerEditor, TypedChangeIsStoredAndClosedOwnYearRefused)
{
    const int id = addEntry(QDate(2024, 4, 1), QStringLiteral("Venta"), 700);
    {
        TEdAsiCFrm form(m_company, m_prompter, id);
        ASSERT_TRUE(form.load());
        form.show();
        EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("LNas"))->text(), QStringLiteral("1"));
        auto *grid = form.findChild<EntryGrid *>(QStringLiteral("Grid1"));
        grid->setFocus();
        // Row 1 holds the entry's credit line, and its account is replaced twice below.
        grid->goTo(1, EntryGrid::ColCode);
        QTest::keyClicks(grid, QStringLiteral("BA"));
        QTest::keyClick(grid, Qt::Key_Return); // token lookup
        // The token "BA" resolves to account 1.1.2, which is shown in dotted form.
        EXPECT_EQ(grid->cell(1, EntryGrid::ColCode), QStringLiteral("1.1.2"));
        grid->goTo(1, EntryGrid::ColCode);
        QTest::keyClicks(grid, QStringLiteral("4.2.1"));
        QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier); // code lookup
        EXPECT_EQ(grid->cell(1, EntryGrid::ColName), QStringLiteral("Gastos"));
        grid->goTo(1, EntryGrid::ColComment);
        QTest::keyClicks(grid, QStringLiteral("con blancos")); // no blanks here
        EXPECT_EQ(grid->cell(1, EntryGrid::ColComment), QStringLiteral("conblancos"));
        // "+" is not special here: no calculator, nothing typed.
        grid->goTo(1, EntryGrid::ColCredit);
        const QString credit = grid->cell(1, EntryGrid::ColCredit);
        // The zero-time timer fires inside any modal loop that the key opens, so a dialog is
        // reported and closed instead of blocking the test.
        QTimer::singleShot(0, [] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog opened";
                dialog->close();
            }
        });
        QTest::keyClick(grid, Qt::Key_Plus);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->cell(1, EntryGrid::ColCredit), credit);
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("BtnAceptar")), Qt::LeftButton);
        // The change is accepted while the year is open.
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // The dotted 4.2.1 is stored as 000400020001, with four digits per level; the comment is
    // stored without blanks and the credit amount stays 700.
    EXPECT_EQ(count(QStringLiteral("select count(*) from pases where idasi = ? and cod = '000400020001' "
                                   "and detalle = 'conblancos' and dh = 'C' and imp = 700"),
                    {id}),
              1);

    // closeYear(0, 999) puts the year in the state that refuses the change when BtnAceptar is
    // clicked.
    closeYear(0, 999);
    TEdAsiCFrm form(m_company, m_prompter, id);
    ASSERT_TRUE(form.load());
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("BtnAceptar")), Qt::LeftButton);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(m_prompter.notices(), QStringList{ClosedYearChangeMessage});
}

TEST_F(LedgerEditor, DeletionFromTheLedgerChecksTheEntrysOwnYear)
{
    const int id = addEntry(QDate(2024, 4, 1), QStringLiteral("Venta"), 700);
    // Level 2 may not delete from the ledger.
    EXPECT_FALSE(DeleteEntryAsked(m_company, m_prompter, 2, id, 1, QStringLiteral("Venta")));
    // In this year state the deletion is refused with the closed-year notice and no question is
    // asked, as the single question below shows.
    closeYear(5, 0);
    EXPECT_FALSE(DeleteEntryAsked(m_company, m_prompter, 0, id, 1, QStringLiteral("Venta")));
    closeYear(0, 0);
    // Only the third call asks, so one yes is queued.
    m_prompter.answerYes();
    EXPECT_TRUE(DeleteEntryAsked(m_company, m_prompter, 0, id, 1, QStringLiteral("Venta")));
    EXPECT_EQ(m_prompter.notices(),
              (QStringList{QStringLiteral("Usuario no autorizado para esta operación."), ClosedYearDeleteMessage}));
    EXPECT_EQ(m_prompter.questions(), QStringList{QStringLiteral("Quiere borrar el asiento [1] Venta")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from asientos")), 0);
}

} // namespace

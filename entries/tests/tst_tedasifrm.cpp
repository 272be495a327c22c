/*
 * Drives the entry editor form in its add, change and duplicate modes with keys and mouse, and
 * checks the grid cells, the total labels, the prompter's messages and the stored rows. open()
 * builds the form on the fixture's year and makes it the active window. typeLine types one grid
 * line in the order Enter moves the grid: account, comment, then amount. setAccountChooser
 * replaces the account picker, and testsupport::whenModal is set up before the key that opens the
 * calculator. Two tests point the company at a missing file after opening, to see how lookups
 * report a read failure.
 */
#include "db/company.h"
#include "db/statement.h"
#include "entries/tests/entryfixture.h"
#include "entries/ui/accountsearchdialog.h"
#include "entries/ui/tedasifrm.h"
#include "testsupport/scriptedprompter.h"
#include "widgets/tnbcalcfrm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Fixture for the editor tests, with a db::Company on the fixture's connection parameters.
class EntryEditor : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        m_company.setParams(m_params);
    }

    std::unique_ptr<TEdAsiFrm> open(TEdAsiFrm::Mode mode = TEdAsiFrm::Mode::Add, int entryId = 0)
    {
        auto w = std::make_unique<TEdAsiFrm>(m_company, m_prompter, m_year, mode, entryId);
        // The unique_ptr owns the form, so Qt must not also delete it on close; tests check
        // isVisible after the form closes.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void
        // and this helper returns the form.
        EXPECT_TRUE(w->load());
        w->show();
        // The form is made the active window so that key clicks and focus checks act as they would
        // on screen.
        QApplication::setActiveWindow(w.get());
        return w;
    }

    // Types a whole line as an accountant does: account, Enter, comment, Enter, amount, Enter.
    static void typeLine(QWidget *grid, const char *account, const char *comment, const char *debit, const char *credit)
    {
        QTest::keyClicks(grid, QString::fromLatin1(account));
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClicks(grid, QString::fromLatin1(comment));
        QTest::keyClick(grid, Qt::Key_Return);
        // An empty debit string makes the line a credit line.
        if (*debit) {
            QTest::keyClicks(grid, QString::fromLatin1(debit));
        } else {
            QTest::keyClick(grid, Qt::Key_Return); // empty debit: on to the credit
            QTest::keyClicks(grid, QString::fromLatin1(credit));
        }
        QTest::keyClick(grid, Qt::Key_Return);
    }

    db::Company m_company;
    ScriptedPrompter m_prompter;
};

TEST_F(EntryEditor, KeyboardOnlyEntryIsStoredBalancedWithItsTotals)
{
    auto w = open();
    auto *fecha = child<QDateEdit>(w.get(), "Fecha1");
    auto *grid = child<EntryGrid>(w.get(), "Grid1");
    fecha->setDate(QDate(2024, 3, 15));
    fecha->setFocus();
    QTest::keyClick(fecha, Qt::Key_Return);
    auto *edit2 = child<QLineEdit>(w.get(), "Edit2");
    EXPECT_TRUE(edit2->hasFocus());
    QTest::keyClicks(edit2, QStringLiteral("Cobro de ventas"));
    QTest::keyClick(edit2, Qt::Key_Return);
    EXPECT_EQ(grid->currentColumn(), EntryGrid::ColCode);

    // Lower-case "ca" still resolves to 1.1.1, Caja, and after the line the cursor is on row 1.
    typeLine(grid, "ca", "efectivo", "100.5", ""); // token, lower case
    EXPECT_EQ(grid->cell(0, EntryGrid::ColCode), QStringLiteral("1.1.1"));
    EXPECT_EQ(grid->cell(0, EntryGrid::ColName), QStringLiteral("Caja"));
    EXPECT_EQ(grid->currentRow(), 1);
    // A debit of 100.50 against credits of 60 and 40.50 balances, so LFalta reads 0.00.
    typeLine(grid, "4.1.1", "", "", "60"); // dotted code
    typeLine(grid, "BA", "", "", "40.50");
    EXPECT_EQ(child<QLabel>(w.get(), "LDebe")->text(), QStringLiteral("100.50"));
    EXPECT_EQ(child<QLabel>(w.get(), "LFalta")->text(), QStringLiteral("0.00"));
    // Amounts are right-aligned in 13 characters.
    EXPECT_EQ(grid->cell(0, EntryGrid::ColDebit), QStringLiteral("       100.50"));

    // F12 stores the entry, with no notice.
    QTest::keyClick(grid, Qt::Key_F12);
    EXPECT_EQ(m_prompter.notices(), QStringList());
    // Line ids come from the database, so their sum is read back to build the expected string.
    const qint64 checksum = count(QStringLiteral("select sum(id) from pases"));
    // The stored entry carries number 1, 3 lines and the total of 100.50 as 10050.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("1 0 Cobro de ventas 3 %1 10050").arg(checksum)});
    // The third line, BA, is stored under code 000100010002 as a credit of 4050.
    EXPECT_EQ(count(QStringLiteral("select count(*) from pases where nro = 3 and cod = '000100010002' and dh = 'C' "
                                   "and imp = 4050")),
              1);
    // Add mode stays open, cleared for the next entry.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(edit2->text(), QString());
}

TEST_F(EntryEditor, UnbalancedOrOutOfYearIsRefusedAndStaysOnScreen)
{
    auto w = open();
    child<QDateEdit>(w.get(), "Fecha1")->setDate(QDate(2024, 3, 15));
    auto *grid = child<EntryGrid>(w.get(), "Grid1");
    grid->setFocus();
    typeLine(grid, "CA", "", "100.00", "");
    // Typing 99.995 keeps two decimals, 99.99, which leaves the entry 0.01 short.
    typeLine(grid, "VE", "", "", "99.995");
    EXPECT_EQ(child<QLabel>(w.get(), "LFalta")->text(), QStringLiteral("0.01"));
    // The first click is refused as unbalanced; the second is refused for the 2025 date alone, so
    // the date is checked before the balance.
    QTest::mouseClick(child<QPushButton>(w.get(), "BtnAceptar"), Qt::LeftButton);
    child<QDateEdit>(w.get(), "Fecha1")->setDate(QDate(2025, 1, 1));
    QTest::mouseClick(child<QPushButton>(w.get(), "BtnAceptar"), Qt::LeftButton);
    EXPECT_EQ(
        m_prompter.notices(),
        (QStringList{UnbalancedMessage,
                     QStringLiteral("La fecha del asiento debe corresponder al ejercicio (01/01/2024 - 31/12/2024)")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from asientos")), 0);
    EXPECT_EQ(grid->cell(1, EntryGrid::ColCredit).trimmed(), QStringLiteral("99.99"));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(EntryEditor, LookupMissesShiftPickerAndLineKeys)
{
    auto w = open();
    auto *grid = child<EntryGrid>(w.get(), "Grid1");
    QString searched;
    // The chooser gets the text typed in the code cell and returns Gastos.
    w->setAccountChooser([&searched](const QString &search) -> std::optional<Account> {
        searched = search;
        Account a;
        a.code = QStringLiteral("000400020001");
        a.name = QStringLiteral("Gastos");
        return a;
    });
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("zz"));
    // A missed lookup clears the code and writes the not-found text in the name.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->cell(0, EntryGrid::ColCode), QString());
    EXPECT_EQ(grid->cell(0, EntryGrid::ColName), QStringLiteral("Cuenta Imputable no hallada!!"));
    QTest::keyClicks(grid, QStringLiteral("gas"));
    // Shift+G opens the chooser with the text typed so far, without the G, and moves on to the
    // comment once an account comes back.
    QTest::keyClick(grid, Qt::Key_G, Qt::ShiftModifier);
    EXPECT_EQ(searched, QStringLiteral("gas"));
    EXPECT_EQ(grid->cell(0, EntryGrid::ColCode), QStringLiteral("4.2.1"));
    EXPECT_EQ(grid->currentColumn(), EntryGrid::ColComment);
    // Letters are refused in an amount; the credit refuses input while the debit holds one.
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClicks(grid, QStringLiteral("1a2"));
    // The letter is dropped, so 1a2 leaves 12.
    EXPECT_EQ(grid->cell(0, EntryGrid::ColDebit), QStringLiteral("12"));
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClicks(grid, QStringLiteral("5"));
    // The credit stays empty because the debit holds 12.
    EXPECT_EQ(grid->cell(0, EntryGrid::ColCredit), QString());
    QTest::mouseClick(child<QToolButton>(w.get(), "BtnSwap"), Qt::LeftButton);
    // BtnSwap moves the 12 to the credit and formats it.
    EXPECT_EQ(grid->cell(0, EntryGrid::ColCredit), QStringLiteral("        12.00"));
    QTest::keyClick(grid, Qt::Key_Right); // next line from the credit
    EXPECT_EQ(grid->rowCount(), 2);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(grid->rowCount(), 3);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(grid->rowCount(), 2);
}

TEST_F(EntryEditor, CalculatorFillsAnAmountFromPlusOrItsButton)
{
    auto w = open();
    auto *grid = child<EntryGrid>(w.get(), "Grid1");
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("CA"));
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClicks(grid, QStringLiteral("a+b")); // "+" is typed in a comment
    EXPECT_EQ(grid->cell(0, EntryGrid::ColComment), QStringLiteral("a+b"));
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClicks(grid, QStringLiteral("100"));
    // The calculator opens with the cell's 100 and the plus, so typing 21 and Enter puts 121.00 in
    // the debit.
    testsupport::whenModal<TNBCalcFrm>([](TNBCalcFrm &calc) {
        auto *edit = calc.findChild<QLineEdit *>(QStringLiteral("EdCalc"));
        EXPECT_EQ(edit->text(), QStringLiteral("100+"));
        QTest::keyClicks(edit, QStringLiteral("21"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::keyClick(grid, Qt::Key_Plus);
    EXPECT_EQ(grid->cell(0, EntryGrid::ColDebit).trimmed(), QStringLiteral("121.00"));
    EXPECT_EQ(child<QLabel>(w.get(), "LDebe")->text(), QStringLiteral("121.00"));

    QTest::keyClick(grid, Qt::Key_Return); // next line
    QTest::keyClicks(grid, QStringLiteral("VE"));
    QTest::keyClick(grid, Qt::Key_Return);
    // Enter leaves the comment empty.
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Return); // empty debit: on to the credit
    // Opened from the Btn button on the empty credit, the calculator starts empty; 242 / 2 gives
    // 121.00, which balances the 121.00 debit.
    testsupport::whenModal<TNBCalcFrm>([](TNBCalcFrm &calc) {
        auto *edit = calc.findChild<QLineEdit *>(QStringLiteral("EdCalc"));
        EXPECT_EQ(edit->text(), QString());
        QTest::keyClicks(edit, QStringLiteral("242 / 2"));
        QTest::mouseClick(calc.findChild<QPushButton *>(QStringLiteral("BtAceptar")), Qt::LeftButton);
    });
    auto *button = child<QToolButton>(w.get(), "Btn");
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(grid->cell(1, EntryGrid::ColCredit).trimmed(), QStringLiteral("121.00"));
    EXPECT_EQ(child<QLabel>(w.get(), "LFalta")->text(), QStringLiteral("0.00"));
}

TEST_F(EntryEditor, TextTypedWithBlanksAndF12AfterThePickerAreStoredAsTyped)
{
    auto w = open();
    // The date typed whole over the selected one.
    auto *fecha = child<QDateEdit>(w.get(), "Fecha1");
    fecha->setDate(QDate(2024, 3, 13));
    fecha->setFocus();
    // Ctrl+A selects the whole date so that the typed one replaces it; 02/03/2024 is read day
    // first, as the stored 2024-03-02 shows.
    QTest::keyClick(fecha, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fecha, QStringLiteral("02/03/2024"));
    auto *grid = child<EntryGrid>(w.get(), "Grid1");
    // The picker is a window of its own that takes the keyboard while it is open.
    w->setAccountChooser([](const QString &) -> std::optional<Account> {
        // The picker window is destroyed when the chooser returns.
        auto picker = std::make_unique<QWidget>();
        picker->show();
        QApplication::setActiveWindow(picker.get());
        Account a;
        a.code = QStringLiteral("000100010001");
        a.name = QStringLiteral("Caja");
        return a;
    });
    grid->setFocus();
    QTest::mouseClick(child<QToolButton>(w.get(), "Btn"), Qt::LeftButton);
    QCoreApplication::processEvents(); // what the window system does before the next key comes
    EXPECT_EQ(grid->cell(0, EntryGrid::ColName), QStringLiteral("Caja"));
    // The editor must be active again, or the keys typed next would not reach the grid.
    EXPECT_EQ(QApplication::activeWindow(), w.get());
    // Blanks are kept in a comment in this form and stored as typed.
    QTest::keyClicks(grid, QStringLiteral("Transf Banco Nacion"));
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClicks(grid, QStringLiteral("50"));
    QTest::keyClick(grid, Qt::Key_Return);
    typeLine(grid, "VE", "", "", "50");
    QTest::keyClick(grid, Qt::Key_F12);
    EXPECT_EQ(m_prompter.notices(), QStringList());
    EXPECT_EQ(count(QStringLiteral("select count(*) from pases where detalle = 'Transf Banco Nacion'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from asientos where fecha = '2024-03-02'")), 1);
}

TEST_F(EntryEditor, AnUnreadableCompanyIsSaidAsSuchNotAsAnAccountNotFound)
{
    auto w = open();
    auto *grid = child<EntryGrid>(w.get(), "Grid1");
    // After opening, the company points to a missing file, so the next lookup cannot read it.
    db::ConnectionParams gone = m_params;
    gone.database = m_work.file(QStringLiteral("ya-no-esta.nb3"));
    m_company.setParams(gone);
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("CA"));
    QTest::keyClick(grid, Qt::Key_Return);
    // A read failure gives one error, keeps the typed code and leaves the name empty instead of
    // writing the not-found text.
    EXPECT_EQ(m_prompter.errors().size(), 1);
    EXPECT_EQ(grid->cell(0, EntryGrid::ColCode), QStringLiteral("CA"));
    EXPECT_EQ(grid->cell(0, EntryGrid::ColName), QString());
}

TEST_F(EntryEditor, TheAccountSearchTellsAnUnreadableCompany)
{
    // Opening the search reports no error while the database is there.
    AccountSearchDialog search(m_company, m_prompter, QString());
    search.show();
    EXPECT_EQ(m_prompter.errors(), QStringList());
    db::ConnectionParams gone = m_params;
    gone.database = m_work.file(QStringLiteral("ya-no-esta.nb3"));
    m_company.setParams(gone);
    // Typing searches at once; with the file gone it reports one error and lists nothing.
    QTest::keyClicks(child<QLineEdit>(&search, "EdBuscar"), QStringLiteral("C"));
    EXPECT_EQ(m_prompter.errors().size(), 1);
    EXPECT_EQ(child<QListWidget>(&search, "LbCuentas")->count(), 0);
}

TEST_F(EntryEditor, AnAmountChangedInItsCellEditorCountsAtOnce)
{
    auto w = open();
    auto *grid = child<EntryGrid>(w.get(), "Grid1");
    grid->setFocus();
    typeLine(grid, "CA", "", "100", "");
    typeLine(grid, "VE", "", "", "100");
    const QRect cell = grid->visualRect(grid->model()->index(0, EntryGrid::ColDebit));
    // The click makes the debit cell current, and the double click opens its cell editor, a line
    // edit inside the viewport.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->parentWidget(), grid->viewport()) << editor->objectName().toStdString();
    // Selecting all makes 250 replace the 100.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("250"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the cell editor hands its text over from the event loop
    EXPECT_EQ(grid->cell(0, EntryGrid::ColDebit).trimmed(), QStringLiteral("250.00"));
    EXPECT_EQ(child<QLabel>(w.get(), "LDebe")->text(), QStringLiteral("250.00"));
    // A 250.00 debit against the 100.00 credit leaves 150.00 short.
    EXPECT_EQ(child<QLabel>(w.get(), "LFalta")->text(), QStringLiteral("150.00"));
}

TEST_F(EntryEditor, TheCellButtonStaysOnItsCellAfterLinesAreDeleted)
{
    auto w = open();
    auto *grid = child<EntryGrid>(w.get(), "Grid1");
    grid->setFocus();
    // Four debit lines of 10 each.
    for (const char *account : {"CA", "VE", "CA", "VE"})
        typeLine(grid, account, "", "10", "");
    auto *button = child<QToolButton>(w.get(), "Btn");
    for (int i = 0; i < 3; ++i) {
        // Each pass deletes the last line with BtnDel, then checks that Btn sits inside the cell
        // that is current afterwards.
        grid->goTo(grid->rowCount() - 1, EntryGrid::ColCode);
        QTest::mouseClick(child<QToolButton>(w.get(), "BtnDel"), Qt::LeftButton);
        const QRect cell = grid->visualRect(grid->model()->index(grid->currentRow(), grid->currentColumn()));
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(cell.contains(button->geometry().center())) << "after deleting " << i + 1;
    }
}

TEST_F(EntryEditor, ChangeModeStoresOverTheEntryAndOpeningChoiceIsChecked)
{
    // An opening entry already exists in the year, and with it the chApertura choice is not shown.
    addEntry(QDate(2024, 1, 1), QStringLiteral("Apertura"), 5000, OpeningEntry);
    const int id = addEntry(QDate(2024, 2, 1), QStringLiteral("Venta"), 700);
    auto w = open(TEdAsiFrm::Mode::Change, id);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Modificar Asiento"));
    // The entry keeps its number, 2.
    EXPECT_EQ(child<QLabel>(w.get(), "LNas")->text(), QStringLiteral("2"));
    EXPECT_FALSE(child<QCheckBox>(w.get(), "chApertura")->isVisible());
    auto *grid = child<EntryGrid>(w.get(), "Grid1");
    EXPECT_EQ(grid->cell(0, EntryGrid::ColName), QStringLiteral("Caja"));
    grid->setFocus();
    grid->goTo(0, EntryGrid::ColDebit);
    QTest::keyClicks(grid, QStringLiteral("9"));
    grid->goTo(1, EntryGrid::ColCredit);
    QTest::keyClicks(grid, QStringLiteral("9"));
    QTest::mouseClick(child<QPushButton>(w.get(), "BtnAceptar"), Qt::LeftButton);
    // Change mode closes after storing, while add mode stays open.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(count(QStringLiteral("select imp from asientos where id = ?"), {id}), 900);

    // A closed year refuses the change and keeps the window.
    closeYear(0, id);
    // The closed year refuses BtnAceptar with the notice and keeps the form shown.
    auto w2 = open(TEdAsiFrm::Mode::Change, id);
    QTest::mouseClick(child<QPushButton>(w2.get(), "BtnAceptar"), Qt::LeftButton);
    EXPECT_EQ(m_prompter.notices().value(0), ClosedYearChangeMessage);
    EXPECT_TRUE(w2->isVisible());
}

TEST_F(EntryEditor, DuplicateAddsACopyWithTheNextNumber)
{
    const int id = addEntry(QDate(2024, 2, 1), QStringLiteral("Venta"), 700);
    auto w = open(TEdAsiFrm::Mode::Duplicate, id);
    // Duplicate shows no number until the copy is stored, and the copy gets the next number, 2.
    EXPECT_EQ(child<QPushButton>(w.get(), "BtnAceptar")->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(child<QLabel>(w.get(), "LNas")->text(), QString());
    QTest::mouseClick(child<QPushButton>(w.get(), "BtnAceptar"), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("select count(*) from asientos where descrip = 'Venta' and imp = 700")), 2);
    EXPECT_EQ(count(QStringLiteral("select max(num) from asientos")), 2);
}

} // namespace

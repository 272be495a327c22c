/*
 * Drives the account browser window and its editors through their widgets, looked up by object
 * name, against the chart that ChartFixture loads. Each test opens a window with the fixture's
 * open helper and works its buttons, keys and grid selection. ModalScript handles the modal
 * dialogs: each test lists one step per dialog, in the order the dialogs open. ScriptedPrompter
 * supplies queued answers and records notices, errors and questions. Results are checked on screen
 * and by querying cuentas, asientos and pases in a new transaction. CurrentUserLevel in the shared
 * AppState decides which commands are refused, so tests set it before acting.
 */
#include "chartfixture.h"

#include "accounts/accountcodes.h"
#include "accounts/ui/accountlistmodel.h"
#include "accounts/ui/chooseaccount.h"
#include "accounts/ui/tbrctasfrm.h"
#include "accounts/ui/tbuscarfrm.h"
#include "accounts/ui/tedcta2frm.h"
#include "accounts/ui/tedctafrm.h"
#include "base/appstate.h"
#include "base/permissions.h"
#include "db/statement.h"
#include "entries/templateentry.h"
#include "entries/ui/tedasi2form.h"
#include "testsupport/modalscript.h"
#include "testsupport/scriptedprompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

using testsupport::ModalScript;

namespace {

// Looks up a descendant by object name. EXPECT_NE is non-fatal, so a missing widget is reported by
// name while the test goes on and the helper still returns the null pointer.
template<typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Goes through child, so a missing button is reported by its name before the click is attempted.
void click(QWidget *w, const char *name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

class BrowserWindow : public ChartFixture
{
protected:
    // Runs after ChartFixture::SetUp so that m_params is ready. m_state must be filled before any
    // window reads it.
    void SetUp() override
    {
        ChartFixture::SetUp();
        m_state.company.setParams(m_params);
        m_state.companyData.nivel = 0;
    }

    // The level is stored before the window is built. Kind -1 lists every account, while 1 and 2
    // narrow the list, as ModesListTheirAccountsAndTitles checks. WA_DeleteOnClose is cleared so
    // that a test's close() does not delete a window the unique_ptr still owns.
    std::unique_ptr<TBrCtasFrm> open(int kind = -1, int level = 0)
    {
        m_state.CurrentUserLevel = level;
        TBrCtasFrm::Options options;
        options.kind = kind;
        auto window = std::make_unique<TBrCtasFrm>(m_state, m_prompter, options);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        window->FormShow();
        return window;
    }
    // ASSERT_GE inside a helper returns only from the helper, so after a missing code the calling
    // test continues with the previous selection.
    static void select(TBrCtasFrm &w, const QString &dotted)
    {
        const int row = w.model()->rowOfCode(dotted);
        ASSERT_GE(row, 0) << dotted.toStdString();
        w.findChild<QTableView *>(u"DBGrid1"_s)->setCurrentIndex(w.model()->index(row, 1));
    }
    // Yields an empty string when no row is current, so comparisons fail instead of dereferencing
    // null.
    static QString current(TBrCtasFrm &w) { return w.currentRow() ? w.currentRow()->cod : QString(); }

    AppState m_state;
    ScriptedPrompter m_prompter;
};

} // namespace

TEST_F(BrowserWindow, ModesListTheirAccountsAndTitles)
{
    const struct
    {
        int kind;
        const char16_t *title;
        int rows;
        int section;
    } cases[] = {
        {-1, u"TODAS LAS CUENTAS", 41, 1}, // cbSecIdx defaults to 1
        {1, u"CUENTAS DE PROVEEDORES", 1, 2},
        {2, u"CUENTAS DE CLIENTES", 2, 1},
    };
    for (const auto &c : cases) {
        // Reset before each pass so the section index comes from the mode and not from the
        // previous pass. Kind 1 must give 2 and kind 2 must give 1.
        m_state.settings.sys.cbSecIdx = 0;
        auto w = open(c.kind);
        EXPECT_EQ(child<QLabel>(w.get(), "pTop")->text(), QString::fromUtf16(c.title));
        // The section combo is asserted only for the party modes; the section listed for kind -1
        // is not checked.
        if (c.kind > 0) {
            EXPECT_EQ(w->model()->rowCount(), c.rows) << c.kind;
            EXPECT_EQ(child<QComboBox>(w.get(), "cbSeccion")->currentIndex(), c.section);
        } else {
            EXPECT_EQ(w->model()->rowCount(), c.rows);
        }
        // The footer reads the model's own count, e.g. "41 cuentas" when all accounts are listed.
        EXPECT_EQ(child<QLabel>(w.get(), "LCount")->text(), QString::number(w->model()->rowCount()) + u" cuentas"_s);
        w->close();
    }
}

TEST_F(BrowserWindow, SearchesByCodeAndNameWithWildcards)
{
    auto w = open();
    m_prompter.answerText(u"1.1.4.1?"_s).answerText(u"iva*perc"_s).answerText(u"ing*"_s);
    click(w.get(), "BtPorCodigo");
    EXPECT_EQ(current(*w), u"1.1.4.12");
    click(w.get(), "BtPorNombre");
    EXPECT_EQ(current(*w), u"1.1.4.14");
    EXPECT_EQ(child<QLabel>(w.get(), "LPath")->text(),
              u"ACTIVO -> ACTIVO CORRIENTE -> CREDITOS FISCALES -> IVA C.F. Percepciones");
    click(w.get(), "BtSiguiente"); // again from the next row with the same text: none after it
    EXPECT_EQ(current(*w), u"1.1.4.14");
    // A failed search leaves the current row unchanged and posts exactly one notice quoting the
    // text.
    EXPECT_EQ(m_prompter.notices(), QStringList{u"No se encontró \"iva*perc\"."_s});
    click(w.get(), "BtPorNombre");
    EXPECT_EQ(current(*w), u"1.1.4.15");
    QTest::keyClick(w->findChild<QTableView *>(u"DBGrid1"_s), Qt::Key_F10);
    EXPECT_EQ(current(*w), u"1.1.4.17");
}

TEST_F(BrowserWindow, AddingBesideCajaProposesTheNextPostingSibling)
{
    auto w = open();
    select(*w, u"1.1.1.1"_s);
    ModalScript script({[](QWidget *modal) {
        auto *editor = qobject_cast<TEdCtaFrm *>(modal);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->windowTitle(), u"Agregar Cuenta");
        EXPECT_EQ(child<QLineEdit>(editor, "EdCodigo")->text(), u"1.1.1.3");
        EXPECT_TRUE(child<QRadioButton>(editor, "rbImputable")->isChecked());
        EXPECT_EQ(child<QLabel>(editor, "LResult")->text(), u"Ok");
        QTest::keyClicks(child<QLineEdit>(editor, "EdCuenta"), u"Caja chica"_s);
        click(editor, "BtAceptar");
    }});
    click(w.get(), "BtAgregar");
    EXPECT_TRUE(script.done());
    // After the editor closes, the browser returns to the row that was selected before adding, not
    // to the new account.
    EXPECT_EQ(current(*w), u"1.1.1.1") << "back on the remembered row";
    // A new transaction only sees committed rows. Codes are stored in the form DottedToCode gives.
    db::Transaction tr = begin();
    EXPECT_EQ(count(tr, u"select count(*) from cuentas where cod = ? and cuenta = 'Caja chica' and imp = 1"_s,
                    {DottedToCode(u"1.1.1.3"_s)}),
              1);
    EXPECT_GE(w->model()->rowOfCode(u"1.1.1.3"_s), 0) << "the list shows it";
}

TEST_F(BrowserWindow, ChangingTheCodeAlsoStoresTheName)
{
    auto w = open();
    select(*w, u"1.1.1.2"_s);
    ModalScript script({[](QWidget *modal) {
        auto *editor = qobject_cast<TEdCtaFrm *>(modal);
        ASSERT_TRUE(editor);
        QTest::mouseClick(child<QLabel>(editor, "LCodigo"), Qt::LeftButton);
        auto *code = child<QLineEdit>(editor, "EdCodigo");
        EXPECT_EQ(code->text(), u"1.1.1.2");
        code->setText(u"1.1.1.5"_s);
        child<QLineEdit>(editor, "EdCuenta")->setText(u"Banco Nación"_s);
        click(editor, "BtAceptar");
    }});
    click(w.get(), "BtModificar");
    EXPECT_TRUE(script.done());
    db::Transaction tr = begin();
    // The row under the new code carries the new name, so a code change does not lose the name
    // typed in the same save.
    EXPECT_EQ(count(tr, u"select count(*) from cuentas where cod = ? and cuenta = 'Banco Nación'"_s,
                    {DottedToCode(u"1.1.1.5"_s)}),
              1);
}

TEST_F(BrowserWindow, RefusedSaveKeepsTheEditorAndItsInput)
{
    // The editor is built directly rather than from the browser, so the test can observe it while
    // it stays open after a refused save.
    TEdCtaFrm editor(m_state, m_prompter, TEdCtaFrm::Mode::Add);
    editor.show();
    editor.setCode(u"1.1.1.3"_s);
    child<QLineEdit>(&editor, "EdCuenta")->setText(QString(70, u'x')); // longer than the column
    click(&editor, "BtAceptar");
    // The over-long name yields exactly one error. The dialog stays open, is not accepted and
    // keeps all 70 characters.
    EXPECT_EQ(m_prompter.errors().size(), 1);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(child<QLineEdit>(&editor, "EdCuenta")->text().size(), 70);

    editor.setCode(u"1.1.1.1"_s); // a code taken: CheckNewAccount refuses
    child<QLineEdit>(&editor, "EdCuenta")->setText(u"Nueva"_s);
    // Enabled by hand so the click reaches the duplicate-code check even if the taken code left
    // the button disabled.
    child<QPushButton>(&editor, "BtAceptar")->setEnabled(true);
    click(&editor, "BtAceptar");
    EXPECT_EQ(m_prompter.notices().size(), 1);
    EXPECT_TRUE(editor.isVisible());
    db::Transaction tr = begin();
    // 41 is the chart's starting count, unchanged by either refused save.
    EXPECT_EQ(count(tr, u"select count(*) from cuentas"_s), 41);
}

TEST_F(BrowserWindow, PartyEditorWarnsAboutABadCheckDigitAndStoresTheTypeOfAnInvalidNumber)
{
    auto w = open(1);
    // The first save's question is answered No and the second's Yes.
    m_prompter.answerNo().answerYes();
    ModalScript script({[this](QWidget *modal) {
        auto *editor = qobject_cast<TEdCta2Frm *>(modal);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->windowTitle(), u"Agregar Proveedor");
        EXPECT_EQ(child<QLineEdit>(editor, "EdCodigo")->text(), u"2.1.8.2");
        child<QLineEdit>(editor, "EdNombre")->setText(u"Pérez Juan"_s);
        // Document type 86 relabels the number field to "CUIL:".
        child<QComboBox>(editor, "cbTipoDoc")->setCurrentText(u"86"_s);
        EXPECT_EQ(child<QLabel>(editor, "LDoc")->text(), u"CUIL:");
        child<QLineEdit>(editor, "EdDoc")->setText(u"20-12345678-5"_s);
        // ImgOk stays hidden while the typed number fails its check digit.
        EXPECT_FALSE(child<QLabel>(editor, "ImgOk")->isVisible());
        // Typed with a decimal comma; it is read back below as the cents value 35000.
        child<QLineEdit>(editor, "EdAlicuota")->setText(u"3,5"_s);
        click(editor, "BtAceptar"); // answered "No": stays
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(m_prompter.questions().size(), 1);
        click(editor, "BtAceptar"); // answered "Si": stored
    }});
    click(w.get(), "BtProveedor");
    EXPECT_TRUE(script.done());
    ASSERT_EQ(m_prompter.questions().size(), 2);
    // The question quotes the number without dashes: 20-12345678-5 becomes 20123456785.
    EXPECT_TRUE(m_prompter.questions()[0].contains(u"CUIL 20123456785"));
    db::Transaction tr = begin();
    db::Statement s = tr.query(u"select tipodoc, doc, clase, porib from cuentas where cod = ?"_s,
                               {DottedToCode(u"2.1.8.2"_s)});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), u"96"); // saved after "Si": the type an invalid number gets, not a CUIL
    EXPECT_EQ(s.text(1), u"20123456785");
    // Class 1 is what provider mode (kind 1) stores.
    EXPECT_EQ(s.integer(2), 1);
    EXPECT_EQ(s.cents(3).value(), 35000);
}

TEST_F(BrowserWindow, PartyEditorTakesTheKeyboardFromItsFirstFieldToEnter)
{
    TEdCta2Frm editor(m_state, m_prompter, TEdCta2Frm::Mode::Add, 1);
    // The parent code is preset before show, so typing only has to finish it.
    editor.setCode(u"2.1.8"_s);
    editor.show();
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    auto *code = child<QLineEdit>(&editor, "EdCodigo");
    ASSERT_EQ(QApplication::focusWidget(), code);
    // End puts the cursor after the preset text, so typed characters are appended. The letter is
    // dropped, which leaves 2.1.8.2.
    QTest::keyClick(code, Qt::Key_End);
    QTest::keyClicks(code, u"x.2"_s); // the letter is refused
    EXPECT_EQ(code->text(), u"2.1.8.2");
    QTest::keyClick(code, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), child<QLineEdit>(&editor, "EdNombre"));
    QTest::keyClicks(QApplication::focusWidget(), u"Proveedor Uno"_s);
    // Return in the name field accepts the whole dialog. On failure, the joined prompter messages
    // show why.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(editor.result(), QDialog::Accepted) << m_prompter.messages().join(u'/').toStdString();
    db::Transaction tr = begin();
    EXPECT_EQ(count(tr, u"select count(*) from cuentas where cod = ? and cuenta = 'Proveedor Uno'"_s,
                    {DottedToCode(u"2.1.8.2"_s)}),
              1);

    // Changing, the name is the first field to type.
    TEdCta2Frm change(m_state, m_prompter, TEdCta2Frm::Mode::Change, 1);
    change.show();
    QApplication::setActiveWindow(&change);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&change));
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(&change, "EdNombre"));
}

TEST_F(BrowserWindow, DeleteIsRefusedForSubAccountsAndConfirmedOtherwise)
{
    auto w = open();
    // 1.1.1 has children, so deletion is refused with a notice and no question is asked.
    select(*w, u"1.1.1"_s);
    click(w.get(), "BtBorrar");
    EXPECT_EQ(m_prompter.notices(), QStringList{u"La cuenta no se puede borrar por tener subcuentas."_s});
    select(*w, u"1.1.1.2"_s);
    // Queued only now, so the refused first delete cannot use it up.
    m_prompter.answerYes();
    click(w.get(), "BtBorrar");
    // The confirmation shows the dotted code and the name in brackets.
    EXPECT_EQ(m_prompter.questions(), QStringList{u"Quiere borrar la cuenta [1.1.1.2 Banco]?"_s});
    db::Transaction tr = begin();
    EXPECT_EQ(count(tr, u"select count(*) from cuentas where cod = ?"_s, {DottedToCode(u"1.1.1.2"_s)}), 0);
}

TEST_F(BrowserWindow, LevelsAreRefusedTheirCommands)
{
    const struct
    {
        int level;
        const char *button;
    } cases[] = {
        {4, "BtAgregar"}, {4, "BtProveedor"}, {4, "BtCliente"}, {3, "BtModificar"}, {2, "BtBorrar"},
    };
    for (const auto &c : cases) {
        // A new prompter for each case, so each notice list holds only that button's refusal.
        ScriptedPrompter prompter;
        m_state.CurrentUserLevel = c.level;
        TBrCtasFrm::Options options;
        TBrCtasFrm w(m_state, prompter, options);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        w.FormShow();
        select(w, u"1.1.1.1"_s);
        click(&w, c.button); // no dialog opens: a modal one would block the test
        EXPECT_EQ(prompter.notices(), QStringList{UnauthorizedMessage()}) << c.button;
        w.close();
    }
    db::Transaction tr = begin();
    // None of the refused commands changed the chart.
    EXPECT_EQ(count(tr, u"select count(*) from cuentas"_s), 41);
}

TEST_F(BrowserWindow, PickerShowsTheCodeColumnAndARoomySearchBox)
{
    TBrCtasFrm::Options options;
    options.mode = TBrCtasFrm::Mode::Selection;
    TBrCtasFrm w(m_state, m_prompter, options);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.FormShow();
    // Lets pending layout run so that column widths and the scroll range are final before they are
    // measured.
    QApplication::processEvents();
    auto *grid = child<QTableView>(&w, "DBGrid1");
    // A scroll range of 0 means every column fits. ColFinal must also be shown and end inside the
    // viewport.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(grid->columnViewportPosition(AccountListModel::ColCod), 0);
    EXPECT_FALSE(grid->isColumnHidden(AccountListModel::ColFinal));
    EXPECT_LE(grid->columnViewportPosition(AccountListModel::ColFinal) + grid->columnWidth(AccountListModel::ColFinal),
              grid->viewport()->width());
    auto *locate = child<QLineEdit>(&w, "EdUbicar");
    // The locate box must be at least twelve 'M' glyphs wide in its own font.
    EXPECT_GE(locate->width(), locate->fontMetrics().horizontalAdvance(u"MMMMMMMMMMMM"_s));
}

TEST_F(BrowserWindow, PickerReturnsThePostingAccountChosen)
{
    // Five steps for three ChooseAccount calls. First call: search "disp", then refuse the
    // non-posting match and cancel the picker, which returns nothing. Second call: search "caja"
    // and press Return on the grid. Third call: the search box is cancelled.
    ModalScript script({
        [](QWidget *modal) {
            auto *box = qobject_cast<TBuscarFrm *>(modal);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->windowTitle(), u"Buscar Cuenta");
            QTest::keyClicks(child<QLineEdit>(box, "Edit1"), u"disp"_s);
            QTest::keyClick(box, Qt::Key_Return);
        },
        [this](QWidget *modal) {
            auto *picker = qobject_cast<TBrCtasFrm *>(modal);
            ASSERT_TRUE(picker);
            // With chImputables checked, non-posting accounts are filtered out, so "disp" matches
            // nothing. Unchecking it shows DISPONIBILIDADES.
            EXPECT_EQ(picker->model()->rowCount(), 0) << "only posting accounts are listed";
            QTest::mouseClick(child<QCheckBox>(picker, "chImputables"), Qt::LeftButton);
            EXPECT_EQ(picker->model()->rowCount(), 1) << "only DISPONIBILIDADES matches";
            click(picker, "BtOk");
            // OK on a non-posting row posts a notice and keeps the picker open.
            EXPECT_EQ(m_prompter.notices(), QStringList{u"La cuenta DISPONIBILIDADES no es imputable."_s});
            EXPECT_TRUE(picker->isVisible());
            click(picker, "BtCancel");
        },
        [](QWidget *modal) {
            QTest::keyClicks(child<QLineEdit>(modal, "Edit1"), u"caja"_s);
            click(modal, "BtBuscar");
        },
        [](QWidget *modal) {
            auto *picker = qobject_cast<TBrCtasFrm *>(modal);
            ASSERT_TRUE(picker);
            QTest::keyClick(picker->findChild<QTableView *>(u"DBGrid1"_s), Qt::Key_Return);
        },
        [](QWidget *modal) { click(modal, "BtCancel"); }, // the search box cancelled
    });
    EXPECT_FALSE(ChooseAccount(m_state, m_prompter, nullptr));
    const std::optional<Account> chosen = ChooseAccount(m_state, m_prompter, nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(CodeToDotted(chosen->code), u"1.1.1.1");
    EXPECT_EQ(chosen->name, u"Caja");
    // Even with a starting code, cancelling the search box returns nothing.
    EXPECT_FALSE(ChooseAccount(m_state, m_prompter, nullptr, u"1.1.1.1"_s));
    EXPECT_TRUE(script.done());
}

TEST_F(BrowserWindow, LedgerRowsEntryIsDeletedFromTheLedgerView)
{
    qint64 entry = 0;
    {
        db::Transaction tr = begin();
        // The ledger needs a fiscal year with id 1 to show the entry.
        tr.exec(
            u"insert into ejerc (id, descrip, fech1, fech2, activ) values (1, '2026', '2026-01-01', '2026-12-31', '+')"_s);
        entry = addEntry(tr, {}, {u"1.1.1.1"_s, u"1.1.1.2"_s});
        tr.commit();
    }
    // Level 2 may open the window, but it is refused deleting entries.
    auto w = open(-1, 2);
    select(*w, u"1.1.1.1"_s);
    // Fills GridMayor for the selected account. The one entry gives one line.
    w->RefreshAccountDetails();
    auto *ledger = child<QTableWidget>(w.get(), "GridMayor");
    ASSERT_EQ(ledger->rowCount(), 1);
    // Any cell selects the line; the entry id is read from column 0's data.
    ledger->setCurrentCell(0, 3);
    click(w.get(), "BtBorAsi");
    EXPECT_EQ(m_prompter.notices(), QStringList{UnauthorizedMessage()}); // deleting needs a level below 2

    m_state.CurrentUserLevel = 1;
    m_prompter.answerYes();
    click(w.get(), "BtBorAsi");
    // The question shows the entry id in brackets followed by its description.
    EXPECT_EQ(m_prompter.questions(), QStringList{u"Quiere borrar el asiento [1] Prueba"_s});
    db::Transaction tr = begin();
    EXPECT_EQ(count(tr, u"select count(*) from asientos where id = ?"_s, {entry}), 0);
    // The entry's lines are removed together with the entry.
    EXPECT_EQ(count(tr, u"select count(*) from pases where idasi = ?"_s, {entry}), 0);
}

// An entry typed on a template changes, from the ledger view, in the template editor; the ledger
// then shows what was stored.
TEST_F(BrowserWindow, LedgerRowsTemplateEntryChangesInTheTemplateEditor)
{
    const QString caja = DottedToCode(u"1.1.1.1"_s), banco = DottedToCode(u"1.1.1.2"_s);
    TemplateEntry entry;
    {
        db::Transaction tr = begin();
        tr.exec(
            u"insert into ejerc (id, descrip, fech1, fech2, activ) values (1, '2026', '2026-01-01', '2026-12-31', '+')"_s);
        // A template that debits banco and credits caja.
        EntryTemplate deposit{0, u"Depósito"_s, {{banco, u"D"_s, u"Al banco"_s}, {caja, u"C"_s, u"De caja"_s}}};
        // Success returns nullopt and fills deposit.id, which the entry then uses as idtip.
        ASSERT_EQ(SaveTemplate(tr, deposit), std::nullopt);
        entry.yearId = 1;
        entry.idtip = deposit.id;
        entry.fecha = QDate(2026, 1, 15);
        entry.descrip = u"Depósito enero"_s;
        entry.slots = TemplateSlots(deposit);
        entry.slots[0].amount = entry.slots[1].amount = Cents(50000);
        ASSERT_EQ(StoreTemplateEntry(tr, entry), std::nullopt);
        tr.commit();
    }
    // Level 1 is allowed to change entries.
    auto w = open(-1, 1);
    select(*w, u"1.1.1.1"_s);
    w->RefreshAccountDetails();
    auto *ledger = child<QTableWidget>(w.get(), "GridMayor");
    ASSERT_EQ(ledger->rowCount(), 1);
    ledger->setCurrentCell(0, 3);
    QString title, chosen;
    ModalScript script({[&](QWidget *modal) {
        ASSERT_NE(qobject_cast<TEdAsi2Form *>(modal), nullptr);
        title = modal->windowTitle();
        chosen = child<QPushButton>(modal, "BtnTipAsi")->text();
        // Each amount is focused, selected, overwritten with 750 and left with Tab, so the new
        // value is committed before BtAceptar.
        for (const char *name : {"EdImp1", "EdImp2"}) {
            auto *amount = child<QLineEdit>(modal, name);
            amount->setFocus();
            amount->selectAll();
            QTest::keyClicks(amount, u"750"_s);
            QTest::keyClick(amount, Qt::Key_Tab);
        }
        click(modal, "BtAceptar");
    }});
    click(w.get(), "BtModAsi");
    EXPECT_TRUE(script.done());
    EXPECT_EQ(title, u"Modificar Asiento");
    EXPECT_EQ(chosen, u"Depósito");
    EXPECT_TRUE(m_prompter.messages().isEmpty()) << m_prompter.messages().join(u'/').toStdString();

    db::Transaction tr = begin();
    // Typing 750 stores 75000 in imp. The cast lets count read it as an integer.
    EXPECT_EQ(count(tr, u"select cast(imp as bigint) from asientos where id = ? and idtip = ? and npas = 2"_s,
                    {entry.id, entry.idtip}),
              75000);
    EXPECT_EQ(count(tr, u"select count(*) from pases where idasi = ? and imp = 75000"_s, {entry.id}), 2);
    // The ledger was read again: its row carries the new amount.
    ASSERT_EQ(ledger->rowCount(), 1);
    // Missing items count as empty text, so "750,00" may be found in any column.
    QStringList cells;
    for (int c = 0; c < ledger->columnCount(); ++c)
        cells << (ledger->item(0, c) ? ledger->item(0, c)->text() : QString());
    EXPECT_TRUE(cells.contains(u"750,00"_s)) << cells.join(u'|').toStdString();
}

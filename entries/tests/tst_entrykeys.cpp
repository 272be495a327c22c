// The entry dialogs walked with the keyboard alone: every key goes to the control that has the
// focus, as it would for a person; only the account picker of the template editor is scripted.
#include "base/appstate.h"
#include "db/statement.h"
#include "entries/templateentry.h"
#include "entries/tests/entryfixture.h"
#include "entries/ui/tedasi2form.h"
#include "entries/ui/tedasicfrm.h"
#include "entries/ui/tedasifrm.h"
#include "entries/ui/tedtipasiform.h"
#include "entries/ui/ttipasiform.h"
#include "testsupport/scriptedprompter.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString Caja = u"000100010001"_s;
const QString Ventas = u"000400010001"_s;
const QString Gastos = u"000400020001"_s;
const QString LeaveQuestion = u"Se perderá lo ingresado en este asiento. ¿Sale sin guardarlo?"_s;

QWidget *focused()
{
    QWidget *w = QApplication::focusWidget();
    EXPECT_NE(w, nullptr) << "no control has the focus";
    return w;
}

QString focusedName()
{
    const QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// What the event loop does between two keys: queued work (a cell editor closing) and the
// deletion of what was closed.
void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Keys to whatever has the focus.
void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(focused(), k, mods);
    settle();
}

void type(const QString &text)
{
    // One key at a time to whatever has the focus then: the first key may open a cell's editor.
    for (QChar c : text) {
        QTest::keyClick(focused(), c.toLatin1());
        settle();
    }
}

void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

class EntryKeys : public EntryFixture
{
public:
    using EntryFixture::addEntry;
    using EntryFixture::m_year;

protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        m_state.settings.config.DatabaseName = m_params.database;
        m_state.connectCompany();
        m_state.CurrentFiscalYear = year();
    }

public:
    // "Sueldos": Sueldos D, Cargas sociales D (both to Gastos), Caja C.
    int addSalaries()
    {
        EntryTemplate t{
            0,
            u"Sueldos"_s,
            {{Gastos, u"D"_s, u"Sueldos"_s}, {Gastos, u"D"_s, u"Cargas sociales"_s}, {Caja, u"C"_s, u"Caja"_s}}};
        auto tr = begin();
        EXPECT_FALSE(SaveTemplate(tr, t));
        tr.commit();
        return t.id;
    }

protected:
    // Each stored entry as "num|date|descrip|npas|imp", then its lines as "nro|code|side|cents|detail".
    QStringList stored()
    {
        auto tr = begin();
        QStringList out = testsupport::rows(
            tr.query(u"select num, fecha, descrip, npas, imp from asientos order by num"_s));
        out << testsupport::rows(
            tr.query(u"select p.nro, p.cod, p.dh, p.imp, p.detalle from pases p join asientos a on a.id = p.idasi "
                     "order by a.num, p.nro, p.id"_s));
        return out;
    }

public:
    AppState m_state;
    ScriptedPrompter m_prompter;
};

// The browser's editor: date, description, then the grid cell by cell with Tab (a code typed is
// looked up on the way, an empty last line lets the focus go on to the buttons), F12.
TEST_F(EntryKeys, TheEntryEditorIsWalkedWithTabAndStoredWithF12)
{
    TEdAsiFrm w(m_state.company, m_prompter, m_year, TEdAsiFrm::Mode::Add);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(w.load());
    showActive(&w);
    ASSERT_EQ(focusedName(), u"Fecha1");
    type(u"15032024"_s);
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), u"Edit2");
    type(u"Cobro"_s);
    key(Qt::Key_Tab);
    auto *grid = child<EntryGrid>(&w, "Grid1");
    ASSERT_EQ(focusedName(), u"Grid1");
    EXPECT_EQ(grid->currentColumn(), EntryGrid::ColCode);
    type(u"CA"_s);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->cell(0, EntryGrid::ColName), u"Caja");
    EXPECT_EQ(grid->currentColumn(), EntryGrid::ColComment);
    type(u"efectivo"_s);
    key(Qt::Key_Tab);
    type(u"100"_s);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), EntryGrid::ColCredit);
    key(Qt::Key_Tab); // past the credit: the next line
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), EntryGrid::ColCode);
    type(u"4.1.1"_s);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), EntryGrid::ColCredit);
    type(u"100"_s);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentRow(), 2);
    key(Qt::Key_Backtab); // and back to the credit just typed
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), EntryGrid::ColCredit);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab); // the empty last line: on to the buttons
    EXPECT_NE(focusedName(), u"Grid1");
    EXPECT_TRUE(focusedName() == u"chApertura" || focusedName() == u"BtnAceptar") << focusedName().toStdString();
    key(Qt::Key_F12);
    EXPECT_EQ(m_prompter.messages(), QStringList());
    EXPECT_EQ(stored(),
              (QStringList{u"1|15/03/2024|Cobro|2|10000.00"_s, u"1|%1|D|10000|efectivo"_s.arg(Caja),
                           u"2|%1|C|10000|"_s.arg(Ventas)}));
}

// The ledger's editor: Enter from the date selects the description, so what is typed replaces
// it; Tab walks the cells as in the browser's editor.
TEST_F(EntryKeys, TheLedgerEditorIsWalkedWithTabAndStoredWithF12)
{
    const int id = addEntry(QDate(2024, 4, 1), u"Venta"_s, 700);
    TEdAsiCFrm w(m_state.company, m_prompter, id);
    ASSERT_TRUE(w.load());
    showActive(&w);
    ASSERT_EQ(focusedName(), u"Fecha1");
    type(u"10042024"_s);
    key(Qt::Key_Return);
    ASSERT_EQ(focusedName(), u"Edit2");
    type(u"Cambio"_s);
    key(Qt::Key_Return);
    auto *grid = child<EntryGrid>(&w, "Grid1");
    ASSERT_EQ(focusedName(), u"Grid1");
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), EntryGrid::ColDebit);
    type(u"9"_s);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentRow(), 1);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), EntryGrid::ColCredit);
    type(u"9"_s);
    key(Qt::Key_F12);
    EXPECT_EQ(m_prompter.messages(), QStringList());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(
        stored(),
        (QStringList{u"1|10/04/2024|Cambio|2|900.00"_s, u"1|%1|D|900|"_s.arg(Caja), u"2|%1|C|900|"_s.arg(Ventas)}));
}

// The entry on a template: it opens on the date; Enter walks the amounts the slots show and Tab
// every control of a slot in reading order (side and account included), F12 stores.
TEST_F(EntryKeys, TheTemplateEntryEditorIsTypedWithKeysAndStoredWithF12)
{
    const int tip = addSalaries();
    TEdAsi2Form w(m_state, m_prompter, TEdAsi2Form::Mode::Add, m_year, 0, tip);
    ASSERT_TRUE(w.load());
    showActive(&w);
    ASSERT_EQ(focusedName(), u"EdFecha");
    type(u"31032024"_s);
    key(Qt::Key_Return);
    ASSERT_EQ(focusedName(), u"EdImp1");
    type(u"1000"_s);
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), u"EdDet1");
    type(u"marzo"_s);
    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Tab);
        walked << focusedName();
    }
    EXPECT_EQ(walked, (QStringList{u"CheckBox2"_s, u"BtDH2"_s, u"BtCta2"_s, u"EdImp2"_s}));
    type(u"200"_s);
    key(Qt::Key_Return);
    ASSERT_EQ(focusedName(), u"EdImp3");
    type(u"1200"_s);
    key(Qt::Key_Return); // the last amount shown: on to "Aceptar"
    EXPECT_EQ(focusedName(), u"BtAceptar");
    key(Qt::Key_F12);
    EXPECT_EQ(m_prompter.messages(), QStringList());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(stored(),
              (QStringList{u"1|31/03/2024|Sueldos|3|120000.00"_s, u"1|%1|D|100000|marzo"_s.arg(Gastos),
                           u"2|%1|D|20000|"_s.arg(Gastos), u"3|%1|C|120000|"_s.arg(Caja)}));
}

// The template definition: Tab walks concept, side and account; Esc in a concept being typed only
// ends that typing; F12 stores.
TEST_F(EntryKeys, TheTemplateDefinitionIsTypedWithKeysAndStoredWithF12)
{
    TEdTipAsiForm w(m_state, m_prompter, 0, QString());
    QStringList picked{Gastos, Caja};
    w.setAccountPicker([&picked](const QString &) {
        Account a;
        a.code = picked.takeFirst();
        return std::optional<Account>(a);
    });
    showActive(&w);
    child<QLineEdit>(&w, "Edit1")->setFocus(Qt::TabFocusReason);
    type(u"Sueldos"_s);
    key(Qt::Key_Return); // into the first concept
    type(u"Sueldos"_s);
    auto *grid = child<QTableWidget>(&w, "Grid1");
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), TEdTipAsiForm::ColSide);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentColumn(), TEdTipAsiForm::ColAccount);
    key(Qt::Key_Return); // Gastos; the next concept is typed at once
    type(u"Caja"_s);
    key(Qt::Key_Tab);
    key(Qt::Key_Return); // credit
    key(Qt::Key_Tab);
    key(Qt::Key_Return); // Caja
    type(u"Otro"_s);
    key(Qt::Key_Escape); // the third concept dropped, the window stays
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(m_prompter.questions(), QStringList());
    EXPECT_EQ(grid->item(2, TEdTipAsiForm::ColConcept)->text(), QString());
    key(Qt::Key_F12);
    EXPECT_EQ(m_prompter.messages(), QStringList());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    auto tr = begin();
    EXPECT_EQ(testsupport::rows(tr.query(u"select t.descrip, p.cod, p.dh, p.concepto from tipasi t "
                                         "join tippase p on p.idtipasi = t.id order by p.id"_s)),
              (QStringList{u"Sueldos|%1|D|Sueldos"_s.arg(Gastos), u"Sueldos|%1|C|Caja"_s.arg(Caja)}));
}

// A line typed in the grid alone is something typed: Esc from the grid asks.
TEST_F(EntryKeys, EscAfterTypingOnlyInTheGridAsks)
{
    TEdAsiFrm w(m_state.company, m_prompter, m_year, TEdAsiFrm::Mode::Add);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(w.load());
    showActive(&w);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    ASSERT_EQ(focusedName(), u"Grid1");
    type(u"CA"_s);
    key(Qt::Key_Return);
    m_prompter.answerNo();
    key(Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(m_prompter.questions(), QStringList{LeaveQuestion});
    EXPECT_EQ(child<EntryGrid>(&w, "Grid1")->cell(0, EntryGrid::ColName), u"Caja");
}

// Esc in a cell's own editor (opened by a double click) only ends that edit; the amount it opens
// with is selected whole, so what is typed replaces it.
TEST_F(EntryKeys, EscInACellEditorEndsOnlyThatEdit)
{
    const int id = addEntry(QDate(2024, 4, 1), u"Venta"_s, 700);
    TEdAsiFrm w(m_state.company, m_prompter, m_year, TEdAsiFrm::Mode::Change, id);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(w.load());
    showActive(&w);
    auto *grid = child<EntryGrid>(&w, "Grid1");
    const QRect debit = grid->visualRect(grid->model()->index(0, EntryGrid::ColDebit));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, debit.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, debit.center());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), editor->text());
    type(u"5"_s);
    EXPECT_EQ(editor->text(), u"5");
    key(Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(grid->cell(0, EntryGrid::ColDebit).trimmed(), u"7.00");
    EXPECT_EQ(m_prompter.questions(), QStringList());
    key(Qt::Key_Escape); // nothing changed: out
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(m_prompter.questions(), QStringList());
}

// F12 while a cell's own editor is open stores what that editor shows. (The template's name,
// which has the focus on opening, is replaced by what is typed.)
TEST_F(EntryKeys, F12WithACellBeingTypedStoresWhatItShows)
{
    const int id = addEntry(QDate(2024, 4, 1), u"Venta"_s, 700);
    {
        TEdAsiFrm w(m_state.company, m_prompter, m_year, TEdAsiFrm::Mode::Change, id);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_TRUE(w.load());
        showActive(&w);
        auto *grid = child<EntryGrid>(&w, "Grid1");
        const QRect comment = grid->visualRect(grid->model()->index(1, EntryGrid::ColComment));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, comment.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, comment.center());
        type(u"nota"_s);
        key(Qt::Key_F12);
        EXPECT_FALSE(w.isVisible());
    }
    const int tip = addSalaries();
    {
        TEdTipAsiForm w(m_state, m_prompter, tip, u"Sueldos"_s);
        showActive(&w);
        ASSERT_EQ(focusedName(), u"Edit1");
        type(u"Planilla"_s); // over the name shown
        key(Qt::Key_Tab);    // the first concept
        type(u"Haberes"_s);
        key(Qt::Key_F12);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(m_prompter.messages(), QStringList());
    auto tr = begin();
    EXPECT_EQ(testsupport::rows(tr.query(u"select detalle from pases where idasi = ? order by nro"_s, {id})),
              (QStringList{QString(), u"nota"_s}));
    EXPECT_EQ(testsupport::rows(tr.query(u"select concepto from tippase where idtipasi = ? order by id"_s, {tip})),
              (QStringList{u"Haberes"_s, u"Cargas sociales"_s, u"Caja"_s}));
    EXPECT_EQ(testsupport::rows(tr.query(u"select descrip from tipasi where id = ?"_s, {tip})),
              QStringList{u"Planilla"_s});
}

// The list of templates the entry editor chooses from: the arrows walk it, Enter chooses, and Tab
// leaves it for its buttons.
TEST_F(EntryKeys, TheTemplateListIsChosenFromWithKeys)
{
    addSalaries();
    EntryTemplate other{0, u"Alquiler"_s, {{Gastos, u"D"_s, u"Alquiler"_s}, {Caja, u"C"_s, u"Caja"_s}}};
    {
        auto tr = begin();
        EXPECT_FALSE(SaveTemplate(tr, other));
        tr.commit();
    }
    TTipAsiForm list(m_state, m_prompter, true);
    showActive(&list);
    child<QTableWidget>(&list, "DBGrid1")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), u"BtAgregar");
    key(Qt::Key_Backtab);
    ASSERT_EQ(focusedName(), u"DBGrid1");
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(list.current().descrip, u"Sueldos");
}

// Esc, the cancel button and the window's own close: straight out when nothing was typed; asked
// first otherwise, "No" keeping the window with what was typed.
struct LeaveCase
{
    const char *window;
    std::function<QWidget *(EntryKeys &)> open;
    const char *field;  // typed into after the window opens
    const char *cancel; // the cancel button
};

void PrintTo(const LeaveCase &c, std::ostream *os)
{
    *os << c.window;
}

class EntryLeaving : public EntryKeys, public ::testing::WithParamInterface<LeaveCase>
{
protected:
    std::unique_ptr<QWidget> openWindow()
    {
        std::unique_ptr<QWidget> w(GetParam().open(*this));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        showActive(w.get());
        return w;
    }
};

TEST_P(EntryLeaving, EscWithNothingTypedClosesWithoutAsking)
{
    auto w = openWindow();
    m_prompter.answerYes(); // asked or not, the window would close: the question is what counts
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m_prompter.questions(), QStringList());
}

TEST_P(EntryLeaving, EscCancelAndCloseAskAfterTypingAndNoKeepsTheInput)
{
    auto w = openWindow();
    auto *field = child<QLineEdit>(w.get(), GetParam().field);
    field->setFocus(Qt::TabFocusReason);
    type(u"77"_s);
    const QString typed = field->text();
    m_prompter.answerNo().answerNo().answerYes();
    key(Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(field->text(), typed);
    w->close(); // the window's [X]
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(child<QPushButton>(w.get(), GetParam().cancel), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m_prompter.questions(), (QStringList{LeaveQuestion, LeaveQuestion, LeaveQuestion}));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EntryLeaving,
    ::testing::Values(
        LeaveCase{"TEdAsiFrm",
                  [](EntryKeys &t) -> QWidget * {
                      auto *w = new TEdAsiFrm(t.m_state.company, t.m_prompter, t.m_year, TEdAsiFrm::Mode::Add);
                      EXPECT_TRUE(w->load());
                      return w;
                  },
                  "Edit2", "BtnCancelar"},
        LeaveCase{"TEdAsiFrmChange",
                  [](EntryKeys &t) -> QWidget * {
                      const int id = t.addEntry(QDate(2024, 4, 1), u"Venta"_s, 700);
                      auto *w = new TEdAsiFrm(t.m_state.company, t.m_prompter, t.m_year, TEdAsiFrm::Mode::Change, id);
                      EXPECT_TRUE(w->load());
                      return w;
                  },
                  "Edit2", "BtnCancelar"},
        LeaveCase{"TEdAsiCFrm",
                  [](EntryKeys &t) -> QWidget * {
                      const int id = t.addEntry(QDate(2024, 4, 1), u"Venta"_s, 700);
                      auto *w = new TEdAsiCFrm(t.m_state.company, t.m_prompter, id);
                      EXPECT_TRUE(w->load());
                      return w;
                  },
                  "Edit2", "BtnCancelar"},
        LeaveCase{"TEdAsi2Form",
                  [](EntryKeys &t) -> QWidget * {
                      const int tip = t.addSalaries();
                      auto *w = new TEdAsi2Form(t.m_state, t.m_prompter, TEdAsi2Form::Mode::Add, t.m_year, 0, tip);
                      EXPECT_TRUE(w->load());
                      return w;
                  },
                  "EdImp2", "BtCancelar"},
        LeaveCase{"TEdTipAsiForm",
                  [](EntryKeys &t) -> QWidget * { return new TEdTipAsiForm(t.m_state, t.m_prompter, 0, QString()); },
                  "Edit1", "BtCancelar"}),
    [](const ::testing::TestParamInfo<LeaveCase> &info) { return std::string(info.param.window); });

} // namespace

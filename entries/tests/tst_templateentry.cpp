/*
 * Tests template entries: storing, changing and deleting template definitions, the checks an entry
 * built from template slots must pass, how such entries are stored and read back into slots, and
 * the windows that drive all of this. TemplateEntries saves a three-line template with
 * addSalaries, builds slot lists and entries with slots and onTemplate, and stores through store,
 * which commits or rolls back. It reads results back as pipe-joined strings through lines and
 * head. TemplateWindows adds an AppState connected to the fixture's database and a scripted
 * prompter, so the forms can be driven with QTest and their notices read afterwards.
 */
#include "base/appstate.h"
#include "db/statement.h"
#include "entries/templateentry.h"
#include "entries/tests/entryfixture.h"
#include "entries/ui/entrylistmodel.h"
#include "entries/ui/tbrasifrm.h"
#include "entries/ui/tedasi2form.h"
#include "entries/ui/tedtipasiform.h"
#include "entries/ui/ttipasiform.h"
#include "testsupport/screenfit.h"
#include "testsupport/scriptedprompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using testsupport::whenModal;

namespace {

// Account codes used as the lines' accounts; the tests compare stored codes against these
// constants as plain strings.
const QString Caja = u"000100010001"_s;
const QString Banco = u"000100010002"_s;
const QString Ventas = u"000400010001"_s;
const QString Gastos = u"000400020001"_s;

class TemplateEntries : public EntryFixture
{
protected:
    // "Sueldos": Sueldos D, Cargas sociales D (both to Gastos), Caja C.
    int addSalaries()
    {
        // Id 0 makes SaveTemplate add a new template; t.id is read back after the save and later
        // loads find the template under it.
        EntryTemplate t{
            0,
            u"Sueldos"_s,
            {{Gastos, u"D"_s, u"Sueldos"_s}, {Gastos, u"D"_s, u"Cargas sociales"_s}, {Caja, u"C"_s, u"Caja"_s}}};
        auto tr = begin();
        // SaveTemplate returns a refusal text only when it refuses, so an empty optional means the
        // template was saved.
        EXPECT_FALSE(SaveTemplate(tr, t));
        tr.commit();
        return t.id;
    }

    // Builds a full list of TemplateSlotCount slots in which the first tuples become checked slots
    // in order, and every later slot keeps its default, unchecked state.
    static QList<TemplateSlot> slots(std::initializer_list<std::tuple<const char *, QString, qint64>> filled)
    {
        QList<TemplateSlot> list(TemplateSlotCount);
        int i = 0;
        for (const auto &[side, code, cents] : filled) {
            list[i].checked = true;
            list[i].side = QString::fromLatin1(side);
            list[i].code = code;
            // Amounts are whole cents, so 10000 stands for 100.00.
            list[i].amount = Cents(cents);
            ++i;
        }
        return list;
    }

    TemplateEntry onTemplate(int tip, const QDate &date, const QString &descrip, const QList<TemplateSlot> &filled)
    {
        TemplateEntry e;
        e.yearId = m_year;
        e.idtip = tip;
        e.fecha = date;
        e.descrip = descrip;
        e.slots = filled;
        return e;
    }

    // A refused entry is rolled back, so none of its rows remain for the checks that follow, and
    // the refusal text is returned to the caller.
    std::optional<QString> store(TemplateEntry &e)
    {
        auto tr = begin();
        auto refusal = StoreTemplateEntry(tr, e);
        if (refusal)
            tr.rollback();
        else
            tr.commit();
        return refusal;
    }

    // The lines of an entry as "nro clas nconcep code side cents".
    QStringList lines(int entryId)
    {
        auto tr = begin();
        return testsupport::rows(tr.query(u"select nro, clas, nconcep, cod, dh, imp from pases where idasi = ? "
                                          "order by nro"_s,
                                          {entryId}));
    }

    // "npas|checksum is the sum of line ids|imp|idtip|clas|num".
    QString head(int entryId)
    {
        auto tr = begin();
        // The comparison in the select yields 1 when the stored checksum matches and 0 otherwise;
        // a missing entry gives an empty string, which matches no expected head.
        db::Statement s = tr.query(
            u"select npas, checksum = (select sum(id) from pases where idasi = a.id), imp, idtip, "
            "clas, num from asientos a where id = ?"_s,
            {entryId});
        return s.next() ? u"%1|%2|%3|%4|%5|%6"_s.arg(s.integer(0))
                              .arg(s.integer(1))
                              .arg(s.integer(2))
                              .arg(s.integer(3))
                              .arg(s.integer(4))
                              .arg(s.integer(5))
                        : QString();
    }
};

TEST_F(TemplateEntries, TemplatesAreStoredChangedAndDeletedWithTheirLinesInOrder)
{
    const int id = addSalaries();
    {
        auto tr = begin();
        const EntryTemplate t = LoadTemplate(tr, id);
        EXPECT_EQ(t.descrip, u"Sueldos");
        // Three lines are stored and loaded in the order they were defined.
        ASSERT_EQ(t.lines.size(), 3);
        EXPECT_EQ(t.lines[1].concepto, u"Cargas sociales");
        EXPECT_EQ(t.lines[2].code, Caja);
        EXPECT_EQ(t.lines[2].dh, u"C");
        // A line without account is not a line of the template.
        EntryTemplate changed{
            id,
            u"Sueldos y jornales"_s,
            {{Banco, u"C"_s, u"Banco"_s}, {u" "_s, u"D"_s, u"nada"_s}, {Gastos, u"D"_s, u"Sueldos"_s}}};
        // The line whose account is a single blank is dropped, so two lines remain, with Banco
        // first.
        EXPECT_FALSE(SaveTemplate(tr, changed));
        tr.commit();
    }
    {
        auto tr = begin();
        const EntryTemplate t = LoadTemplate(tr, id);
        EXPECT_EQ(t.descrip, u"Sueldos y jornales");
        ASSERT_EQ(t.lines.size(), 2);
        EXPECT_EQ(t.lines[0].code, Banco);
        // Only one template exists at this point.
        EXPECT_EQ(LoadTemplateList(tr, true).size(), 1);
        DeleteTemplate(tr, id);
        tr.commit();
    }
    // Deleting the template removes its lines as well as its own row.
    EXPECT_EQ(count(u"select count(*) from tippase"_s), 0);
    EXPECT_EQ(count(u"select count(*) from tipasi"_s), 0);

    // A template of 20 lines fills the 15 slots only.
    EntryTemplate twenty{0, u"Veinte"_s, QList<TemplateLine>(20, {Caja, u"C"_s, u"Caja"_s})};
    // TemplateSlots keeps only the first TemplateSlotCount of the twenty lines, and the last kept
    // slot still carries its line's side.
    const QList<TemplateSlot> filled = TemplateSlots(twenty);
    ASSERT_EQ(filled.size(), TemplateSlotCount);
    EXPECT_TRUE(filled.last().checked);
    EXPECT_EQ(filled.last().side, u"C");
}

TEST_F(TemplateEntries, NamesOverFortyCharactersOrEmptyAreRefused)
{
    const struct
    {
        QString name;
        bool refused;
    } cases[] = {
        {QString(40, u'x'), false},
        {QString(41, u'x'), true},
        {u"  "_s, true},
    };
    for (const auto &c : cases) {
        EntryTemplate t{0, c.name, {{Caja, u"D"_s, u"Caja"_s}}};
        auto tr = begin();
        // The name's length is printed when a case fails.
        EXPECT_EQ(SaveTemplate(tr, t).has_value(), c.refused) << c.name.size();
        // Even saved cases are rolled back, so each case starts with no template, which the count
        // below confirms.
        tr.rollback();
    }
    EXPECT_EQ(count(u"select count(*) from tipasi"_s), 0);
}

// Each case breaks one check while passing the ones before it, so the expected text shows which
// check comes first: the year's dates, then a closed year, then missing amounts, then balance.
TEST_F(TemplateEntries, ChecksOfAceptarInTheirOrder)
{
    FiscalYear y = year();
    const QDate d(2024, 5, 31);
    const QString noAmounts = u"Imposible generar asiento. No se han ingresado importes"_s;
    const QString notClosing = u"Imposible generar asiento. La imputación contable no cierra"_s;
    FiscalYear closed = y;
    // Setting idcierre on the copy makes that year count as closed.
    closed.idcierre = 9;
    const struct
    {
        const char *name;
        FiscalYear year;
        QDate date;
        QList<TemplateSlot> slots;
        std::optional<QString> refusal;
    } cases[] = {
        {"balanced", y, d, slots({{"D", Gastos, 10000}, {"C", Caja, 10000}}), std::nullopt},
        {"date outside the year", y, QDate(2025, 1, 1), slots({{"D", Gastos, 10000}, {"C", Caja, 10000}}),
         u"La fecha del asiento debe corresponder al ejercicio (01/01/2024 - 31/12/2024)"_s},
        {"closed year", closed, d, slots({{"D", Gastos, 10000}, {"C", Caja, 10000}}), ClosedYearChangeMessage},
        {"all zero", y, d, slots({{"D", Gastos, 0}, {"C", Caja, 0}}), noAmounts},
        {"a cent apart", y, d, slots({{"D", Gastos, 10000}, {"C", Caja, 10001}}), notClosing},
        {"one line", y, d, slots({{"D", Gastos, 10000}}), notClosing},
        {"checked slot without account", y, d, slots({{"D", Gastos, 10000}, {"C", {}, 10000}}), notClosing},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TemplateEntryRefusal(c.year, c.date, c.slots), c.refusal) << c.name;
}

TEST_F(TemplateEntries, AddingWritesClassLineNumbersAndTotalsAndSkipsEmptySlots)
{
    const int tip = addSalaries();
    // Debits 29 + 115 = 144 match the 144 credit; the Banco slot holds 0 and writes no line.
    TemplateEntry e = onTemplate(tip, QDate(2024, 3, 31), u"Sueldos marzo"_s,
                                 slots({{"D", Gastos, 29}, {"D", Banco, 0}, {"D", Gastos, 115}, {"C", Caja, 144}}));
    ASSERT_FALSE(store(e));
    EXPECT_EQ(e.num, 1);
    EXPECT_EQ(head(e.id), u"3|1|144|%1|0|1"_s.arg(tip));
    // Line numbers follow the slot positions, so the skipped second slot leaves numbers 1, 3 and
    // 4.
    EXPECT_EQ(
        lines(e.id),
        (QStringList{u"1|0|0|%1|D|29"_s.arg(Gastos), u"3|0|0|%1|D|115"_s.arg(Gastos), u"4|0|0|%1|C|144"_s.arg(Caja)}));

    // Changing: a slot set to 0 loses its line; number, class and totals stay consistent.
    auto tr = begin();
    std::optional<TemplateEntry> loaded = LoadTemplateEntry(tr, e.id);
    // The transaction only reads, so it is rolled back.
    tr.rollback();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->slots[0].caption, u"Sueldos");
    EXPECT_EQ(loaded->slots[2].amount, Cents(144)); // the slots hold the stored lines in order
    loaded->slots[0].amount = Cents(0);
    loaded->slots[1].amount = Cents(144);
    loaded->fecha = QDate(2024, 4, 30);
    ASSERT_FALSE(store(*loaded));
    EXPECT_EQ(head(e.id), u"2|1|144|%1|0|1"_s.arg(tip));
    // With slot 0 at zero, only slots 1 and 2 write lines, numbered 2 and 3, and the debit of 144
    // still matches the credit.
    EXPECT_EQ(lines(e.id), (QStringList{u"2|0|0|%1|D|144"_s.arg(Gastos), u"3|0|0|%1|C|144"_s.arg(Caja)}));
}

TEST_F(TemplateEntries, ChangingChecksTheEntrysOwnYearNotTheCurrentOne)
{
    const int tip = addSalaries();
    TemplateEntry e = onTemplate(tip, QDate(2024, 3, 31), u"Sueldos"_s,
                                 slots({{"D", Gastos, 10000}, {"C", Caja, 10000}}));
    ASSERT_FALSE(store(e));
    int other = 0;
    {
        auto tr = begin();
        other = AddFiscalYear(tr, u"Ejercicio 2025"_s, QDate(2025, 1, 1), QDate(2025, 12, 31));
        tr.commit();
    }
    // The editor was opened with another year: the entry's own year decides.
    TemplateEntry change = e;
    // The yearId is pointed at the new 2025 year, yet the refusal below quotes the 2024 range the
    // entry was stored in.
    change.yearId = other;
    change.fecha = QDate(2025, 2, 1);
    EXPECT_EQ(store(change), u"La fecha del asiento debe corresponder al ejercicio (01/01/2024 - 31/12/2024)"_s);
    change.fecha = QDate(2024, 2, 1);
    // With the entry's own year closed, a date inside that year is now refused as a change to a
    // closed year.
    closeYear(0, 77);
    EXPECT_EQ(store(change), ClosedYearChangeMessage);
    // Neither refused change left the entry under the new date.
    EXPECT_EQ(count(u"select count(*) from asientos where fecha = '2024-02-01'"_s), 0);
}

TEST_F(TemplateEntries, EntriesOfMoreLinesThanSlotsNeverOpenInTheSlots)
{
    const int tip = addSalaries();
    auto tr = begin();
    JournalEntry big;
    big.yearId = m_year;
    big.idtip = tip;
    big.fecha = QDate(2024, 6, 1);
    big.descrip = u"Muchos pases"_s;
    for (int i = 1; i <= 16; ++i)
        big.lines << line(i, i % 2 ? "1.1.1" : "4.1.1", i % 2 ? 100 : 0, i % 2 ? 0 : 100);
    EXPECT_EQ(AddEntry(tr, big), std::nullopt);
    // Sixteen lines exceed the slots, so the entry neither opens in the template editor nor loads
    // as a template entry.
    EXPECT_FALSE(OpensInTemplateEditor(tr, big.id));
    EXPECT_FALSE(LoadTemplateEntry(tr, big.id));
    // Cutting to 14 lines keeps seven balanced pairs and fits within the slots.
    big.lines.resize(14);
    EXPECT_EQ(ChangeEntry(tr, big), std::nullopt);
    EXPECT_TRUE(OpensInTemplateEditor(tr, big.id));
    tr.commit();
}

// Window tests

class TemplateWindows : public TemplateEntries
{
protected:
    void SetUp() override
    {
        TemplateEntries::SetUp();
        // The application state is pointed at the fixture's database and fiscal year, so the forms
        // see the template and entries the tests store.
        m_state.settings.config.DatabaseName = m_params.database;
        m_state.connectCompany();
        m_state.companyData.Actividades = u"123456"_s;
        m_state.settings.sys.cbMesIdx = 0;
        m_state.settings.sys.Reenumeraras = false;
        m_state.CurrentFiscalYear = year();
    }

    static void click(QWidget *w, const char *name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    // Select-all makes the typed text replace the field's contents, and Tab moves focus away, so
    // the line edit finishes editing as it would for a person.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    AppState m_state;
    ScriptedPrompter m_prompter;
};

// The definition editor's grid as a person fills it: concept typed in its cell, side toggled by
// a click, account chosen with Enter in the account column.
void fillTemplateRow(TEdTipAsiForm &form, int row, const QString &text, bool credit, const QString &code)
{
    auto *grid = child<QTableWidget>(&form, "Grid1");
    // The picker is replaced on every call and returns an account with the given code whatever is
    // searched.
    form.setAccountPicker([code](const QString &) {
        Account a;
        a.code = code;
        return std::optional<Account>(a);
    });
    grid->setCurrentCell(row, TEdTipAsiForm::ColConcept);
    grid->item(row, TEdTipAsiForm::ColConcept)->setText(text);
    grid->setCurrentCell(row, TEdTipAsiForm::ColAccount);
    // Enter in the account column runs the picker set just above.
    QTest::keyClick(grid, Qt::Key_Return);
    // A new line starts on the debit side, so only a credit line needs its side cell toggled, and
    // here Enter does the toggling.
    if (credit) {
        grid->setCurrentCell(row, TEdTipAsiForm::ColSide);
        QTest::keyClick(grid, Qt::Key_Return);
    }
}

TEST_F(TemplateWindows, TheSalariesExampleThroughTheWindows)
{
    TTipAsiForm list(m_state, m_prompter, false);
    list.show();
    // The change button stays disabled while the list is empty.
    EXPECT_FALSE(child<QPushButton>(&list, "BtModificar")->isEnabled());
    // The handler is set up before the click that opens the dialog, and it fills in three lines
    // and accepts.
    whenModal<TEdTipAsiForm>([](TEdTipAsiForm &form) {
        EXPECT_EQ(form.windowTitle(), u"Agregar Asiento Tipo");
        QTest::keyClicks(child<QLineEdit>(&form, "Edit1"), u"Sueldos"_s);
        fillTemplateRow(form, 0, u"Sueldos"_s, false, Gastos);
        fillTemplateRow(form, 1, u"Cargas sociales"_s, false, Gastos);
        fillTemplateRow(form, 2, u"Caja"_s, true, Caja);
        click(&form, "BtAceptar");
    });
    click(&list, "BtAgregar");
    ASSERT_EQ(child<QTableWidget>(&list, "DBGrid1")->rowCount(), 1);
    EXPECT_EQ(child<QTableWidget>(&list, "DBGrid1")->item(0, 0)->text(), u"Sueldos");
    EXPECT_TRUE(child<QPushButton>(&list, "BtModificar")->isEnabled());
    const int tip = list.current().id;

    // The last argument 0 opens the editor with no template chosen.
    TEdAsi2Form editor(m_state, m_prompter, TEdAsi2Form::Mode::Add, m_year, 0, 0);
    ASSERT_TRUE(editor.load());
    editor.show();
    EXPECT_FALSE(child<QWidget>(&editor, "pDatos")->isVisible()); // no template chosen yet
    // The chooser accepts the only template, which fills the editor's slots from its three lines.
    whenModal<TTipAsiForm>([](TTipAsiForm &chooser) { click(&chooser, "BtAceptar"); });
    click(&editor, "BtnTipAsi");
    EXPECT_EQ(child<QPushButton>(&editor, "BtnTipAsi")->text(), u"Sueldos");
    EXPECT_TRUE(child<QWidget>(&editor, "pDatos")->isVisible());
    EXPECT_EQ(child<QCheckBox>(&editor, "CheckBox2")->text(), u"Cargas sociales");
    // A slot beyond the template's lines shows a dotted caption and hides its amount field.
    EXPECT_EQ(child<QCheckBox>(&editor, "CheckBox4")->text(), u". . . . . . . . . . . . . . . . . .");
    EXPECT_FALSE(child<QLineEdit>(&editor, "EdImp4")->isVisible());
    child<QDateEdit>(&editor, "EdFecha")->setDate(QDate(2024, 3, 31));
    type(child<QLineEdit>(&editor, "EdImp1"), u"1000.00"_s);
    type(child<QLineEdit>(&editor, "EdImp2"), u"200.00"_s);
    type(child<QLineEdit>(&editor, "EdImp3"), u"1000.00"_s);
    // Debits of 1000.00 + 200.00 against a 1000.00 credit leave a 200.00 debit balance, which the
    // refusal below reports.
    EXPECT_EQ(child<QLabel>(&editor, "LSaldo")->text(), u"Saldo Deudor: 200.00");
    click(&editor, "BtAceptar");
    EXPECT_EQ(m_prompter.notices(), QStringList{u"Imposible generar asiento. La imputación contable no cierra"_s});
    EXPECT_NE(editor.result(), QDialog::Accepted);
    type(child<QLineEdit>(&editor, "EdImp3"), u"1200.00"_s);
    EXPECT_EQ(child<QLabel>(&editor, "LTotDeb")->text(), u"Total Débitos: 1200.00");
    click(&editor, "BtAceptar");
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // A credit of 1200.00 closes the entry; its total is stored as 120000 cents on three lines.
    EXPECT_EQ(head(editor.entryId()), u"3|1|120000|%1|0|1"_s.arg(tip));
}

TEST_F(TemplateWindows, OddCentsAreStoredExactly)
{
    const int tip = addSalaries();
    // Passing the template id opens the editor with its slots already filled.
    TEdAsi2Form editor(m_state, m_prompter, TEdAsi2Form::Mode::Add, m_year, 0, tip);
    ASSERT_TRUE(editor.load());
    editor.show();
    child<QDateEdit>(&editor, "EdFecha")->setDate(QDate(2024, 3, 31));
    type(child<QLineEdit>(&editor, "EdImp1"), u"0.29"_s);
    type(child<QLineEdit>(&editor, "EdImp2"), u"1.15"_s);
    type(child<QLineEdit>(&editor, "EdImp3"), u"1.44"_s);
    click(&editor, "BtAceptar");
    ASSERT_EQ(editor.result(), QDialog::Accepted) << m_prompter.messages().join(u'/').toStdString();
    // 0.29 + 1.15 = 1.44 are stored as 29, 115 and 144 cents with nothing lost to rounding.
    EXPECT_EQ(
        lines(editor.entryId()),
        (QStringList{u"1|0|0|%1|D|29"_s.arg(Gastos), u"2|0|0|%1|D|115"_s.arg(Gastos), u"3|0|0|%1|C|144"_s.arg(Caja)}));
}

TEST_F(TemplateWindows, EntryEditorWithEverySlotShownFitsASmallScreen)
{
    const int tip = addSalaries();
    TEdAsi2Form editor(m_state, m_prompter, TEdAsi2Form::Mode::Add, m_year, 0, tip);
    ASSERT_TRUE(editor.load());
    editor.show();
    // Checking every box shows each slot's amount field, so the size check covers the tallest
    // layout.
    for (int i = 1; i <= TemplateSlotCount; ++i)
        child<QCheckBox>(&editor, QStringLiteral("CheckBox%1").arg(i).toLatin1().constData())->setChecked(true);
    testsupport::expectFitsSmallScreen(&editor);
}

// The definition editor filled with keys only: each concept typed right after the account of the
// line above is kept and its line gets the debit side.
TEST_F(TemplateWindows, DefinitionEditorIsFilledWithTheKeyboard)
{
    TEdTipAsiForm form(m_state, m_prompter, 0, QString());
    // The picker hands out Gastos on its first call and Caja on its second.
    QStringList picked{Gastos, Caja};
    form.setAccountPicker([&picked](const QString &) {
        Account a;
        a.code = picked.takeFirst();
        return std::optional<Account>(a);
    });
    form.show();
    // The keys below go to the focused widget, so the form must be the active window first.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto *grid = child<QTableWidget>(&form, "Grid1");
    auto typeInFocus = [](const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    // The cell editor closes on Enter through a queued call.
    auto key = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    child<QLineEdit>(&form, "Edit1")->setFocus();
    typeInFocus(u"Sueldos"_s);
    // Enter in the name field moves to the first concept cell, already editing.
    key(Qt::Key_Return); // to the first concept, editing
    typeInFocus(u"Sueldos"_s);
    key(Qt::Key_Return);
    // Two steps right reach the account column, the side column lying between.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Return);    // the account: Gastos
    // After the account is picked, focus is already in the next row's concept editor, so typing
    // starts at once.
    typeInFocus(u"Caja"_s); // the next concept, straight away
    key(Qt::Key_Return);
    EXPECT_EQ(grid->item(1, TEdTipAsiForm::ColConcept)->text(), u"Caja");
    EXPECT_EQ(grid->item(1, TEdTipAsiForm::ColSide)->text().trimmed(), u"D");
    key(Qt::Key_Right);
    // One step right from the concept reaches the side, where Enter turns the line to credit.
    key(Qt::Key_Return); // the side: credit
    key(Qt::Key_Right);
    key(Qt::Key_Return); // the account: Caja
    QStringList lines;
    for (const TemplateLine &l : form.lines())
        lines << l.code + u'|' + l.dh + u'|' + l.concepto;
    EXPECT_EQ(lines, (QStringList{Gastos + u"|D|Sueldos"_s, Caja + u"|C|Caja"_s}));
}

TEST_F(TemplateWindows, DefinitionEditorRefusesLongNamesAndKeepsTheInput)
{
    // The editor opens with a 41-character name.
    TEdTipAsiForm form(m_state, m_prompter, 0, QString(41, u'N'));
    form.show();
    fillTemplateRow(form, 0, u"Caja"_s, false, Caja);
    click(&form, "BtAceptar");
    EXPECT_EQ(m_prompter.notices(), QStringList{u"El nombre del asiento tipo no puede superar los 40 caracteres."_s});
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The refused form keeps its line, and nothing was saved.
    EXPECT_EQ(form.lines().size(), 1);
    EXPECT_EQ(count(u"select count(*) from tipasi"_s), 0);
}

TEST_F(TemplateWindows, BrowserAddsOnTheSelectedEntrysTemplateAndChangesInTheRightEditor)
{
    const int tip = addSalaries();
    TemplateEntry e = onTemplate(tip, QDate(2024, 1, 31), u"Sueldos enero"_s,
                                 slots({{"D", Gastos, 100000}, {"D", Gastos, 20000}, {"C", Caja, 120000}}));
    ASSERT_FALSE(store(e));

    TBrAsiFrm browser(m_state, m_prompter, 0);
    browser.show();
    browser.FormShow();
    ASSERT_TRUE(browser.selectEntry(e.id));
    // The dialog opened by BtGenTipo adds a new entry on the selected entry's template; slot 2 is
    // left empty, so 50 against 50 balances.
    whenModal<TEdAsi2Form>([](TEdAsi2Form &editor) {
        EXPECT_EQ(editor.windowTitle(), u"Agregar Asiento");
        EXPECT_EQ(child<QPushButton>(&editor, "BtnTipAsi")->text(), u"Sueldos");
        child<QDateEdit>(&editor, "EdFecha")->setDate(QDate(2024, 2, 29));
        type(child<QLineEdit>(&editor, "EdImp1"), u"50"_s);
        type(child<QLineEdit>(&editor, "EdImp3"), u"50"_s);
        click(&editor, "BtAceptar");
    });
    click(&browser, "BtGenTipo");
    EXPECT_EQ(count(u"select count(*) from asientos where idtip = ?"_s, {tip}), 2);
    EXPECT_EQ(browser.entries()->rowCount(), 2);

    ASSERT_TRUE(browser.selectEntry(e.id));
    // BtModificar on an entry that fits the slots opens the template editor on that entry,
    // numbered 1.
    whenModal<TEdAsi2Form>([](TEdAsi2Form &editor) {
        EXPECT_EQ(editor.windowTitle(), u"Modificar Asiento");
        EXPECT_EQ(child<QLabel>(&editor, "LNas")->text(), u"1");
        type(child<QLineEdit>(&editor, "EdImp2"), u"0"_s);
        type(child<QLineEdit>(&editor, "EdImp3"), u"1000"_s);
        click(&editor, "BtAceptar");
    });
    click(&browser, "BtModificar");
    // Zeroing slot 2 drops its line, and 1000 against the credit of 1000 leaves two lines
    // totalling 100000 cents.
    EXPECT_EQ(head(e.id), u"2|1|100000|%1|0|1"_s.arg(tip));

    // More lines than slots: the ordinary editor opens instead.
    {
        auto tr = begin();
        JournalEntry stored = LoadEntry(tr, e.id);
        // Fourteen more lines, seven on each side, bring the entry to 16 lines, more than the
        // slots hold.
        for (int i = 4; i <= 17; ++i)
            stored.lines << line(i, "1.1.2", i % 2 ? 100 : 0, i % 2 ? 0 : 100);
        EXPECT_EQ(ChangeEntry(tr, stored, true), std::nullopt);
        tr.commit();
    }
    browser.reload(e.id);
    // After the reload the browser opens an editor without any notice, even though the entry has
    // more lines than slots.
    click(&browser, "BtModificar");
    ASSERT_NE(browser.editor(), nullptr);
    EXPECT_TRUE(m_prompter.messages().isEmpty()) << m_prompter.messages().join(u'/').toStdString();
}

} // namespace

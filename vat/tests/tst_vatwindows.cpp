/*
 * Drives the VAT configuration dialogs, the operation-type window and the main window's VAT
 * commands the way a user would, then checks the widgets, the prompter's recorded messages and the
 * rows written to the database. The helpers near the top find widgets by object name and simulate
 * clicks and typing. pickAccount returns the two steps a ModalScript needs for each account
 * button: one for the search dialog and one for the account picker it opens next, in that order.
 * VatWindows and OperationTypeWindow run on VatFixture and share its m_state, m_prompter and the
 * query helpers exec, text, count and begin. VatCommands builds its own state and a TMenuFrm whose
 * login is replaced by a stub that sets the user level.
 */
#include "accounts/accountcodes.h"
#include "accounts/accountdetails.h"
#include "accounts/accountlist.h"
#include "accounts/operationtypes.h"
#include "accounts/ui/tbrctasfrm.h"
#include "accounts/ui/tbuscarfrm.h"
#include "accounts/ui/tedcta2frm.h"
#include "accounts/ui/toperfrm.h"
#include "base/permissions.h"
#include "base/settings.h"
#include "db/statement.h"
#include "shell/tmenufrm.h"
#include "testsupport/modalscript.h"
#include "vat/ttipcompro.h"
#include "vat/ui/tedconceptsform.h"
#include "vat/ui/ttipcomproform.h"
#include "vat/ui/vouchertypebox.h"
#include "vatfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using testsupport::ModalScript;
using testsupport::whenModal;

namespace {

// Looks the widget up by object name among all descendants. EXPECT_NE is non-fatal, so a missing
// name is reported with that name and the caller still gets the returned pointer.
template<typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

void click(QWidget *w, const char *name)
{
    auto *button = child<QPushButton>(w, name);
    // An ASSERT inside a void helper returns only from this helper, not from the test. It turns a
    // hidden or disabled button into a reported failure instead of a click that does nothing.
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types into an empty field as a person would (ASCII only: QTest's key clicks abort on others).
void type(QWidget *w, const char *name, const QString &text)
{
    auto *edit = child<QLineEdit>(w, name);
    // Clearing first matters because keyClicks inserts at the cursor, so typing into a field that
    // already holds text would append to it.
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Collects the item texts of the named list in row order, so one column of a form's parallel lists
// can be compared at once.
QStringList items(QWidget *w, const char *name)
{
    QStringList texts;
    auto *list = child<QListWidget>(w, name);
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Reads the first column of the DBGrid1 table, one entry per row in display order.
QStringList gridTexts(QWidget *w)
{
    QStringList texts;
    auto *grid = child<QTableWidget>(w, "DBGrid1");
    for (int i = 0; i < grid->rowCount(); ++i)
        texts << grid->item(i, 0)->text();
    return texts;
}

// The account picker's two dialogs: the search box gets `search`, the picker takes its first row.
QList<ModalScript::Step> pickAccount(const QString &search)
{
    // Each lambda runs on the next modal dialog that opens, so the order here must match the
    // dialogs' order: search box first, picker second. The qobject_cast checks catch a script that
    // has fallen out of step.
    return {
        [search](QWidget *modal) {
            ASSERT_TRUE(qobject_cast<TBuscarFrm *>(modal));
            QTest::keyClicks(child<QLineEdit>(modal, "Edit1"), search);
            click(modal, "BtBuscar");
        },
        [](QWidget *modal) {
            ASSERT_TRUE(qobject_cast<TBrCtasFrm *>(modal));
            QTest::keyClick(child<QTableView>(modal, "DBGrid1"), Qt::Key_Return);
        },
    };
}

// Has no members of its own; the VatFixture state, prompter and database helpers are used as they
// are.
class VatWindows : public VatFixture
{ };

TEST_F(VatWindows, VoucherTypesAddedAsAnAccountantWouldAreThereOnReopening)
{
    // Seeding the company's purchase concept names makes the combo on the simple-imputation tab
    // show FLETES at index 7, checked further down.
    exec(u"update empresa set cConcepts = 'FLETES||'"_s);
    {
        TTipComproForm form(m_state, m_prompter, false);
        form.show();
        EXPECT_EQ(form.windowTitle(), u"Tipos de Comprobantes de Compras");
        // Four letters: the add below is refused because the type code must have five.
        type(&form, "Edtipo", u"serv"_s);
        type(&form, "Edtxt", u"servicios publicos"_s);
        EXPECT_EQ(child<QLineEdit>(&form, "Edtipo")->text(), u"SERV") << "typed in upper case";
        click(&form, "BtnAdd");
        EXPECT_EQ(m_prompter.notices(), QStringList{u"El TIPO debe tener 5 caracteres. "_s});
        EXPECT_TRUE(items(&form, "lbNro").isEmpty());

        // Key_P goes in at the cursor after SERV, making the five-letter SERVP.
        QTest::keyClick(child<QLineEdit>(&form, "Edtipo"), Qt::Key_P);
        click(&form, "BtnAdd");
        // The first purchase type added gets number 181.
        EXPECT_EQ(items(&form, "lbNro"), QStringList{u"181"_s});
        EXPECT_EQ(items(&form, "lbtipo"), QStringList{u"SERVP"_s});
        EXPECT_EQ(items(&form, "lbtxt"), QStringList{u"SERVICIOS PUBLICOS"_s});

        type(&form, "Edtipo", u"banco"_s);
        // A '|' in the description is refused; the stored list closes each entry with '|', as the
        // database check further down shows.
        type(&form, "Edtxt", u"gastos|bancarios"_s);
        click(&form, "BtnAdd");
        EXPECT_EQ(m_prompter.notices().last(), u"El TIPO y la DESCRIPCION no pueden contener el carácter \"|\".");
        EXPECT_EQ(items(&form, "lbNro").size(), 1);

        // The simple-imputation tab: the concept must be chosen.
        auto *concepts = child<QComboBox>(&form, "cbConcepts");
        ASSERT_EQ(concepts->count(), 10);
        EXPECT_EQ(concepts->itemText(7), u"FLETES");
        EXPECT_EQ(concepts->itemText(8), u"ADIC2");
        // Index 1 is the simple-imputation tab, whose add button also requires a concept chosen in
        // cbConcepts.
        child<QTabWidget>(&form, "PageControl1")->setCurrentIndex(1);
        type(&form, "EdTipo1", u"pivad"_s);
        type(&form, "Edtxt1", u"percepcion iva aduana"_s);
        click(&form, "BtnAdd1");
        EXPECT_EQ(m_prompter.notices().last(), u"Falta CONCEPTO IMPUTADO.");
        concepts->setCurrentIndex(3);
        click(&form, "BtnAdd1");
        // Simple types are numbered from 203, and each row shows its concept index and concept
        // name in parallel lists.
        EXPECT_EQ(items(&form, "lbNro1"), QStringList{u"203"_s});
        EXPECT_EQ(items(&form, "lbnConcept"), QStringList{u"3"_s});
        EXPECT_EQ(items(&form, "lbtxtConcept"), QStringList{u"Per.IVA"_s});
        click(&form, "BtnOk");
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // Each normal entry is the five-letter type, the description and a closing '|'. A simple entry
    // puts its concept index in front: 3 + PIVAD + PERCEPCION IVA ADUANA + '|'. vTipComproNormal
    // stays empty because this form was opened with false, the purchases side.
    EXPECT_EQ(text(u"select cTipComproNormal || '/' || cTipComproSimple || '/' || vTipComproNormal from empresa"_s),
              u"SERVPSERVICIOS PUBLICOS|/3PIVADPERCEPCION IVA ADUANA|/");

    TTipComproForm form(m_state, m_prompter, false);
    form.show();
    EXPECT_EQ(items(&form, "lbtxt"), QStringList{u"SERVICIOS PUBLICOS"_s});
    EXPECT_EQ(items(&form, "lbtxt1"), QStringList{u"PERCEPCION IVA ADUANA"_s});
    child<QTabWidget>(&form, "PageControl1")->setCurrentIndex(1);
    // Clicking the first item of the description list loads that row into the edit fields and the
    // concept combo.
    QTest::mouseClick(
        child<QListWidget>(&form, "lbtxt1")->viewport(), Qt::LeftButton, {},
        child<QListWidget>(&form, "lbtxt1")->visualItemRect(child<QListWidget>(&form, "lbtxt1")->item(0)).center());
    EXPECT_EQ(child<QLineEdit>(&form, "EdNro1")->text(), u"203");
    EXPECT_EQ(child<QLineEdit>(&form, "EdTipo1")->text(), u"PIVAD");
    EXPECT_EQ(child<QComboBox>(&form, "cbConcepts")->currentIndex(), 3);
    EXPECT_EQ(child<QListWidget>(&form, "lbNro1")->currentRow(), 0) << "the row is selected in every list";

    // Replacing changes the selected row, keeping its number.
    child<QComboBox>(&form, "cbConcepts")->setCurrentIndex(7);
    // SpeedButton4 changes the row shown in the lists; the database still holds concept 3 after
    // BtnCancel below.
    click(&form, "SpeedButton4");
    EXPECT_EQ(items(&form, "lbtxtConcept"), QStringList{u"FLETES"_s});
    click(&form, "BtnCancel");
    EXPECT_EQ(text(u"select cTipComproSimple from empresa"_s), u"3PIVADPERCEPCION IVA ADUANA|") << "cancelled";
}

TEST_F(VatWindows, ASeventhVoucherTypeIsRefusedWhenAdded)
{
    // true opens the sales side, as the title shows.
    TTipComproForm form(m_state, m_prompter, true);
    form.show();
    EXPECT_EQ(form.windowTitle(), u"Tipos de Comprobantes de Ventas");
    // Seven adds in a row: six are accepted and numbered 181 to 186, and the seventh gives the
    // single notice checked below.
    for (int i = 1; i <= 7; ++i) {
        type(&form, "Edtipo", u"TIPO"_s + QString::number(i));
        type(&form, "Edtxt", u"TIPO NUMERO "_s + QString::number(i));
        click(&form, "BtnAdd");
    }
    EXPECT_EQ(m_prompter.notices(),
              QStringList{u"No se pueden agregar más de 6 tipos de comprobantes de esta clase."_s});
    EXPECT_EQ(items(&form, "lbNro"), (QStringList{u"181"_s, u"182"_s, u"183"_s, u"184"_s, u"185"_s, u"186"_s}));
    // A new code with a description already in the list is refused as a duplicate, so the list
    // stays at six.
    type(&form, "Edtipo", u"OTRO1"_s);
    type(&form, "Edtxt", u"TIPO NUMERO 2"_s);
    click(&form, "BtnAdd");
    EXPECT_EQ(m_prompter.notices().last(), u"Item Duplicado");
    click(&form, "BtnOk");
    // Reading the stored types back through TTipCompro confirms what BtnOk wrote: six normal
    // types, with TIPO6 under number 186.
    TTipCompro stored;
    db::Transaction tr = begin();
    stored.LoadTypes(tr, true);
    EXPECT_EQ(stored.NormalTypes.size(), 6);
    EXPECT_EQ(stored.ShortCode(186), u"TIPO6");
}

TEST_F(VatWindows, ConceptsChosenAsAnAccountantWouldAreStored)
{
    {
        // false gives the purchases side, titled COMPRAS, and every label listed below starts
        // empty.
        TEdConceptsForm form(m_state, m_prompter, false);
        form.show();
        EXPECT_EQ(form.windowTitle(), u"COMPRAS");
        for (const char *name : {"dcTotal", "lCodTotal", "lCtaTotal", "dcIva", "dc3", "lCod3", "lcta3"})
            EXPECT_EQ(child<QLabel>(&form, name)->text(), u"") << name;

        // Three buttons each open a search box and then a picker, so there are six steps in button
        // order; script.done() checks that every step was used.
        QList<ModalScript::Step> steps = pickAccount(u"proveedores"_s);
        steps += pickAccount(u"iva cr"_s);
        steps += pickAccount(u"gastos v"_s);
        ModalScript script(steps);
        click(&form, "btnTotal");
        click(&form, "btnIva");
        click(&form, "btn2");
        EXPECT_TRUE(script.done());
        // On purchases the total account is credited and VAT debited.
        EXPECT_EQ(child<QLabel>(&form, "dcTotal")->text(), u"C");
        EXPECT_EQ(child<QLabel>(&form, "lCodTotal")->text(), u"2.1.8.1");
        EXPECT_EQ(child<QLabel>(&form, "lCtaTotal")->text(), u"Proveedores Varios");
        EXPECT_EQ(child<QLabel>(&form, "dcIva")->text(), u"D");
        EXPECT_EQ(child<QLabel>(&form, "lCtaIva")->text(), u"IVA Crédito Fiscal");
        EXPECT_EQ(child<QLabel>(&form, "dc2")->text(), u"D") << "an additional concept takes the concepts' side";

        // Clicking a side label toggles it between D and C, so two clicks restore it.
        QTest::mouseClick(child<QLabel>(&form, "dcIva"), Qt::LeftButton);
        EXPECT_EQ(child<QLabel>(&form, "dcIva")->text(), u"C");
        QTest::mouseClick(child<QLabel>(&form, "dcIva"), Qt::LeftButton);
        EXPECT_EQ(child<QLabel>(&form, "dcIva")->text(), u"D");

        // The description is cut to 24 characters, 'Flete`s de mercaderias a', with its apostrophe
        // stored as a backtick; the second field's surrounding spaces are trimmed.
        type(&form, "Edit1", u"Flete's de mercaderias a deposito"_s);
        type(&form, "Edit2", u" Seguros "_s);
        click(&form, "BtnOk");
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(text(u"select cConcepts from empresa"_s), u"Flete`s de mercaderias a|Seguros||");
    EXPECT_EQ(text(u"select cCodList from empresa"_s),
              u"C0002000100080001|||D0001000100040003||||||||D0004000200020001||");
    // The open company data in m_state is updated as well as the table.
    EXPECT_EQ(m_state.companyData.cCodList, u"C0002000100080001|||D0001000100040003||||||||D0004000200020001||");

    // The sales side: the total is debited, the other concepts credited; all empty is 13 "|".
    {
        TEdConceptsForm form(m_state, m_prompter, true);
        form.show();
        EXPECT_EQ(form.windowTitle(), u"VENTAS");
        // Sales side: the two picks give the customer account and the VAT-debit account.
        ModalScript script(pickAccount(u"clientes v"_s) + pickAccount(u"iva d"_s));
        click(&form, "btnTotal");
        click(&form, "btnIva");
        EXPECT_TRUE(script.done());
        // Here the total is debited and VAT credited, the reverse of purchases.
        EXPECT_EQ(child<QLabel>(&form, "dcTotal")->text(), u"D");
        EXPECT_EQ(child<QLabel>(&form, "dcIva")->text(), u"C");
        // SpeedButton2 closes without saving, so vCodList is still empty afterwards.
        click(&form, "SpeedButton2");
    }
    EXPECT_EQ(text(u"select vCodList from empresa"_s), u"") << "cancelled";
    {
        TEdConceptsForm form(m_state, m_prompter, true);
        form.show();
        // Accepting with nothing chosen still writes the list, as thirteen empty separators.
        click(&form, "BtnOk");
    }
    EXPECT_EQ(text(u"select vCodList from empresa"_s), u"|||||||||||||");

    // Reopening shows what was stored; a code no account has shows no name and stays.
    exec(u"update cuentas set cod = '0004000200020009' where cod = '0004000200020001'"_s);
    TEdConceptsForm form(m_state, m_prompter, false);
    form.show();
    EXPECT_EQ(child<QLineEdit>(&form, "Edit1")->text(), u"Flete`s de mercaderias a");
    EXPECT_EQ(child<QLineEdit>(&form, "Edit3")->text(), u"");
    // Stored undotted codes are shown dotted again, so D0001000100040003 appears as 1.1.4.3.
    EXPECT_EQ(child<QLabel>(&form, "lCodIva")->text(), u"1.1.4.3");
    EXPECT_EQ(child<QLabel>(&form, "lCod2")->text(), u"4.2.2.1");
    EXPECT_EQ(child<QLabel>(&form, "lcta2")->text(), u"");
    // Accepting keeps the unmatched code in slot 11 unchanged rather than dropping it.
    click(&form, "BtnOk");
    EXPECT_EQ(text(u"select cCodList from empresa"_s),
              u"C0002000100080001|||D0001000100040003||||||||D0004000200020001||");
}

class OperationTypeWindow : public VatFixture
{
protected:
    // Looks the type's id up by description through the fixture's single-value query helper.
    qint64 typeId(const QString &descrip) { return count(u"select id from tipoper where descrip = ?"_s, {descrip}); }
};

TEST_F(OperationTypeWindow, TypesAreAddedChangedAndDeletedUnlessUsed)
{
    // u'C' opens on purchases. With no types yet, edit and delete are disabled and the input panel
    // is hidden.
    TOperFrm form(m_state, m_prompter, u'C');
    form.show();
    EXPECT_EQ(form.windowTitle(), u"Tipos de Operación");
    EXPECT_TRUE(child<QRadioButton>(&form, "ChkCompras")->isChecked());
    EXPECT_FALSE(child<QPushButton>(&form, "btnEdit")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&form, "btnDel")->isEnabled());
    auto *panel = child<QGroupBox>(&form, "Panel1");
    EXPECT_FALSE(panel->isVisible());

    click(&form, "btnAdd");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->title(), u"AGREGAR");
    type(&form, "Edit1", u"Gastos generales"_s);
    click(&form, "BtOk");
    EXPECT_FALSE(panel->isVisible());

    // F2 opens the same add panel, and Return in Edit1 confirms it like BtOk.
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_TRUE(panel->isVisible());
    type(&form, "Edit1", u"Compra de mercaderia"_s);
    QTest::keyClick(child<QLineEdit>(&form, "Edit1"), Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    // The grid lists Compra de mercaderia first although it was added second.
    EXPECT_EQ(gridTexts(&form), (QStringList{u"Compra de mercaderia"_s, u"Gastos generales"_s}));
    EXPECT_EQ(form.current().descrip, u"Compra de mercaderia") << "the added type is current";

    click(&form, "btnEdit");
    EXPECT_EQ(panel->title(), u"MODIFICAR");
    EXPECT_EQ(child<QLineEdit>(&form, "Edit1")->text(), u"Compra de mercaderia");
    // The edit panel starts with the current description, and keyClicks appends the 's' at the
    // cursor.
    QTest::keyClicks(child<QLineEdit>(&form, "Edit1"), u"s"_s);
    click(&form, "BtOk");
    EXPECT_EQ(form.current().descrip, u"Compra de mercaderias");

    QTest::keyClick(&form, Qt::Key_F2);
    QTest::keyClick(child<QLineEdit>(&form, "Edit1"), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(form.isVisible()) << "Esc closed only the panel";

    // A voucher uses "Gastos generales": its deletion is refused.
    exec(u"insert into ejerc (id, descrip, fech1, fech2, activ) values (1, '2026', '2026-01-01', '2026-12-31', '+')"_s);
    exec(u"insert into asientos (idej, num, clas, fecha, descrip, idtipop) values (1, 1, 1, ?, 'Compra', ?)"_s,
         {QDate(2026, 3, 1), typeId(u"Gastos generales"_s)});
    // Given the grid's order, row 1 is Gastos generales.
    child<QTableWidget>(&form, "DBGrid1")->setCurrentCell(1, 0);
    click(&form, "btnDel");
    // The refusal comes as a notice before any confirmation question is asked.
    EXPECT_EQ(m_prompter.notices(), QStringList{u"No se puede borrar por existir comprobantes que que lo utilizan."_s});
    EXPECT_TRUE(m_prompter.questions().isEmpty());
    EXPECT_EQ(gridTexts(&form).size(), 2);

    // Queued answers are used in order: the first F6 gets No, the second Yes.
    m_prompter.answerNo().answerYes();
    child<QTableWidget>(&form, "DBGrid1")->setCurrentCell(0, 0);
    // F6 asks and then deletes the current row, here Compra de mercaderias.
    QTest::keyClick(&form, Qt::Key_F6);
    EXPECT_EQ(gridTexts(&form).size(), 2) << "answered No";
    QTest::keyClick(&form, Qt::Key_F6);
    EXPECT_EQ(m_prompter.questions().last(), u"Realmente desea borrar el Tipo de Operación Compra de mercaderias?");
    EXPECT_EQ(gridTexts(&form), QStringList{u"Gastos generales"_s});
    EXPECT_EQ(count(u"select count(*) from tipoper"_s), 1);

    // Switching to sales reloads the grid with the sales types only, and a type added there is
    // stored with tip V.
    QTest::mouseClick(child<QRadioButton>(&form, "ChkVentas"), Qt::LeftButton);
    EXPECT_TRUE(gridTexts(&form).isEmpty()) << "sales have their own types";
    click(&form, "btnAdd");
    type(&form, "Edit1", u"Venta de mercaderias"_s);
    click(&form, "BtOk");
    EXPECT_EQ(text(u"select tip from tipoper where descrip = 'Venta de mercaderias'"_s), u"V");
}

TEST_F(OperationTypeWindow, ChoosingATypeGivesTheCurrentRowOrNoneWhenCancelled)
{
    {
        db::Transaction tr = begin();
        // Two sales types are added and committed before the dialog reads them.
        AddOperationType(tr, u'V', u"Exportaciones"_s);
        AddOperationType(tr, u'V', u"Venta de mercaderias"_s);
        tr.commit();
    }
    // The handler is registered first so it is waiting when ChooseOperationType shows the TOperFrm
    // dialog.
    whenModal<TOperFrm>([](TOperFrm &dialog) {
        EXPECT_TRUE(child<QRadioButton>(&dialog, "ChkVentas")->isChecked());
        // Row 1 is Venta de mercaderias, after Exportaciones.
        child<QTableWidget>(&dialog, "DBGrid1")->setCurrentCell(1, 0);
        click(&dialog, "BtnOk");
    });
    const OperationType chosen = ChooseOperationType(m_state, m_prompter, nullptr, u'V');
    EXPECT_EQ(chosen.descrip, u"Venta de mercaderias");
    EXPECT_EQ(chosen.id, typeId(u"Venta de mercaderias"_s));

    whenModal<TOperFrm>([](TOperFrm &dialog) { click(&dialog, "BtnCancel"); });
    // Cancelling yields id 0 with the description No definido.
    EXPECT_EQ(ChooseOperationType(m_state, m_prompter, nullptr, u'V'), (OperationType{0, u"No definido"_s}));
}

TEST_F(OperationTypeWindow, PartyEditorChoosesAndStoresTheOperationType)
{
    {
        db::Transaction tr = begin();
        AddOperationType(tr, u'C', u"Compra de mercaderias"_s);
        AddOperationType(tr, u'V', u"Venta de mercaderias"_s);
        tr.commit();
    }
    // The account's id is found through its undotted code.
    const QString code = DottedToCode(u"2.1.8.1"_s);
    const qint64 id = count(u"select id from cuentas where cod = ?"_s, {code});
    auto openEditor = [&](TEdCta2Frm &editor) {
        AccountRow row;
        row.id = id;
        row.cod = u"2.1.8.1"_s;
        row.cuenta = u"Proveedores Varios"_s;
        row.clase = 1;
        row.imp = 1;
        db::Transaction tr = begin();
        editor.setAccount(row, LoadPartyData(tr, id));
    };
    {
        TEdCta2Frm editor(m_state, m_prompter, TEdCta2Frm::Mode::Change, 1);
        openEditor(editor);
        editor.show();
        auto *button = child<QPushButton>(&editor, "BtTipoOper");
        EXPECT_EQ(button->text(), u"No definido");
        whenModal<TOperFrm>([](TOperFrm &dialog) {
            EXPECT_TRUE(child<QRadioButton>(&dialog, "ChkCompras")->isChecked()) << "a provider's are purchases";
            EXPECT_EQ(gridTexts(&dialog), QStringList{u"Compra de mercaderias"_s});
            click(&dialog, "BtnOk");
        });
        click(&editor, "BtTipoOper");
        EXPECT_EQ(button->text(), u"Compra de mercaderias");
        // Accepting writes the chosen type's id to the account's idtipoper, checked below.
        click(&editor, "BtAceptar");
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    EXPECT_EQ(count(u"select idtipoper from cuentas where id = ?"_s, {id}), typeId(u"Compra de mercaderias"_s));

    TEdCta2Frm editor(m_state, m_prompter, TEdCta2Frm::Mode::Change, 1);
    openEditor(editor);
    editor.show();
    EXPECT_EQ(child<QPushButton>(&editor, "BtTipoOper")->text(), u"Compra de mercaderias");
    // Deleting it from the operation-type window is refused while the provider has it.
    TOperFrm types(m_state, m_prompter, u'C');
    types.show();
    click(&types, "btnDel");
    EXPECT_EQ(m_prompter.notices(),
              QStringList{u"No se puede borrar por existir proveedores o clientes que lo utilizan."_s});
}

TEST_F(VatWindows, VoucherTypeBoxKeepsATypeItDoesNotList)
{
    TTipCompro types;
    // A single normal purchase type, 181.
    types.NormalTypes = {{181, u"SERVP"_s, u"SERVICIOS PUBLICOS"_s, 0}};
    QComboBox box;
    FillTypeList(&box, types, false);
    // With false the box holds 81 entries and the company type 181 lands at index 78; with true it
    // holds 78.
    EXPECT_EQ(box.count(), 81);
    EXPECT_EQ(box.currentIndex(), 0);
    // Index 0 stands for type 1.
    EXPECT_EQ(SelectedVoucherType(&box), 1);
    SelectVoucherType(&box, 181);
    EXPECT_EQ(box.currentIndex(), 78);
    EXPECT_EQ(box.currentText(), u"181 SERVICIOS PUBLICOS");
    // 202 is among the listed entries, so it is selected as it is.
    SelectVoucherType(&box, 202);
    EXPECT_EQ(SelectedVoucherType(&box), 202);

    // A type the list lacks (here 182, gone from the company) is kept, not turned into the first.
    SelectVoucherType(&box, 182);
    // The missing type is added as an entry of its own, with its number and TIPO NO LISTADO; the
    // 17 below shows the number padded to three digits.
    EXPECT_EQ(box.currentText(), u"182  TIPO NO LISTADO");
    EXPECT_EQ(SelectedVoucherType(&box), 182);

    FillTypeList(&box, types, true);
    EXPECT_EQ(box.count(), 78);
    SelectVoucherType(&box, 17);
    EXPECT_EQ(box.currentText(), u"017  TIPO NO LISTADO");
    EXPECT_EQ(SelectedVoucherType(&box), 17);
}

// The main window's commands, on the demo company.
class VatCommands : public ::testing::Test
{
protected:
    // Builds the main window with a chart offer that answers 0 and a login stub that sets the
    // level and user name without showing a dialog. FormShow must succeed before any command is
    // tried.
    void start(int level)
    {
        m_window = std::make_unique<TMenuFrm>(m_state, m_prompter);
        m_window->setChartOffer([] { return 0; });
        m_window->setLogInDialog([this, level](TMenuFrm *) {
            m_state.CurrentUserLevel = level;
            m_state.CurrentUserName = u"Operador1"_s;
            return true;
        });
        m_window->show();
        ASSERT_TRUE(m_window->FormShow());
        QTest::mouseDClick(m_window->centralWidget(), Qt::LeftButton, {}, QPoint(600, 600));
    }

    // Members are built in declaration order and destroyed in reverse, so the temporary folder
    // outlives the window and the state.
    testsupport::TempWorkFolder m_work;
    AppState m_state;
    ScriptedPrompter m_prompter;
    std::unique_ptr<TMenuFrm> m_window;
};

// Object names of the six VAT commands: three for purchases, then three for sales.
const char *const VatCommandNames[] = {
    "Configuration1", "TipComproC", "iposdeoperacin1", "Configuration2", "TipComproV", "iposdeOperacin2",
};

TEST_F(VatCommands, RefusedFromLevelTwo)
{
    start(2);
    // Each command is enabled and visible, so the refusal comes only when it is triggered.
    for (const char *name : VatCommandNames) {
        QAction *command = m_window->command(QString::fromLatin1(name));
        ASSERT_TRUE(command->isEnabled() && command->isVisible()) << name;
        command->trigger();
    }
    // One unauthorized notice per command, six in all.
    EXPECT_EQ(m_prompter.notices(), QStringList(6, UnauthorizedMessage()));
}

TEST_F(VatCommands, OpenTheirWindowsOnTheDemoCompany)
{
    // Level 1 is allowed. Each handler is registered before its trigger so it is waiting when the
    // modal dialog opens; it checks the demo company's data and then rejects.
    start(1);
    whenModal<TEdConceptsForm>([](TEdConceptsForm &form) {
        EXPECT_EQ(form.windowTitle(), u"COMPRAS");
        EXPECT_EQ(child<QLabel>(&form, "lCtaTotal")->text(), u"Proveedores Varios");
        EXPECT_EQ(child<QLabel>(&form, "dcTotal")->text(), u"C");
        EXPECT_EQ(child<QLabel>(&form, "lCtaIva")->text(), u"IVA Crédito Fiscal");
        form.reject();
    });
    m_window->command(u"Configuration1"_s)->trigger();
    whenModal<TEdConceptsForm>([](TEdConceptsForm &form) {
        EXPECT_EQ(form.windowTitle(), u"VENTAS");
        EXPECT_EQ(child<QLabel>(&form, "lCtaIva")->text(), u"IVA Débito Fiscal");
        EXPECT_EQ(child<QLabel>(&form, "dcIva")->text(), u"C");
        form.reject();
    });
    m_window->command(u"Configuration2"_s)->trigger();
    whenModal<TTipComproForm>([](TTipComproForm &form) {
        EXPECT_EQ(form.windowTitle(), u"Tipos de Comprobantes de Compras");
        EXPECT_FALSE(items(&form, "lbNro").isEmpty()) << "the demo company has its own types";
        form.reject();
    });
    m_window->command(u"TipComproC"_s)->trigger();
    whenModal<TOperFrm>([](TOperFrm &form) {
        EXPECT_TRUE(child<QRadioButton>(&form, "ChkVentas")->isChecked());
        EXPECT_FALSE(gridTexts(&form).isEmpty());
        form.reject();
    });
    m_window->command(u"iposdeOperacin2"_s)->trigger();
    // None of the windows opened above gave a notice or an error.
    EXPECT_TRUE(m_prompter.notices().isEmpty());
    EXPECT_TRUE(m_prompter.errors().isEmpty()) << m_prompter.errors().join(u'\n').toStdString();
}

} // namespace

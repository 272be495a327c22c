/*
 * Drives the company dialogs through real mouse and key events: creating a company, editing its
 * data, opening one from the remembered list or converting an older database, and copying parts of
 * one company into another. The CompanyWindows fixture gives each test a temp work folder holding
 * a Datos data folder, an AppState and a ScriptedPrompter. The prompter records errors, notices
 * and questions and replies with queued answers. Its helpers find controls by object name in the
 * dialog last shown, then click or type into them. Answers must be queued before the click that
 * asks for them, and TearDown fails a test that leaves any unused.
 */
#include "base/appstate.h"
#include "base/helpers.h"
#include "base/permissions.h"
#include "company/companylist.h"
#include "company/ui/tdlgconectform.h"
#include "company/ui/tedactivfrm.h"
#include "company/ui/tedemprefrm.h"
#include "company/ui/timport1form.h"
#include "company/ui/tnewbookfrm.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "entries/ui/yearlistbox.h"
#include "testsupport/filehelpers.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class CompanyWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // DataDir is created inside the temp folder up front, since the new-company form proposes
        // its file path under it.
        m_state.ProgramDir = testsupport::programDir();
        m_state.DataDir = m_work.file(u"Datos"_s);
        QDir().mkpath(m_state.DataDir);
    }
    // Every queued prompter answer must have been consumed; a leftover means a dialog did not ask
    // what the test expected.
    void TearDown() override { EXPECT_EQ(m_prompter.pendingAnswers(), 0) << "unused answers"; }

    // Keeps the dialog as m_window, so child() searches it, and waits until it is active so key
    // and mouse events reach it; a failed ASSERT here only leaves this helper, not the calling
    // test.
    void show(QDialog *dialog)
    {
        m_window = dialog;
        dialog->show();
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    template<class W> W *child(const QString &name)
    {
        // A control that is missing or of another type records a failure and yields null.
        W *w = m_window->findChild<W *>(name);
        if (!w)
            ADD_FAILURE() << "no control " << name.toStdString();
        return w;
    }
    void click(const QString &name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
    // Clicks into the field, selects what it holds and types, one key event per character.
    void type(const QString &name, const QString &typed)
    {
        QLineEdit *edit = child<QLineEdit>(name);
        edit->setFocus();
        // Ctrl+A then Delete clears the old text, so the typed string replaces it; an empty string
        // leaves the field empty.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        for (QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QString text(const QString &name) { return child<QLineEdit>(name)->text(); }
    // isVisibleTo judges the control relative to the dialog, so a control hidden itself or inside
    // a hidden panel reads false.
    bool shown(const QString &name) { return child<QWidget>(name)->isVisibleTo(m_window); }

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    ScriptedPrompter m_prompter;
    // Not owned here; points at the dialog last passed to show(), which the subclasses own.
    QDialog *m_window = nullptr;
};

class NewBookWindow : public CompanyWindows
{
protected:
    void SetUp() override
    {
        CompanyWindows::SetUp();
        // Each test gets a fresh form, built on the fixture state and shown before anything is
        // typed.
        m_form = std::make_unique<TNewBookFrm>(m_state, m_prompter);
        show(m_form.get());
    }
    void fill()
    {
        type(u"EdNom"_s, u"Casa Pérez S.A."_s);
        // Tab moves focus out of EdNom. The tests expect the proposed file name casapérezsa from
        // Casa Pérez S.A.: spaces and punctuation are gone, the letters are lowercased and the
        // accent is kept.
        QTest::keyClick(child<QLineEdit>(u"EdNom"_s), Qt::Key_Tab); // leaving the name proposes the file
        type(u"EdDomicilio"_s, u"Belgrano 45"_s);
        type(u"EdCuit"_s, u"20-12345678-6"_s);
        // Checking ChEjercicio makes the first-year description and dates part of what Aceptar
        // needs.
        child<QCheckBox>(u"ChEjercicio"_s)->setChecked(true);
        type(u"EdDescrip"_s, u"Ejercicio 2024"_s);
        child<QDateEdit>(u"EdFech1"_s)->setDate(QDate(2024, 1, 1));
        child<QDateEdit>(u"EdFech2"_s)->setDate(QDate(2024, 12, 31));
    }
    // The full path expected in LFull: DataDir, the proposed file name and the .nb3 extension.
    QString expectedPath() const { return m_state.DataDir + u"/casapérezsa.nb3"_s; }

    std::unique_ptr<TNewBookFrm> m_form;
};

TEST_F(NewBookWindow, CreatesTheCompanyWithItsFirstYearAndMakesItCurrent)
{
    EXPECT_EQ(m_form->windowTitle(), u"Crear una Nueva Empresa"_s);
    // Before any input, Aceptar is disabled and both the year panel and the ok image are hidden.
    EXPECT_FALSE(child<QAbstractButton>(u"BtAceptar"_s)->isEnabled());
    EXPECT_FALSE(shown(u"pEjercicio"_s));
    EXPECT_FALSE(shown(u"ImgOk"_s));
    fill();
    EXPECT_EQ(text(u"EdFile"_s), u"casapérezsa"_s);
    EXPECT_EQ(child<QLabel>(u"LFull"_s)->text(), expectedPath());
    EXPECT_TRUE(shown(u"ImgOk"_s));
    EXPECT_TRUE(shown(u"pEjercicio"_s));
    ASSERT_TRUE(child<QAbstractButton>(u"BtAceptar"_s)->isEnabled());

    click(u"BtAceptar"_s);
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    EXPECT_TRUE(m_prompter.errors().isEmpty()) << m_prompter.errors().join(u'\n').toStdString();
    EXPECT_EQ(m_state.CompanyFile(), expectedPath());
    EXPECT_EQ(m_state.DatabaseName(), expectedPath());
    // The new company is first in the local company list.
    EXPECT_EQ(LoadCompanyList(LocalListPath()).value(0), expectedPath());

    // Reads the created file back through its own connection, to check the stored company data and
    // its single fiscal year.
    db::Company company({expectedPath()});
    auto tr = company.operation();
    const CompanyData data = LoadCompanyData(tr);
    EXPECT_EQ(data.nombre, u"Casa Pérez S.A."_s);
    EXPECT_EQ(data.domicilio, u"Belgrano 45"_s);
    EXPECT_EQ(data.cuit, u"20-12345678-6"_s);
    const QList<FiscalYearItem> years = LoadFiscalYearList(tr);
    ASSERT_EQ(years.size(), 1);
    EXPECT_EQ(years[0].year.descrip, u"Ejercicio 2024"_s);
    EXPECT_EQ(years[0].year.fech1, QDate(2024, 1, 1));
    EXPECT_EQ(years[0].year.fech2, QDate(2024, 12, 31));
}

TEST_F(NewBookWindow, TheSameNameAgainIsRefusedAndTheFirstFileKept)
{
    fill();
    click(u"BtAceptar"_s);
    ASSERT_EQ(m_form->result(), QDialog::Accepted);
    // The first file's bytes are kept, to prove that the refused second attempt leaves the file
    // untouched.
    const QByteArray first = readBytes(expectedPath());
    // A different current company is set, so the test can see that the refusal leaves it alone.
    m_state.CompanyFile() = m_state.DatabaseName() = u"/anterior.nb3"_s;

    m_form = std::make_unique<TNewBookFrm>(m_state, m_prompter);
    show(m_form.get());
    fill();
    click(u"BtAceptar"_s);
    // The duplicate path raises one error naming the file, and the dialog stays open.
    EXPECT_NE(m_form->result(), QDialog::Accepted);
    EXPECT_TRUE(m_form->isVisible());
    ASSERT_EQ(m_prompter.errors().size(), 1);
    EXPECT_TRUE(m_prompter.errors()[0].startsWith(u"Ya existe el archivo "_s + expectedPath()));
    EXPECT_EQ(text(u"EdNom"_s), u"Casa Pérez S.A."_s); // the input stays
    EXPECT_EQ(readBytes(expectedPath()), first);
    EXPECT_EQ(m_state.CompanyFile(), u"/anterior.nb3"_s);
}

TEST_F(NewBookWindow, AceptarWaitsForWhatItNeeds)
{
    auto *ok = child<QAbstractButton>(u"BtAceptar"_s);
    fill();
    EXPECT_TRUE(ok->isEnabled());
    // A start date of 2025-01-01 falls after the end date of 2024-12-31 set in fill(), which
    // disables Aceptar; unchecking the year drops the dates from the check and enables it again.
    child<QDateEdit>(u"EdFech1"_s)->setDate(QDate(2025, 1, 1));
    EXPECT_FALSE(ok->isEnabled());
    child<QCheckBox>(u"ChEjercicio"_s)->setChecked(false);
    EXPECT_TRUE(ok->isEnabled());
    type(u"EdFile"_s, QString());
    EXPECT_FALSE(ok->isEnabled());
    // Space, slash and dot are each refused as they are typed, so "Mi Empresa/2.x" ends as
    // MiEmpresa2x, which is accepted.
    type(u"EdFile"_s, u"Mi Empresa/2.x"_s); // keys outside the file-name set are ignored
    EXPECT_EQ(text(u"EdFile"_s), u"MiEmpresa2x"_s);
    EXPECT_TRUE(ok->isEnabled());
    // An empty company name disables Aceptar even with a file name present.
    type(u"EdNom"_s, QString());
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(NewBookWindow, TheFolderCanBeChangedAndKeepsItsCase)
{
    fill();
    const QString folder = m_work.file(u"Otra Carpeta/Empresas"_s);
    QDir().mkpath(folder);
    // The folder answer is queued before BtRuta, whose click asks the prompter for a folder; the
    // mixed-case folder reaches LFull and the created file path unchanged.
    m_prompter.answerFolder(folder);
    click(u"BtRuta"_s);
    EXPECT_EQ(child<QLabel>(u"LFull"_s)->text(), folder + u"/casapérezsa.nb3"_s);
    click(u"BtAceptar"_s);
    EXPECT_EQ(m_state.CompanyFile(), folder + u"/casapérezsa.nb3"_s);
    EXPECT_TRUE(QFile::exists(folder + u"/casapérezsa.nb3"_s));
}

TEST_F(NewBookWindow, TheActivityEditorFillsTheField)
{
    type(u"EdActividades"_s, u"111111 222222"_s);
    QString memoText;
    // The activity editor runs modally inside click(), so the code that drives it is queued on a
    // zero timer that fires once the modal loop is running.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<TEdActivFrm *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        auto *memo = editor->findChild<QPlainTextEdit *>(u"Memo1"_s);
        memoText = memo->toPlainText();
        memo->setPlainText(u"620100\n\n702000\n"_s);
        QTest::mouseClick(editor->findChild<QAbstractButton *>(u"BtAceptar"_s), Qt::LeftButton);
    });
    click(u"BtActividades"_s);
    // The field's space-separated codes reach Memo1 one per line.
    EXPECT_EQ(memoText, u"111111\n222222"_s);
    // On accept, blank lines are dropped and each code is written back followed by a space.
    EXPECT_EQ(text(u"EdActividades"_s), u"620100 702000 "_s);

    QTimer::singleShot(0, [&] {
        auto *editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        editor->findChild<QPlainTextEdit *>(u"Memo1"_s)->setPlainText(u"999999"_s);
        // Cancel discards the memo edit, so the field keeps the text from the first accept.
        QTest::mouseClick(editor->findChild<QAbstractButton *>(u"BtCancelar"_s), Qt::LeftButton);
    });
    click(u"BtActividades"_s);
    EXPECT_EQ(text(u"EdActividades"_s), u"620100 702000 "_s); // cancelled: kept
}

TEST_F(CompanyWindows, EntryPointsCheckTheLevel)
{
    // Each entry point, at the level set just before it, returns false and shows the unauthorized
    // notice, so two refusals leave two notices.
    m_state.CurrentUserLevel = 4;
    EXPECT_FALSE(TNewBookFrm::Run(m_state, m_prompter, nullptr));
    m_state.CurrentUserLevel = 3;
    EXPECT_FALSE(TEdEmpreFrm::Run(m_state, m_prompter, nullptr));
    EXPECT_EQ(m_prompter.notices(), (QStringList{UnauthorizedMessage(), UnauthorizedMessage()}));
}

class EdEmpreWindow : public CompanyWindows
{
protected:
    void SetUp() override
    {
        CompanyWindows::SetUp();
        // The demo template is copied into DataDir and connected. The CUIT, branch and logo are
        // written to the database and reloaded into companyData before the form is built, so the
        // form opens on them.
        m_state.DatabaseName() = testsupport::copyTemplate(m_state.DataDir, u"demo0.fdb"_s, u"demo.nb3"_s);
        m_state.connectCompany();
        auto tr = m_state.company.operation();
        tr.exec(u"update empresa set cuit = '20-12345678-6', sucursal = 2, logo = '/logo.bmp'"_s);
        m_state.companyData = LoadCompanyData(tr);
        tr.commit();
        m_form = std::make_unique<TEdEmpreFrm>(m_state, m_prompter);
        show(m_form.get());
    }
    // Reads the company row again from the database, apart from the copy held in companyData.
    CompanyData stored()
    {
        auto tr = m_state.company.operation();
        return LoadCompanyData(tr);
    }

    std::unique_ptr<TEdEmpreFrm> m_form;
};

TEST_F(EdEmpreWindow, StoresTheEditedData)
{
    EXPECT_EQ(m_form->windowTitle(), u"Modificar Datos de la Empresa"_s);
    EXPECT_EQ(text(u"EdNom"_s), m_state.companyData.nombre);
    // The form shows the branch number set in SetUp and the ok image for the valid CUIT.
    EXPECT_EQ(child<QSpinBox>(u"EdSucursal"_s)->value(), 2);
    EXPECT_TRUE(shown(u"ImgOk"_s));

    type(u"EdNom"_s, u"Ñandú O'Brien S.R.L."_s);
    type(u"EdObs"_s, u"Año fiscal"_s);
    child<QSpinBox>(u"EdSucursal"_s)->setValue(5);
    click(u"BtAceptar"_s);
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    const CompanyData data = stored();
    EXPECT_EQ(data.nombre, u"Ñandú O'Brien S.R.L."_s);
    EXPECT_EQ(data.obs, u"Año fiscal"_s);
    EXPECT_EQ(data.sucursal, 5);
    // No control in this test edits the logo, and it keeps the value written in SetUp.
    EXPECT_EQ(data.logo, u"/logo.bmp"_s);
    // Saving also updates the in-memory companyData.
    EXPECT_EQ(m_state.companyData.nombre, u"Ñandú O'Brien S.R.L."_s);
}

TEST_F(EdEmpreWindow, AWrongCuitKeepsTheWindowAndStoresNothing)
{
    const QString before = stored().nombre;
    type(u"EdNom"_s, u"Otra"_s);
    // Only the last digit differs from the stored CUIT, and the ok image hides as soon as it is
    // typed.
    type(u"EdCuit"_s, u"20-12345678-7"_s);
    EXPECT_FALSE(shown(u"ImgOk"_s));
    click(u"BtAceptar"_s);
    // The bad CUIT gives one notice, keeps the dialog and its input, and stores nothing, not even
    // the changed name.
    EXPECT_EQ(m_prompter.notices(), QStringList{u"CUIT incorrecto"_s});
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(text(u"EdNom"_s), u"Otra"_s);
    EXPECT_EQ(stored().nombre, before);
}

class ConectWindow : public CompanyWindows
{
protected:
    void open()
    {
        // The callback's E appears in how a UNC path is listed: \\srv\datos\dos.nb3 is shown as
        // srv:E:\datos\dos.nb3.
        m_form = std::make_unique<TDlgConectForm>(m_state, m_prompter, [] { return u"E"_s; });
        show(m_form.get());
    }
    QComboBox *combo() { return child<QComboBox>(u"cmLocal"_s); }
    QStringList items()
    {
        QStringList list;
        for (int i = 0; i < combo()->count(); ++i)
            list.append(combo()->itemText(i));
        return list;
    }

    std::unique_ptr<TDlgConectForm> m_form;
};

TEST_F(ConectWindow, ShowsTheRememberedCompaniesAndOpensTheChosenOne)
{
    QString error;
    // Two remembered companies are saved before the dialog opens: a local path and a UNC path.
    ASSERT_TRUE(SaveCompanyList(LocalListPath(), {u"/Datos/Uno.nb3"_s, u"\\\\srv\\datos\\dos.nb3"_s}, &error));
    open();
    EXPECT_EQ(m_form->windowTitle(), u"Abrir Empresa"_s);
    EXPECT_EQ(items(), (QStringList{u"/Datos/Uno.nb3"_s, u"srv:E:\\datos\\dos.nb3"_s}));
    // The first remembered company is preselected.
    EXPECT_EQ(combo()->currentText(), u"/Datos/Uno.nb3"_s);

    const QString chosen = m_work.file(u"Otra/Tres.nb3"_s);
    // SpeedButton1 asks the prompter for a file; the picked file becomes the current text and a
    // third item.
    m_prompter.answerOpenFile(chosen);
    click(u"SpeedButton1"_s);
    EXPECT_EQ(combo()->currentText(), chosen);
    EXPECT_EQ(items().size(), 3);

    click(u"BtAceptar"_s);
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    EXPECT_EQ(m_state.CompanyFile(), chosen);
    EXPECT_EQ(m_state.DatabaseName(), chosen);
    // On accept, the chosen company is set in the state and put at the front of the list, with the
    // earlier entries after it.
    EXPECT_EQ(LoadCompanyList(LocalListPath()),
              (QStringList{chosen, u"/Datos/Uno.nb3"_s, u"srv:E:\\datos\\dos.nb3"_s}));
}

TEST_F(ConectWindow, ATypedConnectionStringIsAcceptedAndCancelChangesNothing)
{
    open();
    // A typed server:path string is taken unchanged as the company and as the first list entry.
    combo()->setEditText(u"servidor:/var/lib/nubo/Acme.nb3"_s);
    click(u"BtAceptar"_s);
    EXPECT_EQ(m_state.CompanyFile(), u"servidor:/var/lib/nubo/Acme.nb3"_s);
    EXPECT_EQ(m_state.DatabaseName(), u"servidor:/var/lib/nubo/Acme.nb3"_s);
    EXPECT_EQ(LoadCompanyList(LocalListPath()).value(0), u"servidor:/var/lib/nubo/Acme.nb3"_s);

    // Removing the list file lets the check after Cancel prove that nothing was written.
    m_state.CompanyFile() = u"/antes.nb3"_s;
    QFile::remove(LocalListPath());
    open();
    m_prompter.answerOpenFile(m_work.file(u"x.nb3"_s));
    click(u"SpeedButton1"_s);
    // A file picked and then cancelled leaves the state and the list file untouched.
    click(u"BtCancelar"_s);
    EXPECT_EQ(m_form->result(), QDialog::Rejected);
    EXPECT_EQ(m_state.CompanyFile(), u"/antes.nb3"_s);
    EXPECT_FALSE(QFile::exists(LocalListPath()));
}

TEST_F(ConectWindow, TheConversionPageConvertsAnOldCompanyAndOpensIt)
{
    const QString old = m_work.file(u"dagostino.nub"_s);
    // Builds an older-format company from SQL; the converted copy is expected in DataDir with the
    // same base name and the .nb3 extension.
    testsupport::buildDatabase(old, {testsupport::testDataFile(u"nubo2_company.sql"_s)});
    const QString converted = QDir(m_state.DataDir).filePath(u"dagostino.nb3"_s);

    open();
    auto *pages = child<QTabWidget>(u"PageControl1"_s);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(1), u"Importar de NUBO2"_s);
    pages->setCurrentIndex(1);
    EXPECT_TRUE(child<QLabel>(u"LImportar"_s)->text().startsWith(u"Para que las empresas creadas"_s));
    // On the import page Aceptar is disabled; conversion runs from BtImportar.
    EXPECT_FALSE(child<QAbstractButton>(u"BtAceptar"_s)->isEnabled());

    // "No" stops before anything is made.
    m_prompter.answerOpenFile(old).answerNo();
    click(u"BtImportar"_s);
    EXPECT_FALSE(QFile::exists(converted));

    // answerOpenFile returns the prompter, so the file and the confirmation reply are chained in
    // the order the dialog asks for them.
    m_prompter.answerOpenFile(old).answerYes();
    click(u"BtImportar"_s);
    // Both attempts ask the same confirmation, naming the picked file.
    EXPECT_EQ(m_prompter.questions(),
              (QStringList{u"Desea importar la base seleccionada "_s + old,
                           u"Desea importar la base seleccionada "_s + old}));
    // The summary lists the voucher whose one net for two rates could not be split.
    ASSERT_EQ(m_prompter.notices().size(), 1);
    EXPECT_TRUE(m_prompter.notices()[0].startsWith(u"Proceso terminado\n\n"_s));
    EXPECT_TRUE(m_prompter.notices()[0].endsWith(u"Ejercicio 2023 (D'Agostino) - asiento Nº 2 del 10/03/2023: "
                                                 "FAC-A 0001-00000123 Proveedor D`Oro"_s));
    // A successful conversion accepts the dialog and makes the converted file the current company,
    // first in the list.
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    EXPECT_EQ(m_state.CompanyFile(), converted);
    EXPECT_EQ(LoadCompanyList(LocalListPath()).value(0), converted);

    // A second time the company exists; a file of this version is no candidate.
    m_prompter.forgetShown();
    open();
    m_prompter.answerOpenFile(old).answerYes();
    click(u"BtImportar"_s);
    m_prompter.answerOpenFile(converted);
    // Converting the old file again and picking the converted file are both refused with a notice,
    // and neither accepts the dialog.
    click(u"BtImportar"_s);
    EXPECT_EQ(m_prompter.notices(),
              (QStringList{u"La base de datos seleccionada no se puede convertir porque ya existe una base NUBO3 "
                           "con el mismo nombre"_s,
                           u"La base de datos seleccionada no se puede convertir porque corresponde a la versión "
                           "actual NUBO3"_s}));
    EXPECT_NE(m_form->result(), QDialog::Accepted);
}

class CopyWindow : public CompanyWindows
{
protected:
    void open()
    {
        m_form = std::make_unique<TImport1Form>(m_state, m_prompter);
        show(m_form.get());
    }
    // Ticks a part, then calls Timer1Timer at once, so the checks that follow see the panels as
    // the form sets them after a tick.
    void check(const QString &name)
    {
        child<QCheckBox>(name)->setChecked(true);
        m_form->Timer1Timer();
    }
    QStringList rows(const QString &file, const QString &sql)
    {
        // Opens a connection of its own to the file and returns each row as a string; it is used
        // both before the form runs and after it is destroyed.
        db::Transaction tr = db::OpenCompanyConnection({file});
        return testsupport::rows(tr.query(sql));
    }
    // The list file kept for each side, Locallist1.ini or Locallist2.ini, under nubo3 in the work
    // folder; the tests keep them apart from LocalListPath().
    QString listFile(int side) { return QDir(m_work.path()).filePath(u"nubo3/Locallist%1.ini"_s.arg(side)); }
    // The button shows the open dialog; there the company is picked with "..." and accepted.
    // The dialog's list as it was shown is kept in listShown.
    void choose(const QString &button, const QString &company)
    {
        // whenModal runs the callback once a TDlgConectForm is modal, which happens inside
        // click(button) below; the file answer is queued there, just before SpeedButton1 asks for
        // it.
        testsupport::whenModal<TDlgConectForm>([this, company](TDlgConectForm &dialog) {
            auto *list = dialog.findChild<QComboBox *>(u"cmLocal"_s);
            m_listShown.clear();
            for (int i = 0; i < list->count(); ++i)
                m_listShown << list->itemText(i);
            m_prompter.answerOpenFile(company);
            QTest::mouseClick(dialog.findChild<QAbstractButton *>(u"SpeedButton1"_s), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QAbstractButton *>(u"BtAceptar"_s), Qt::LeftButton);
        });
        click(button);
        // The offscreen platform does not give the window back its focus when the dialog closes.
        QApplication::setActiveWindow(m_window);
    }
    // The rows of a year list's drop-down, its shown columns joined by "|".
    QStringList yearTable(const QString &name)
    {
        auto *box = child<YearListBox>(name);
        QTreeView *table = box->table();
        QStringList lines;
        // Walks the model behind the drop-down and skips hidden columns, so each line holds only
        // what the user sees.
        for (int r = 0; r < box->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < box->model()->columnCount(); ++c)
                if (!table->isColumnHidden(c))
                    cells << box->model()->index(r, c).data().toString();
            lines << cells.join(u'|');
        }
        return lines;
    }

    std::unique_ptr<TImport1Form> m_form;
    QStringList m_listShown;
};

TEST_F(CopyWindow, CopiesTheChartAndTheEntriesIntoANewYear)
{
    // The origin is the demo template with its years; the destination is the other template, which
    // the test expects to have no year.
    const QString origin = testsupport::copyTemplate(m_state.DataDir, u"demo0.fdb"_s, u"origen.nb3"_s);
    const QString destination = testsupport::copyTemplate(m_state.DataDir, u"nubo0.fdb"_s, u"destino.nb3"_s);
    open();
    EXPECT_EQ(m_form->windowTitle(), u"Copiar partes de una empresa a otra"_s);
    EXPECT_FALSE(shown(u"GrPartes"_s));
    EXPECT_FALSE(child<QAbstractButton>(u"BtnImport"_s)->isEnabled());

    choose(u"BtnOpen1"_s, origin);
    EXPECT_EQ(child<QLabel>(u"LBase1"_s)->text(), origin);
    EXPECT_TRUE(shown(u"GrPartes"_s));
    auto *originYear = child<QComboBox>(u"cmEj1"_s);
    // The first origin year is preselected; the second is then picked by its displayed text.
    EXPECT_EQ(originYear->currentText(), u"[1]  EJERCICIO 2025"_s);
    originYear->setCurrentIndex(originYear->findText(u"[2]  EJERCICIO 2026"_s));
    check(u"ChkPlan"_s);
    check(u"ChkGenericos"_s);
    EXPECT_TRUE(shown(u"GrEjOrigen"_s));
    // With origin parts ticked the origin year group shows, while the destination group waits for
    // a destination company.
    EXPECT_FALSE(shown(u"GrEjDestino"_s));

    choose(u"BtnOpen2"_s, destination);
    EXPECT_TRUE(shown(u"GrEjDestino"_s));
    EXPECT_TRUE(child<QCheckBox>(u"chkNewEj"_s)->isChecked()); // the destination has no year
    EXPECT_TRUE(shown(u"EdFech1"_s));
    EXPECT_FALSE(shown(u"cmEj2"_s));
    // The proposed new year takes the dates of the chosen origin year, 2026.
    EXPECT_EQ(child<QDateEdit>(u"EdFech1"_s)->date(), QDate(2026, 1, 1));
    EXPECT_EQ(child<QDateEdit>(u"EdFech2"_s)->date(), QDate(2026, 12, 31));
    type(u"Edit1"_s, u"Copia"_s);

    click(u"BtnImport"_s);
    EXPECT_EQ(m_prompter.notices(), QStringList{u"Proceso terminado"_s});
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    m_form.reset();
    EXPECT_EQ(rows(destination, u"select descrip, fech1 from ejerc"_s), QStringList{u"Copia|01/01/2026"_s});
    // Compares three figures on both files: the account count, the count of entries with clas at
    // most 0 dated from 2026, and the sum of their lines' amounts; rdb$database supplies the
    // single row.
    const QString count = u"select (select count(*) from cuentas), "
                          "(select count(*) from asientos where clas <= 0 and fecha >= '2026-01-01'), "
                          "(select sum(p.imp) from pases p join asientos a on a.id = p.idasi "
                          "where a.clas <= 0 and a.fecha >= '2026-01-01') from rdb$database"_s;
    EXPECT_EQ(rows(destination, count), rows(origin, count));
}

// Before copying into a year that has entries the window says how many and asks; "No" copies
// nothing, "Si" numbers the copies after the year's last entry.
TEST_F(CopyWindow, AsksBeforeCopyingIntoAYearWithEntries)
{
    const QString origin = testsupport::copyTemplate(m_state.DataDir, u"demo0.fdb"_s, u"origen.nb3"_s);
    const QString destination = testsupport::copyTemplate(m_state.DataDir, u"demo0.fdb"_s, u"destino.nb3"_s);
    const QString held = u"select count(*), max(num) from asientos where idej = 2"_s;
    // The count and the highest number of the destination's year-2 entries are read before any
    // copy; for example, with 10 entries up to Nº 10 the question offers Nº 11.
    const QStringList before = rows(destination, held);
    ASSERT_EQ(before.size(), 1);
    const int count = before[0].section(u'|', 0, 0).toInt(), last = before[0].section(u'|', 1, 1).toInt();
    // Only ChkCompras is ticked, so only the origin year's entries with clas 1 are expected to be
    // copied.
    const int purchases = rows(origin, u"select count(*) from asientos where idej = 2 and clas = 1"_s).value(0).toInt();
    ASSERT_GT(purchases, 0);

    open();
    choose(u"BtnOpen1"_s, origin);
    auto *originYear = child<QComboBox>(u"cmEj1"_s);
    originYear->setCurrentIndex(originYear->findText(u"[2]  EJERCICIO 2026"_s));
    check(u"ChkCompras"_s);
    choose(u"BtnOpen2"_s, destination);
    // Unticking chkNewEj, then calling Timer1Timer, shows cmEj2, so an existing destination year
    // can be picked.
    child<QCheckBox>(u"chkNewEj"_s)->setChecked(false);
    m_form->Timer1Timer();
    auto *destinationYear = child<QComboBox>(u"cmEj2"_s);
    destinationYear->setCurrentIndex(destinationYear->findText(u"[2]  EJERCICIO 2026"_s));

    const QString question = u"El ejercicio destino ya tiene %1 asientos. Los asientos copiados se numerarán a "
                             "continuación del último, desde el Nº %2.\n¿Desea copiarlos?"_s.arg(count)
                                 .arg(last + 1);
    m_prompter.answerNo();
    click(u"BtnImport"_s);
    EXPECT_EQ(m_prompter.questions(), QStringList{question});
    EXPECT_TRUE(m_prompter.notices().isEmpty());
    EXPECT_NE(m_form->result(), QDialog::Accepted);
    // No leaves the year's count and highest number as before, with no notice.
    EXPECT_EQ(rows(destination, held), before);

    m_prompter.answerYes();
    click(u"BtnImport"_s);
    EXPECT_EQ(m_prompter.questions(), (QStringList{question, question}));
    EXPECT_EQ(m_prompter.notices(), QStringList{u"Proceso terminado"_s});
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    m_form.reset();
    // Yes adds exactly the purchases, numbered on from the last entry, so the count and the
    // highest number both rise by that amount.
    EXPECT_EQ(rows(destination, held), QStringList{u"%1|%2"_s.arg(count + purchases).arg(last + purchases)});
    // No entry number repeats within year 2 after the copy.
    EXPECT_EQ(rows(destination,
                   u"select count(*) from (select num from asientos where idej = 2 group by num "
                   "having count(*) > 1)"_s),
              QStringList{u"0"_s});
}

// Each side is chosen in the program's open dialog with a list of its own; the program's open
// company, its list and its remembered company stay as they were.
TEST_F(CopyWindow, EachCompanyIsChosenInTheOpenDialogWithItsOwnList)
{
    const QString origin = testsupport::copyTemplate(m_state.DataDir, u"demo0.fdb"_s, u"origen.nb3"_s);
    const QString destination = testsupport::copyTemplate(m_state.DataDir, u"nubo0.fdb"_s, u"destino.nb3"_s);
    const QString earlier = m_work.file(u"anterior.nb3"_s);
    QString error;
    // Three lists are set apart: the program's local list and side 1's list hold different
    // companies, and side 2 has none.
    ASSERT_TRUE(SaveCompanyList(LocalListPath(), {u"/Datos/Abierta.nb3"_s}, &error));
    ASSERT_TRUE(SaveCompanyList(listFile(1), {earlier}, &error));
    m_state.CompanyFile() = u"/Datos/Abierta.nb3"_s;
    m_state.DatabaseName() = u"/Datos/Abierta.nb3"_s;
    open();

    choose(u"BtnOpen1"_s, origin);
    // The first side's dialog shows side 1's own list, not the program's.
    EXPECT_EQ(m_listShown, QStringList{earlier});
    EXPECT_EQ(child<QLabel>(u"LBase1"_s)->text(), origin);
    EXPECT_TRUE(shown(u"GrPartes"_s));
    EXPECT_EQ(child<YearListBox>(u"cmEj1"_s)->currentText(), u"[1]  EJERCICIO 2025"_s);
    // Copying stays disabled until a destination is chosen as well.
    EXPECT_FALSE(child<QAbstractButton>(u"BtnImport"_s)->isEnabled());

    choose(u"BtnOpen2"_s, destination);
    EXPECT_TRUE(m_listShown.isEmpty());
    EXPECT_EQ(child<QLabel>(u"LBase2"_s)->text(), destination);
    EXPECT_TRUE(child<QAbstractButton>(u"BtnImport"_s)->isEnabled());

    // Cancelling the dialog keeps the company chosen before.
    testsupport::whenModal<TDlgConectForm>([](TDlgConectForm &dialog) { dialog.reject(); });
    click(u"BtnOpen1"_s);
    EXPECT_EQ(child<QLabel>(u"LBase1"_s)->text(), origin);
    EXPECT_TRUE(shown(u"GrPartes"_s));

    // Each side's choice is put first in that side's own list, while the program's list, the
    // remote list and the open company stay as set.
    EXPECT_EQ(LoadCompanyList(listFile(1)), (QStringList{origin, earlier}));
    EXPECT_EQ(LoadCompanyList(listFile(2)), QStringList{destination});
    EXPECT_EQ(LoadCompanyList(LocalListPath()), QStringList{u"/Datos/Abierta.nb3"_s});
    EXPECT_FALSE(QFile::exists(RemoteListPath()));
    EXPECT_EQ(m_state.CompanyFile(), u"/Datos/Abierta.nb3"_s);
    EXPECT_EQ(m_state.DatabaseName(), u"/Datos/Abierta.nb3"_s);
}

// Each year list drops down as a table of number, description and dates; closed it shows the
// number and description.
TEST_F(CopyWindow, TheYearListsShowNumberDescriptionAndDates)
{
    const QString origin = testsupport::copyTemplate(m_state.DataDir, u"demo0.fdb"_s, u"origen.nb3"_s);
    const QString destination = testsupport::copyTemplate(m_state.DataDir, u"nubo0.fdb"_s, u"destino.nb3"_s);
    {
        db::Transaction tr = db::OpenCompanyConnection({destination});
        // A year with a long, accented description and a mid-year range checks the columns and the
        // text of the closed box.
        AddFiscalYear(tr, u"Ejercicio Nº 7 (Año 2030)"_s, QDate(2030, 7, 1), QDate(2031, 6, 30));
        tr.commit();
    }
    open();
    choose(u"BtnOpen1"_s, origin);
    choose(u"BtnOpen2"_s, destination);
    check(u"ChkGenericos"_s);
    child<QCheckBox>(u"chkNewEj"_s)->setChecked(false);
    m_form->Timer1Timer();

    for (const QString &name : {u"cmEj1"_s, u"cmEj2"_s}) {
        auto *box = child<YearListBox>(name);
        QStringList header;
        for (int c = 0; c < box->model()->columnCount(); ++c)
            if (!box->table()->isColumnHidden(c))
                header << box->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(header, (QStringList{u"Nº"_s, u"Ejercicio"_s, u"Inicio"_s, u"Fin"_s})) << name.toStdString();
    }
    EXPECT_EQ(yearTable(u"cmEj1"_s),
              (QStringList{u"1|EJERCICIO 2025|01/01/2025|31/12/2025"_s, u"2|EJERCICIO 2026|01/01/2026|31/12/2026"_s}));
    EXPECT_EQ(yearTable(u"cmEj2"_s), QStringList{u"1|Ejercicio Nº 7 (Año 2030)|01/07/2030|30/06/2031"_s});
    EXPECT_EQ(child<YearListBox>(u"cmEj2"_s)->currentText(), u"[1]  Ejercicio Nº 7 (Año 2030)"_s);

    // Choosing the other origin year in the drop-down sets the range to its dates.
    auto *originYears = child<YearListBox>(u"cmEj1"_s);
    // Opening the popup shows the table with its header, wide and tall enough that no column or
    // row needs scrolling.
    originYears->showPopup();
    QTreeView *table = originYears->table();
    ASSERT_TRUE(table->isVisible());
    EXPECT_FALSE(table->header()->isHidden());
    // Every year and every column is in sight, below the header.
    EXPECT_GE(table->viewport()->width(), table->header()->length());
    EXPECT_EQ(table->verticalScrollBar()->maximum(), 0);
    // Down then Return picks the second year and closes the popup; the chosen year's dates then
    // fill DesdeFecha and HastaFecha.
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(originYears->currentText(), u"[2]  EJERCICIO 2026"_s);
    EXPECT_EQ(originYears->selectedYearId(), 2);
    EXPECT_EQ(child<QDateEdit>(u"DesdeFecha"_s)->date(), QDate(2026, 1, 1));
    EXPECT_EQ(child<QDateEdit>(u"HastaFecha"_s)->date(), QDate(2026, 12, 31));
}

// With every panel shown the dialog still fits a small screen, and Tab reads the parts down each
// column and goes on through the years to the buttons.
TEST_F(CopyWindow, EveryPanelFitsTheScreenAndTabFollowsTheLayout)
{
    const QString origin = testsupport::copyTemplate(m_state.DataDir, u"demo0.fdb"_s, u"origen.nb3"_s);
    const QString destination = testsupport::copyTemplate(m_state.DataDir, u"nubo0.fdb"_s, u"destino.nb3"_s);
    open();
    choose(u"BtnOpen1"_s, origin);
    choose(u"BtnOpen2"_s, destination);
    check(u"ChkGenericos"_s);
    ASSERT_TRUE(shown(u"GrEjDestino"_s) && shown(u"EdFech2"_s));
    // Handles pending events first, so frameGeometry reflects the panels that were just shown.
    QApplication::processEvents();
    const QRect area = m_form->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(m_form->frameGeometry())) << area.height() << " " << m_form->frameGeometry().height();

    child<QWidget>(u"BtnOpen1"_s)->setFocus();
    QStringList order;
    // Fifteen Tabs starting from BtnOpen1; the expected list holds one name per Tab and ends on
    // BtnImport.
    for (int i = 0; i < 15; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *w = QApplication::focusWidget();
        // A date field takes a Tab per part: count it once.
        while (qobject_cast<QDateEdit *>(w) && !order.isEmpty() && order.last() == w->objectName()) {
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        }
        order << w->objectName();
    }
    EXPECT_EQ(order,
              (QStringList{u"BtnOpen2"_s, u"ChkPlan"_s, u"ChkInformes"_s, u"ChkIndices"_s, u"ChkEmpresa"_s,
                           u"ChkGenericos"_s, u"ChkCompras"_s, u"ChkVentas"_s, u"cmEj1"_s, u"ChkAllDate"_s,
                           u"chkNewEj"_s, u"Edit1"_s, u"EdFech1"_s, u"EdFech2"_s, u"BtnImport"_s}));
}

} // namespace

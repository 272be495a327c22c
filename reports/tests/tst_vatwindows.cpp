/*
 * Checks the VAT book and VAT position report windows: first as dialogs built directly over the
 * journal fixture, then through ReportCommands, and then through the main window's menu commands.
 * The book tests type into the filter and month fields and read back the VatBookQuery, the
 * question about a month outside the year, and the layout of the month's note. The position tests
 * check the activities notice, the credit fields, the printer the report keeps, and which month
 * each window reopens on. Prompter answers are set before each step that asks, and modal dialogs
 * are driven by whenModal callbacks registered before the command that opens them.
 */
#include "base/helpers.h"
#include "base/permissions.h"
#include "reports/reportsettings.h"
#include "reports/tests/journalfixture.h"
#include "reports/tests/reporttesthelpers.h"
#include "reports/ui/reportcommands.h"
#include "reports/ui/tdlgivaform.h"
#include "reports/ui/temiprintercombobox.h"
#include "reports/ui/tfdlginfpos.h"
#include "reports/ui/tfrmpreview.h"
#include "shell/tmenufrm.h"
#include "testsupport/screenfit.h"
#include "testsupport/scriptedprompter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace reporttest;

namespace {

// Adds a prompter and report settings to the journal fixture and hands them to each dialog through
// context().
class VatWindows : public JournalFixture
{
protected:
    ScriptedPrompter m_prompter;
    ReportSettings m_report;
    ReportDialogContext context() { return {m_state, m_report, m_prompter}; }
};

} // namespace

TEST_F(VatWindows, BookDialogFiltersAreOnlyTakenWhileTheirBoxIsOn)
{
    m_report.LoadReportSettings(u"IvaCompras"_s);
    TDlgIvaForm dialog(context(), false);
    // Shown so that isVisible on the group and month panels follows the buttons clicked below.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Informe: Libro IVA Compras"_s);
    EXPECT_EQ(child<QLineEdit>(dialog, u"EdTitulo"_s)->text(), u"Libro IVA Compras"_s);
    EXPECT_TRUE(child<QRadioButton>(dialog, u"rbTodos"_s)->isChecked());
    EXPECT_FALSE(child<QWidget>(dialog, u"pGrupo"_s)->isVisible());
    child<QDateEdit>(dialog, u"EdMes"_s)->setDate(QDate(2024, 3, 1));

    // Choosing rbGrupo shows the filter panel, whose fields stay disabled until their own boxes
    // are ticked.
    click(dialog, u"rbGrupo"_s);
    ASSERT_TRUE(child<QWidget>(dialog, u"pGrupo"_s)->isVisible());
    auto *type = child<QComboBox>(dialog, u"cbTipoCom"_s);
    auto *ref = child<QLineEdit>(dialog, u"EdRef0"_s);
    EXPECT_FALSE(type->isEnabled());
    EXPECT_FALSE(ref->isEnabled());
    click(dialog, u"chTipo"_s);
    click(dialog, u"chref"_s);
    click(dialog, u"chNoRef"_s);
    // The checks below show that chIv started on and is turned off here, while the gross income
    // withholdings box is left on.
    click(dialog, u"chIv"_s);
    TTipCompro types;
    // The combo is set by list index, so code 3 is first mapped to its place in the TTipCompro
    // list.
    type->setCurrentIndex(types.ListIndexOfCode(3));
    QTest::keyClicks(ref, u"100%"_s);
    // Each character goes in as text with no key code, including the apostrophe, which the query
    // must keep as typed.
    for (QChar c : u"D'Angelo"_s)
        QTest::sendKeyEvent(QTest::Click, child<QLineEdit>(dialog, u"EdRef1"_s), Qt::Key_unknown, QString(c), {});
    VatBookQuery q = dialog.query();
    EXPECT_EQ(q.month, MonthIndex(3, 2024));
    EXPECT_EQ(q.filter.type, 3);
    EXPECT_EQ(q.filter.refContains, u"100%"_s);
    EXPECT_EQ(q.filter.refNotContains, u"D'Angelo"_s);
    EXPECT_FALSE(q.filter.vatWithholdings);
    EXPECT_TRUE(q.filter.grossIncomeWithholdings);

    // A box turned off empties its field.
    click(dialog, u"chref"_s);
    EXPECT_TRUE(ref->text().isEmpty());
    EXPECT_TRUE(dialog.query().filter.refContains.isEmpty());
    // "Listar todos" drops every filter and takes both kinds of certificates.
    click(dialog, u"rbTodos"_s);
    q = dialog.query();
    EXPECT_EQ(q.filter.type, 0);
    EXPECT_TRUE(q.filter.refNotContains.isEmpty());
    EXPECT_TRUE(q.filter.vatWithholdings);
    EXPECT_TRUE(child<QCheckBox>(dialog, u"chIv"_s)->isChecked());

    // "Todos los meses" hides the month and takes every month.
    click(dialog, u"chTodos"_s);
    EXPECT_FALSE(child<QWidget>(dialog, u"pMes"_s)->isVisible());
    EXPECT_EQ(dialog.query().month, 0);
}

TEST_F(VatWindows, BookDialogAsksBeforeAMonthOutsideTheYear)
{
    m_report.LoadReportSettings(u"IvaVentas"_s);
    TDlgIvaForm dialog(context(), true);
    dialog.show();
    child<QDateEdit>(dialog, u"EdMes"_s)->setDate(QDate(2020, 1, 1));
    // The No answers the question about a month outside 2024: no output is chosen and the dialog
    // stays open. The following Yes lets the PDF go ahead.
    m_prompter.answerNo();
    click(dialog, u"BtVistaPrevia"_s);
    ASSERT_EQ(m_prompter.questions().size(), 1);
    EXPECT_TRUE(m_prompter.questions()[0].startsWith(
        u"El mes 01/2020 no corresponde al ejercicio 01/01/2024 - 31/12/2024\r\n\r\n\r\n[Si] para aplicar"_s));
    EXPECT_FALSE(dialog.output());
    EXPECT_TRUE(dialog.isVisible());
    m_prompter.answerYes();
    click(dialog, u"BtPDF"_s);
    EXPECT_EQ(dialog.output(), ReportOutput::Pdf);

    // "Aplicar" on a month of the year shows its column totals without asking.
    TDlgIvaForm again(context(), true);
    again.show();
    child<QDateEdit>(again, u"EdMes"_s)->setDate(QDate(2024, 2, 1));
    click(again, u"BtnApply"_s);
    // Two questions so far, one for each out-of-year output click and none for Apply on February
    // 2024.
    EXPECT_EQ(m_prompter.questions().size(), 2);
    // The totals shown below do not squeeze the month's note onto its field.
    QApplication::processEvents();
    auto *month = child<QDateEdit>(again, u"EdMes"_s);
    QLabel *note = nullptr;
    for (QLabel *l : again.findChildren<QLabel *>())
        if (l->text().startsWith(u"Se Incluirán"_s))
            note = l;
    ASSERT_NE(note, nullptr);
    // Both rectangles are mapped into dialog coordinates before comparing, and the note must also
    // be at least as tall as its wrapped text needs.
    const QRect field(month->mapTo(&again, QPoint()), month->size());
    const QRect noteRect(note->mapTo(&again, QPoint()), note->size());
    EXPECT_FALSE(field.intersects(noteRect));
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    testsupport::expectFitsSmallScreen(&again);
}

TEST_F(VatWindows, PositionNeedsActivitiesAndPrintsWithItsOwnPageSettings)
{
    ReportCommands commands(m_state, m_prompter, nullptr);
    // With this one short code the command only posts the notice. With two six-digit codes it
    // opens the dialog, and the count stays at one notice.
    m_state.companyData.Actividades = u"1010 "_s;
    commands.ReportVatPosition();
    EXPECT_EQ(m_prompter.notices(),
              QStringList{u"Debe tener asignadas las actividades economicas antes de solicitar este informe"_s});

    m_state.companyData.Actividades = u"101010 202020 "_s;
    bool shown = false;
    whenModal<TFDlgInfPos>([&](TFDlgInfPos &dialog) {
        shown = true;
        // "Configurar impresion" edits the settings of the report it prints.
        EXPECT_EQ(commands.settings().key, u"PosicionIva"_s);
        EXPECT_EQ(child<QLineEdit>(dialog, u"EdTitulo"_s)->text(), u"Posición IVA"_s);
        EXPECT_FALSE(child<QPushButton>(dialog, u"BtExcel"_s)->isVisible());
        auto *ed1 = child<QLineEdit>(dialog, u"Ed1"_s);
        ed1->clear();
        // Point thousands and a comma decimal read as 123456 cents in art20First.
        QTest::keyClicks(ed1, u"1.234,56"_s);
        EXPECT_EQ(dialog.credits().art20First, Cents(123456));
        child<QDateEdit>(dialog, u"EdMes"_s)->setDate(QDate(2024, 2, 1));
        // Called directly so the subtitle is rebuilt from the chosen month as Periodo : 02/2024.
        dialog.EdMesExit();
        EXPECT_EQ(child<QLineEdit>(dialog, u"EdSubtitulo"_s)->text(), u"Periodo : 02/2024"_s);
        click(dialog, u"BtCancelar"_s);
    });
    commands.ReportVatPosition();
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_prompter.notices().size(), 1);
}

// The printer chosen in the position's dialog is the one its settings print with, and kept.
TEST_F(VatWindows, PositionPrintsOnThePrinterChosenInItsDialog)
{
    ReportCommands commands(m_state, m_prompter, nullptr);
    m_state.companyData.Actividades = u"101010 202020 "_s;
    whenModal<TFDlgInfPos>([&](TFDlgInfPos &dialog) {
        auto *printers = child<TEmiPrinterComboBox>(dialog, u"CbImpresora"_s);
        // Two printers are offered with Oficina current. Choosing index 1 must end up as PrnIndex
        // 1 and PrnName Contaduría, both in the command's settings and in the stored PosicionIva
        // section.
        printers->fill({u"Oficina"_s, u"Contaduría"_s}, {u"Contaduría"_s}, u"Oficina"_s);
        EXPECT_EQ(printers->currentText(), u"Oficina"_s);
        printers->setCurrentIndex(1);
        click(dialog, u"BtPDF"_s);
    });
    m_prompter.answerSaveFile(QString()); // the file name is not given: nothing is written
    // The printer choice is stored even though the empty file name writes no PDF.
    commands.ReportVatPosition();
    EXPECT_EQ(commands.settings().conf.PrnIndex, 1);
    EXPECT_EQ(commands.settings().conf.PrnName, u"Contaduría"_s);
    ReportSettings stored;
    stored.LoadReportSettings(u"PosicionIva"_s);
    EXPECT_EQ(stored.conf.PrnIndex, 1);
    EXPECT_EQ(stored.conf.PrnName, u"Contaduría"_s);
}

namespace {

// The main window on the demo company, logged in at the most restricted level.
class VatReportCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The chart offer and login dialog are replaced by callbacks, so FormShow logs in at level
        // 4 through them. A failed FormShow stops the test.
        m_window = std::make_unique<TMenuFrm>(m_state, m_prompter);
        m_window->setChartOffer([] { return 0; });
        m_window->setLogInDialog([this](TMenuFrm *) {
            m_state.CurrentUserLevel = 4;
            m_state.CurrentUserName = u"Operador1"_s;
            return true;
        });
        m_window->show();
        ASSERT_TRUE(m_window->FormShow());
    }

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    ScriptedPrompter m_prompter;
    std::unique_ptr<TMenuFrm> m_window;
};

} // namespace

TEST_F(VatReportCommands, BooksAndPositionOpenForEveryLevelAndPreview)
{
    // Each book command must be enabled at level 4 and open its own dialog. Previewing January
    // 2026 must then leave a visible preview window, which is closed before the next command.
    for (const auto &[name, caption] : {std::pair{u"LibroIVA1"_s, u"Informe: Libro IVA Compras"_s},
                                        std::pair{u"IVAVentas1"_s, u"Informe: Libro IVA Ventas"_s}}) {
        QAction *command = m_window->command(name);
        ASSERT_TRUE(command->isEnabled()) << name.toStdString();
        bool shown = false;
        whenModal<TDlgIvaForm>([&, caption = caption](TDlgIvaForm &dialog) {
            shown = true;
            EXPECT_EQ(dialog.windowTitle(), caption);
            child<QDateEdit>(dialog, u"EdMes"_s)->setDate(QDate(2026, 1, 1));
            click(dialog, u"BtVistaPrevia"_s);
        });
        command->trigger();
        EXPECT_TRUE(shown) << name.toStdString();
        TfrmPreview *preview = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<TfrmPreview *>(w); p && p->isVisible())
                preview = p;
        ASSERT_NE(preview, nullptr) << name.toStdString();
        preview->close();
    }
    bool shown = false;
    whenModal<TFDlgInfPos>([&](TFDlgInfPos &dialog) {
        shown = true;
        click(dialog, u"BtCancelar"_s);
    });
    // The position opens at level 4 too, and neither it nor the previews before may post a notice
    // or an error.
    m_window->command(u"ReportVat1"_s)->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_prompter.notices().isEmpty()) << m_prompter.notices().join(u'\n').toStdString();
    EXPECT_TRUE(m_prompter.errors().isEmpty()) << m_prompter.errors().join(u'\n').toStdString();
}

// The title opens selected; Tab reaches the month from the texts above it, the month is typed as "mm/aaaa", and the book
// and the position of this company open on it next time.
TEST_F(VatReportCommands, TheMonthIsTypedAfterTheTextsAndRememberedForTheCompany)
{
    // The first run checks the focus order and types the month. The PDF with no file name writes
    // nothing, yet the month is still remembered, as the next two dialogs show.
    whenModal<TDlgIvaForm>([&](TDlgIvaForm &dialog) {
        QApplication::setActiveWindow(&dialog);
        auto *title = child<QLineEdit>(dialog, u"EdTitulo"_s);
        EXPECT_EQ(dialog.focusWidget(), title);
        EXPECT_EQ(title->selectedText(), u"Libro IVA Compras"_s);
        auto *legend = child<QLineEdit>(dialog, u"EdLeyenda"_s);
        legend->setFocus();
        QTest::keyClick(legend, Qt::Key_Tab);
        auto *month = child<QDateEdit>(dialog, u"EdMes"_s);
        ASSERT_EQ(dialog.focusWidget(), month);
        QTest::keyClicks(month, u"11/2025"_s);
        EXPECT_EQ(month->date(), QDate(2025, 11, 1));
        click(dialog, u"BtPDF"_s);
    });
    m_prompter.answerSaveFile(QString()); // no file name: nothing is written
    m_window->command(u"LibroIVA1"_s)->trigger();

    QDate bookMonth, positionMonth;
    // The sales book and the position, opened afterwards, both start on November 2025, and the
    // position shows neither the legend field nor its label.
    whenModal<TDlgIvaForm>([&](TDlgIvaForm &dialog) {
        bookMonth = child<QDateEdit>(dialog, u"EdMes"_s)->date();
        click(dialog, u"BtCancelar"_s);
    });
    m_window->command(u"IVAVentas1"_s)->trigger();
    whenModal<TFDlgInfPos>([&](TFDlgInfPos &dialog) {
        positionMonth = child<QDateEdit>(dialog, u"EdMes"_s)->date();
        EXPECT_FALSE(child<QLineEdit>(dialog, u"EdLeyenda"_s)->isVisible());
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            EXPECT_FALSE(label->text() == u"Leyenda al pie"_s && label->isVisible());
        click(dialog, u"BtCancelar"_s);
    });
    m_window->command(u"ReportVat1"_s)->trigger();
    EXPECT_EQ(bookMonth, QDate(2025, 11, 1));
    EXPECT_EQ(positionMonth, QDate(2025, 11, 1));
}

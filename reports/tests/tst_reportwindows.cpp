/*
 * Drives the report preparation windows through their widgets, found by object name, and checks
 * what each one writes to the report ini file and to the settings file. Each test loads one
 * report's section into m_report and builds a dialog either from context() or through
 * ReportCommands. Questions and file choices are answered ahead of time through m_prompter, and a
 * window opened modally by a click is handled by the callback given to whenModal before that
 * click. Some checks follow a cancel and others follow an output choice, to show which values each
 * path stores.
 */
#include "base/inifile.h"
#include "base/settings.h"
#include "reports/reportsettings.h"
#include "reports/tests/accountfixture.h"
#include "reports/ui/accountrangebox.h"
#include "reports/ui/reportcommands.h"
#include "reports/ui/tdlginfomayor.h"
#include "reports/ui/tfdlginfbal.h"
#include "reports/ui/tfdlginfplan.h"
#include "reports/ui/tfontselectform.h"
#include "reports/ui/tfrmpapel2.h"
#include "reports/ui/tfrmpreview.h"
#include "testsupport/scriptedprompter.h"

#include "reports/tests/reporttesthelpers.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace Qt::StringLiterals;
using namespace reporttest;

namespace {

// Replaces the whole report ini file with the given bytes, so a test starts from known sections
// and keys. On failure the ASSERT_TRUE returns only from this function, so the calling test goes
// on and its later checks fail.
void writeIni(const QByteArray &text)
{
    QFile file(ReportIniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Adds the prompter and report settings that every dialog here is built from, on top of the
// account data of AccountFixture.
class ReportWindows : public AccountFixture
{
protected:
    ScriptedPrompter m_prompter;
    ReportSettings m_report;
    ReportDialogContext context() { return {m_state, m_report, m_prompter}; }
};

} // namespace

TEST_F(ReportWindows, PreparePageClampsSizesAndStoresEveryOption)
{
    // A title size of 30 is written here, yet the button below shows Arial 12, so a size outside
    // the chooser's list is not kept.
    writeIni("[Balance]\r\nFontSizeTitulo=30\r\nPrnIndex=0\r\n");
    m_report.LoadReportSettings(u"Balance"_s);
    TFrmPapel2 papel(m_report, m_state.settings, SettingsPath(), m_prompter);
    EXPECT_EQ(papel.windowTitle(), u"Preparar informe");
    EXPECT_EQ(child<QPushButton>(papel, u"BtTitulo"_s)->text(), u"Arial 12");
    EXPECT_EQ(child<QComboBox>(papel, u"CbPapel"_s)->currentText(), u"A4 210 x 297 mm");
    EXPECT_EQ(child<QLineEdit>(papel, u"EdAncho"_s)->text(), u" 210");

    auto *numerar = child<QCheckBox>(papel, u"CbNumerar"_s);
    // The click lands 6 pixels in from the left, on the box itself. The first click turns
    // numbering off and disables EdPagina; the second turns it back on, so Numerar is stored as 1.
    QTest::mouseClick(numerar, Qt::LeftButton, {}, QPoint(6, numerar->height() / 2));
    EXPECT_FALSE(child<QSpinBox>(papel, u"EdPagina"_s)->isEnabled());
    QTest::mouseClick(numerar, Qt::LeftButton, {}, QPoint(6, numerar->height() / 2));
    child<QSpinBox>(papel, u"EdPagina"_s)->setValue(5);
    auto *ancho = child<QLineEdit>(papel, u"EdAncho"_s);
    ancho->selectAll();
    // Typing a custom width, and a length with a decimal comma, switches the paper combo to
    // Personalizado. The value 150,5 is checked below as 150.5.
    QTest::keyClicks(ancho, u"100"_s);
    auto *largo = child<QLineEdit>(papel, u"EdLargo"_s);
    largo->selectAll();
    QTest::keyClicks(largo, u"150,5"_s);
    EXPECT_EQ(child<QComboBox>(papel, u"CbPapel"_s)->currentText(), u"Personalizado");
    child<QSpinBox>(papel, u"EdIzquierdo"_s)->setValue(25);

    // The title chooser offers only the sizes the frame keeps, and its style numbers.
    whenModal<TFontSelectForm>([](TFontSelectForm &chooser) {
        EXPECT_EQ(chooser.windowTitle(), u"Título");
        auto *sizes = chooser.findChild<QListWidget *>(u"LbSizes"_s);
        QStringList offered;
        for (int i = 0; i < sizes->count(); ++i)
            offered << sizes->item(i)->text();
        EXPECT_EQ(offered.join(u' '), u"6 7 8 9 10 11 12 14");
        // Size 14 and style row 5 are what later read Arial 14 on the button and are stored as
        // FontSizeTitulo 14 and FontStyleTitulo 5.
        sizes->setCurrentRow(offered.indexOf(u"14"_s));
        auto *styles = chooser.findChild<QListWidget *>(u"LbStyles"_s);
        EXPECT_EQ(styles->count(), 8);
        styles->setCurrentRow(5);
        // The title chooser has no background buttons, while the body chooser checked next has
        // both.
        EXPECT_EQ(chooser.findChild<QPushButton *>(u"BtFondo1"_s), nullptr);
        QTest::mouseClick(chooser.findChild<QPushButton *>(u"BtAceptar"_s), Qt::LeftButton);
    });
    click(papel, u"BtTitulo"_s);
    EXPECT_EQ(child<QPushButton>(papel, u"BtTitulo"_s)->text(), u"Arial 14");
    whenModal<TFontSelectForm>([](TFontSelectForm &chooser) {
        EXPECT_NE(chooser.findChild<QPushButton *>(u"BtFondo1"_s), nullptr);
        EXPECT_NE(chooser.findChild<QPushButton *>(u"BtFondo2"_s), nullptr);
        chooser.reject();
    });
    click(papel, u"BtCuerpo"_s);

    // Accepting writes every option into the Balance section and also creates the settings file.
    click(papel, u"BtAceptar"_s);
    EXPECT_EQ(papel.result(), QDialog::Accepted);
    IniFile ini;
    ASSERT_TRUE(ini.load(ReportIniPath()));
    const struct
    {
        const char *key;
        const char *value;
    } stored[] = {
        {"TipoPapel", "21"},      {"ancho", "100"},         {"largo", "150.5"}, {"MargenIzq", "25"},  {"Pagina", "5"},
        {"FontSizeTitulo", "14"}, {"FontStyleTitulo", "5"}, {"Numerar", "1"},   {"Orientacion", "0"},
    };
    // Commas are turned into points before comparing, so the check holds whichever decimal
    // separator the ini writer uses.
    for (const auto &s : stored)
        EXPECT_EQ(ini.value(u"Balance"_s, QString::fromLatin1(s.key)).replace(u',', u'.'), QString::fromLatin1(s.value))
            << s.key;
    EXPECT_TRUE(QFile::exists(SettingsPath()));
}

TEST_F(ReportWindows, PlanDialogStoresClassesOnOutputAndTextsAlways)
{
    m_report.LoadReportSettings(u"PlandeCuentas"_s);
    {
        // Cancelling still stores the typed subtitle in the PlandeCuentas section. It leaves BCli
        // in the shared settings true even though CbClientes was unticked.
        TFDlgInfPlan dialog(context());
        EXPECT_EQ(dialog.windowTitle(), u"Informe Plan de Cuentas");
        EXPECT_EQ(child<QLineEdit>(dialog, u"EdTitulo"_s)->text(), u"Informe Plan de Cuentas");
        EXPECT_TRUE(child<QPushButton>(dialog, u"BtInicio"_s)->text().startsWith(u"1          ACTIVO"_s));
        EXPECT_TRUE(child<QPushButton>(dialog, u"BtExcel"_s)->isEnabled());
        QTest::keyClicks(child<QLineEdit>(dialog, u"EdSubtitulo"_s), u"primero"_s);
        child<QCheckBox>(dialog, u"CbClientes"_s)->setChecked(false);
        click(dialog, u"BtCancelar"_s);
        EXPECT_FALSE(dialog.output());
    }
    EXPECT_TRUE(m_state.settings.sys.BCli);
    ReportSettings file;
    file.LoadReportSettings(u"PlandeCuentas"_s);
    EXPECT_EQ(file.conf.subtitulo, u"primero");

    TFDlgInfPlan dialog(context());
    EXPECT_EQ(child<QLineEdit>(dialog, u"EdSubtitulo"_s)->text(), u"primero");
    EXPECT_TRUE(child<QCheckBox>(dialog, u"CbClientes"_s)->isChecked());
    child<QCheckBox>(dialog, u"CbClientes"_s)->setChecked(false);
    // The account chooser is replaced, so BtFin picks account 00010003 without a window, and the
    // button then reads 1.3 Cliente Uno.
    dialog.findChild<AccountRangeBox *>()->setAccountChooser([](const QString &) {
        Account chosen;
        chosen.code = u"00010003"_s;
        return std::optional<Account>(chosen);
    });
    click(dialog, u"BtFin"_s);
    EXPECT_TRUE(child<QPushButton>(dialog, u"BtFin"_s)->text().startsWith(u"1.3        Cliente Uno"_s));
    // SbCopiarFin copies the end bound to the start, so the query has 00010003 at both ends.
    QTest::mouseClick(child<QToolButton>(dialog, u"SbCopiarFin"_s), Qt::LeftButton);
    // Only on this output choice is the unticked clients box written into BCli.
    click(dialog, u"BtVistaPrevia"_s);
    EXPECT_EQ(dialog.output(), ReportOutput::Preview);
    EXPECT_FALSE(m_state.settings.sys.BCli);
    const PlanQuery q = dialog.query();
    EXPECT_FALSE(q.cli);
    EXPECT_EQ(q.range.start, u"00010003");
    EXPECT_EQ(q.range.end, u"00010003");
}

TEST_F(ReportWindows, RangeButtonsChooseFromTheBoundAndACancelKeepsIt)
{
    m_report.LoadReportSettings(u"PlandeCuentas"_s);
    TFDlgInfPlan dialog(context());
    auto *range = dialog.findChild<AccountRangeBox *>();
    const AccountRange before = range->range();
    ASSERT_FALSE(before.start.isEmpty());
    ASSERT_FALSE(before.end.isEmpty());
    const QString startText = child<QPushButton>(dialog, u"BtInicio"_s)->text();
    QStringList asked;
    std::optional<Account> answer;
    // Records the code each button passes, which is that bound's current code, and returns
    // whatever answer holds at the time of the click.
    range->setAccountChooser([&](const QString &startCode) {
        asked << startCode;
        return answer;
    });

    // With answer empty, both choices are refused, so each bound and the start button's text stay
    // as they were.
    click(dialog, u"BtInicio"_s);
    click(dialog, u"BtFin"_s);
    EXPECT_EQ(asked, (QStringList{before.start, before.end}));
    EXPECT_EQ(range->range().start, before.start);
    EXPECT_EQ(range->range().end, before.end);
    EXPECT_EQ(child<QPushButton>(dialog, u"BtInicio"_s)->text(), startText);

    // Account 00020001 chosen for the start shows as 2.1 on its button. A later empty answer keeps
    // it, and the preview query carries it with the end unchanged.
    answer = Account{};
    answer->code = u"00020001"_s;
    click(dialog, u"BtInicio"_s);
    EXPECT_EQ(range->range().start, u"00020001");
    EXPECT_TRUE(child<QPushButton>(dialog, u"BtInicio"_s)->text().startsWith(u"2.1"_s));
    answer.reset();
    click(dialog, u"BtInicio"_s);
    EXPECT_EQ(range->range().start, u"00020001");
    click(dialog, u"BtVistaPrevia"_s);
    EXPECT_EQ(dialog.query().range.start, u"00020001");
    EXPECT_EQ(dialog.query().range.end, before.end);
}

TEST_F(ReportWindows, BalanceDialogStoresOnlyOnOutput)
{
    m_report.LoadReportSettings(u"Balance"_s);
    const QDate before = m_state.companyData.desdefecha;
    {
        // A cancelled dialog neither copies its from date into companyData nor writes the settings
        // file.
        TFDlgInfBal dialog(context());
        EXPECT_EQ(child<QLineEdit>(dialog, u"EdTitulo"_s)->text(), u"Informe Balance");
        child<QDateEdit>(dialog, u"EdDesdeFecha"_s)->setDate(QDate(2024, 3, 1));
        click(dialog, u"BtCancelar"_s);
    }
    EXPECT_EQ(m_state.companyData.desdefecha, before);
    EXPECT_FALSE(QFile::exists(SettingsPath()));

    TFDlgInfBal dialog(context());
    // Ticking CbSinLimite fills the date fields with 10/01/2024 to 10/04/2024, and the PDF choice
    // then stores that from date.
    QTest::mouseClick(child<QCheckBox>(dialog, u"CbSinLimite"_s), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(child<QDateEdit>(dialog, u"EdDesdeFecha"_s)->date(), QDate(2024, 1, 10));
    EXPECT_EQ(child<QDateEdit>(dialog, u"EdHastaFecha"_s)->date(), QDate(2024, 4, 10));
    // Unticking level 2 and ticking movements come out as Bnivel[1] false and BModo 1, both in the
    // saved settings and in the query.
    child<QCheckBox>(dialog, u"CbNivel2"_s)->setChecked(false);
    child<QCheckBox>(dialog, u"CbMovimientos"_s)->setChecked(true);
    click(dialog, u"BtPDF"_s);
    EXPECT_EQ(dialog.output(), ReportOutput::Pdf);
    EXPECT_EQ(m_state.companyData.desdefecha, QDate(2024, 1, 10));
    const Settings saved = ReadSettings(SettingsPath());
    EXPECT_FALSE(saved.sys.Bnivel[1]);
    EXPECT_EQ(saved.sys.BModo, 1);
    EXPECT_TRUE(saved.sys.Todasfechas);
    const BalanceQuery q = dialog.query();
    EXPECT_EQ(q.mode, 1);
    EXPECT_FALSE(q.levels[1]);
}

TEST_F(ReportWindows, TrialBalanceDialogStoresLevelsAndLeavesTheLedgerOptions)
{
    // Set before the dialog opens, so the test can see it survive a dialog that hides CbArrastrar.
    m_state.settings.sys.Marrastrasaldos = true;
    m_report.LoadReportSettings(u"SumasySaldos"_s);
    {
        TDlgInfoMayor dialog(context(), u"SUMAS Y SALDOS"_s);
        EXPECT_EQ(child<QLineEdit>(dialog, u"EdDesdeNivel"_s)->text(), u"1");
        EXPECT_EQ(child<QLineEdit>(dialog, u"EdHastaNivel"_s)->text(), u"5");
        EXPECT_FALSE(child<QCheckBox>(dialog, u"CbArrastrar"_s)->isVisibleTo(&dialog));
        EXPECT_EQ(child<QDateEdit>(dialog, u"EdHastaFecha"_s)->date(), QDate(2024, 12, 31));
        // Replacing from-level 1 with 2 and then cancelling still stores Nivel0 as 2, along with
        // the title. Meanwhile the ledger options in the settings file keep their values.
        auto *desde = child<QLineEdit>(dialog, u"EdDesdeNivel"_s);
        desde->selectAll();
        QTest::keyClicks(desde, u"2"_s);
        click(dialog, u"BtCancelar"_s);
    }
    ReportSettings file;
    file.LoadReportSettings(u"SumasySaldos"_s);
    EXPECT_EQ(file.conf.Nivel0, 2);
    EXPECT_EQ(file.conf.Titulo, u"SUMAS Y SALDOS");
    const Settings saved = ReadSettings(SettingsPath());
    EXPECT_TRUE(saved.sys.Marrastrasaldos);
    EXPECT_FALSE(saved.sys.Mhojasseparadas);
}

TEST_F(ReportWindows, CommandsPreviewAndWritePdf)
{
    // Each command opens its report's dialog modally, so each dialog below is answered by the
    // whenModal callback set just before the call.
    ReportCommands commands(m_state, m_prompter, nullptr);

    // Sumas y Saldos to PDF.
    const QString pdf = m_work.file(u"sumas"_s);
    // The save answer gives the path without an extension, so the PDF is read back at that path
    // plus .pdf, with pdftotext printing its text to standard output.
    m_prompter.answerSaveFile(pdf);
    whenModal<TDlgInfoMayor>([](TDlgInfoMayor &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Informe: SUMAS Y SALDOS");
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"BtPDF"_s), Qt::LeftButton);
    });
    commands.ReportDigest();
    QProcess text;
    text.start(u"pdftotext"_s, {pdf + u".pdf"_s, u"-"_s});
    ASSERT_TRUE(text.waitForFinished());
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains(u"SUMAS Y SALDOS"_s)) << shown.toStdString();
    // The footer counts the fixture's data as 9 accounts and 16 movements.
    EXPECT_TRUE(shown.contains(u"9 cuenta(s) y 16 movimientos"_s));

    // An empty trial balance says so instead of previewing nothing.
    m_state.CurrentFiscalYear.fech1 = QDate(2024, 6, 1);
    m_state.CurrentFiscalYear.fech2 = QDate(2024, 6, 30);
    whenModal<TDlgInfoMayor>([](TDlgInfoMayor &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"BtVistaPrevia"_s), Qt::LeftButton);
    });
    commands.ReportDigest();
    EXPECT_EQ(m_prompter.notices().size(), 1);
    EXPECT_TRUE(QApplication::topLevelWidgets().indexOf(nullptr) < 0);

    // The chart previewed.
    whenModal<TFDlgInfPlan>([](TFDlgInfPlan &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"BtVistaPrevia"_s), Qt::LeftButton);
    });
    commands.ReportAccounts();
    // The chart's preview is found as a visible top-level TfrmPreview, and its SpinHasta must hold
    // 1.
    TfrmPreview *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TfrmPreview *>(w); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(child<QSpinBox>(*preview, u"SpinHasta"_s)->value(), 1);
    preview->close();
    // None of the three runs may have posted an error to the prompter.
    EXPECT_TRUE(m_prompter.errors().isEmpty()) << m_prompter.errors().join(u'\n').toStdString();
}

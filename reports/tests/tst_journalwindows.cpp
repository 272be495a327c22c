/*
 * Drives the journal, summary, ledger and account-analysis report dialogs and the ReportCommands
 * that open them, over the postings that JournalFixture provides. Each test loads a ReportSettings
 * section or fills state, scripts the dialog through child widgets found by object name, then
 * reads back what it left: the returned query structs, the settings file, PDF text or worksheet
 * cells. Commands open their dialogs modally, so whenModal scripts each dialog before the command
 * call, and the prompter's queued save-file answers decide where output goes. Notices and errors
 * gathered by the prompter are checked at the end of most tests.
 */
#include "base/settings.h"
#include "base/workfolder.h"
#include "entries/fiscalyear.h"
#include "entries/ui/tbrasifrm.h"
#include "reports/reportsettings.h"
#include "reports/tests/journalfixture.h"
#include "reports/tests/sheetreader.h"
#include "reports/ui/reportcommands.h"
#include "reports/ui/runreport.h"
#include "reports/ui/tdlginfomayor.h"
#include "reports/ui/tdlgresctaform.h"
#include "reports/ui/tfdlginfdia.h"
#include "reports/ui/tfrmpreview.h"
#include "testsupport/scriptedprompter.h"

#include "reports/tests/reporttesthelpers.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;
using namespace reporttest;

namespace {

// Runs pdftotext with -layout and "-" so the page text comes back on standard output, waiting up
// to a minute. NFKC normalisation folds compatibility characters that PDF text may use into their
// plain forms, so the output can be compared with ordinary string literals. If the process
// produces nothing, the result is empty and the content checks fail.
QString pdfText(const QString &file)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Returns the first visible TfrmPreview among the top-level widgets, or nullptr. Preview commands
// return nothing, so this is how tests reach the preview window they opened.
TfrmPreview *shownPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TfrmPreview *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Records where each save dialog would open, and cancels it.
class SaveDialogRecorder : public ScriptedPrompter
{
public:
    // The first argument is ignored. The folder argument carries the full proposed path, file name
    // included. Returning an empty name makes the command treat the dialog as cancelled, so
    // nothing is written and no notice is given.
    QString saveFileName(const QString &, const QString &folder, const QString &filter) override
    {
        proposed << folder;
        filters << filter;
        return {};
    }

    // Parallel lists, one entry per save dialog, in call order.
    QStringList proposed, filters;
};

class JournalWindows : public JournalFixture
{
protected:
    ScriptedPrompter m_prompter;
    ReportSettings m_report;
    // Every dialog built from this context shares m_report, so the LoadReportSettings call made
    // before construction decides the title and options the dialog starts with.
    ReportDialogContext context() { return {m_state, m_report, m_prompter}; }
};

} // namespace

TEST_F(JournalWindows, JournalDialogHidesTheSummaryChoicesAndStoresOnCancel)
{
    // Set to true beforehand so the saved value shows that the hidden Refun box does not overwrite
    // the setting.
    m_state.settings.sys.DRefun = true;
    m_report.LoadReportSettings(u"Diario"_s);
    {
        TFDlgInfDia dialog(context(), u"Libro Diario"_s, TFDlgInfDia::Form::Journal);
        dialog.show();
        EXPECT_EQ(child<QLineEdit>(dialog, u"EdTitulo"_s)->text(), u"Libro Diario");
        EXPECT_FALSE(child<QWidget>(dialog, u"pSuperior"_s)->isVisible());
        EXPECT_FALSE(child<QCheckBox>(dialog, u"chRefun"_s)->isVisible());
        EXPECT_FALSE(child<QCheckBox>(dialog, u"chCierre"_s)->isChecked());
        EXPECT_TRUE(child<QCheckBox>(dialog, u"chApertura"_s)->isChecked());
        // The fixture's company period starts on 1 January 2024.
        EXPECT_EQ(child<QDateEdit>(dialog, u"EdDesdeFecha"_s)->date(), QDate(2024, 1, 1));
        // "Sin límite de fechas" puts the span of the postings in and locks the fields.
        click(dialog, u"CbSinLimite"_s);
        EXPECT_FALSE(child<QDateEdit>(dialog, u"EdHastaFecha"_s)->isEnabled());
        // 31 December 2024 is the last posting date, so ticking the box fills in the span of the
        // postings.
        EXPECT_EQ(child<QDateEdit>(dialog, u"EdHastaFecha"_s)->date(), QDate(2024, 12, 31));
        click(dialog, u"CbSinLimite"_s);
        EXPECT_TRUE(child<QDateEdit>(dialog, u"EdHastaFecha"_s)->isEnabled());
        // Changed after unlocking, so the saved company start date below can only come from this
        // edit.
        child<QDateEdit>(dialog, u"EdDesdeFecha"_s)->setDate(QDate(2024, 2, 1));
        click(dialog, u"chSumasIguales"_s);
        click(dialog, u"chApertura"_s);
        const JournalQuery q = dialog.query();
        EXPECT_EQ(q.form, JournalQuery::Form::Journal);
        EXPECT_FALSE(q.opening);
        EXPECT_TRUE(dialog.sumasIguales());
        // The block ends right after this line, so the dialog is gone before the settings and
        // report files are read back.
        click(dialog, u"BtCancelar"_s);
        // A cancelled dialog yields no output choice.
        EXPECT_FALSE(dialog.output());
    }
    const Settings saved = ReadSettings(SettingsPath());
    EXPECT_TRUE(saved.sys.DSumasIguales);
    EXPECT_FALSE(saved.sys.DApertura);
    EXPECT_TRUE(saved.sys.DRefun); // hidden, so left as it was
    EXPECT_EQ(m_state.companyData.desdefecha, QDate(2024, 2, 1));
    ReportSettings file;
    file.LoadReportSettings(u"Diario"_s);
    EXPECT_EQ(file.conf.Titulo, u"Libro Diario");
}

TEST_F(JournalWindows, SummaryDialogOffersItsThreeFormsAndTheFirstNumber)
{
    // Cleared on purpose: in the whole-period form the closing box is forced on and locked, and
    // the last check shows that this forced tick is not stored.
    m_state.settings.sys.DCierre = false;
    m_report.LoadReportSettings(u"ASRESUMEN"_s);
    TFDlgInfDia dialog(context(), u"Diario Resumido"_s, TFDlgInfDia::Form::Summarised);
    dialog.show();
    auto *choice = child<QComboBox>(dialog, u"cmAsientos"_s);
    auto *refun = child<QCheckBox>(dialog, u"chRefun"_s);
    auto *cierre = child<QCheckBox>(dialog, u"chCierre"_s);
    ASSERT_EQ(choice->count(), 3);
    EXPECT_EQ(choice->currentIndex(), 0);
    EXPECT_EQ(child<QSpinBox>(dialog, u"EdPrimero"_s)->value(), 1);
    EXPECT_TRUE(cierre->isChecked());
    EXPECT_FALSE(cierre->isEnabled());
    EXPECT_EQ(dialog.query().form, JournalQuery::Form::WholePeriod);
    // Index 2 is the monthly purchases-and-sales form, and only it enables the Refun and closing
    // boxes.
    choice->setCurrentIndex(2);
    EXPECT_TRUE(refun->isEnabled() && cierre->isEnabled());
    // Unticks the box that was forced on, so the query carries closing false while resultClosing
    // stays true.
    click(dialog, u"chCierre"_s);
    child<QSpinBox>(dialog, u"EdPrimero"_s)->setValue(40);
    const JournalQuery q = dialog.query();
    EXPECT_EQ(q.form, JournalQuery::Form::ByMonthPurchasesSales);
    EXPECT_EQ(q.first, 40);
    EXPECT_FALSE(q.closing);
    EXPECT_TRUE(q.resultClosing);
    click(dialog, u"BtVistaPrevia"_s);
    EXPECT_EQ(dialog.output(), ReportOutput::Preview);
    EXPECT_FALSE(ReadSettings(SettingsPath()).sys.DCierre);
}

TEST_F(JournalWindows, LedgerDialogShowsItsOptionsAndStoresThemOnCancel)
{
    m_report.LoadReportSettings(u"Mayor"_s);
    {
        TDlgInfoMayor dialog(context(), u"LIBRO MAYOR"_s, TDlgInfoMayor::Form::Ledger);
        dialog.show();
        // The levels group belongs to another form of this dialog and is hidden for the plain
        // ledger.
        EXPECT_FALSE(child<QGroupBox>(dialog, u"GbNiveles"_s)->isVisible());
        for (const QString &name : {u"CbHojas"_s, u"CbArrastrar"_s, u"CbTotMes"_s})
            EXPECT_TRUE(child<QCheckBox>(dialog, name)->isVisible()) << name.toStdString();
        // These two start unticked, so the clicks turn them on. CbArrastrar is left alone and is
        // stored as off.
        click(dialog, u"CbHojas"_s);
        click(dialog, u"CbTotMes"_s);
        // The end date is written back into the company data, as the check after the block shows.
        child<QDateEdit>(dialog, u"EdHastaFecha"_s)->setDate(QDate(2024, 6, 30));
        const LedgerQuery q = dialog.ledgerQuery();
        EXPECT_TRUE(q.monthlyTotals);
        EXPECT_EQ(q.period.end, QDate(2024, 6, 30));
        EXPECT_TRUE(dialog.ledgerOptions().separatePages);
        EXPECT_FALSE(dialog.ledgerOptions().carryBalances);
        click(dialog, u"BtCancelar"_s);
    }
    const Settings saved = ReadSettings(SettingsPath());
    EXPECT_TRUE(saved.sys.Mhojasseparadas);
    EXPECT_TRUE(saved.sys.MTotMes);
    EXPECT_FALSE(saved.sys.Marrastrasaldos);
    EXPECT_EQ(m_state.companyData.hastafecha, QDate(2024, 6, 30));
    ReportSettings file;
    file.LoadReportSettings(u"Mayor"_s);
    EXPECT_EQ(file.conf.Titulo, u"LIBRO MAYOR");
}

TEST_F(JournalWindows, AnalysisDialogKeepsItsAccountAndAsksForTheMonth)
{
    m_report.LoadReportSettings(u"AnalisisDeCuenta"_s);
    // The account is stored in dotted form. The dialog shows it with its name and keeps the
    // internal code "00040001" style in its query.
    m_report.conf.CodResCta = u"1.1"_s;
    m_report.SaveReportSettings(u"AnalisisDeCuenta"_s);
    {
        TDlgResCtaForm dialog(context(), u"ANALISIS DE CUENTA - INFORME MENSUAL"_s);
        dialog.show();
        auto *account = child<QPushButton>(dialog, u"BtCuenta"_s);
        EXPECT_EQ(account->text(), u"1.1        Caja"_s);
        EXPECT_EQ(child<QLineEdit>(dialog, u"EdSubtitulo"_s)->text(), u"Cuenta: 1.1        Caja"_s);
        EXPECT_TRUE(child<QRadioButton>(dialog, u"rbMes"_s)->isChecked());
        EXPECT_FALSE(child<QLineEdit>(dialog, u"EdMes"_s)->isVisible());

        // A cancelled search keeps the account; a chosen one replaces it.
        std::optional<QString> answer;
        // The picker replaces the search window. An empty optional acts as a cancelled search.
        dialog.setAccountPicker([&answer] { return answer; });
        click(dialog, u"BtCuenta"_s);
        EXPECT_EQ(account->text(), u"1.1        Caja"_s);
        // Internal code for account 4.1, Ventas. It is saved back in dotted form as 4.1.
        answer = u"00040001"_s;
        click(dialog, u"BtCuenta"_s);
        EXPECT_EQ(child<QLineEdit>(dialog, u"EdSubtitulo"_s)->text(), u"Cuenta: 4.1        Ventas"_s);

        // Daily breakdown needs a month. Each of the three output buttons refuses with the same
        // notice and leaves the dialog open, which gives three identical notices.
        click(dialog, u"rbDia"_s);
        EXPECT_TRUE(child<QLineEdit>(dialog, u"EdMes"_s)->isVisible());
        for (const QString &button : {u"BtVistaPrevia"_s, u"BtImprimir"_s, u"BtPDF"_s})
            click(dialog, button);
        EXPECT_EQ(m_prompter.notices(), QStringList(3, u"Debe introducir el mes a informar."_s));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.output());
        // Typed as month then year, "112024" gives the first day of November 2024.
        QTest::keyClicks(child<QLineEdit>(dialog, u"EdMes"_s), u"112024"_s);
        const AnalysisQuery q = dialog.query();
        EXPECT_TRUE(q.byDay);
        EXPECT_EQ(q.month, QDate(2024, 11, 1));
        EXPECT_EQ(q.code, u"00040001"_s);
        click(dialog, u"BtCancelar"_s);
    }
    ReportSettings file;
    file.LoadReportSettings(u"AnalisisDeCuenta"_s);
    EXPECT_EQ(file.conf.CodResCta, u"4.1"_s);
    EXPECT_EQ(file.conf.subtitulo, u"Cuenta: 4.1        Ventas"_s);
}

TEST_F(JournalWindows, CommandsWritePdfAndPreview)
{
    ReportCommands commands(m_state, m_prompter, nullptr);
    // With totals lines on, the journal prints one "Sumas iguales" line for each of the eight
    // entries counted in the closing line.
    m_state.settings.sys.DSumasIguales = true;

    const QString journal = m_work.file(u"diario.pdf"_s);
    // Queues the path returned by the next save-file prompt, here the one opened by the PDF
    // button.
    m_prompter.answerSaveFile(journal);
    whenModal<TFDlgInfDia>([](TFDlgInfDia &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Informe: Libro Diario");
        click(dialog, u"BtPDF"_s);
    });
    commands.ReportJournal();
    const QString text = pdfText(journal);
    EXPECT_EQ(text.count(u"Sumas iguales"_s), 8);
    EXPECT_TRUE(text.contains(u"8 asiento(s) y 22 movimientos"_s));

    const QString summary = m_work.file(u"resumen.pdf"_s);
    m_prompter.answerSaveFile(summary);
    whenModal<TFDlgInfDia>([](TFDlgInfDia &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Informe: DIARIO RESUMIDO");
        // Index 1 is the monthly summary, which titles each entry with its month.
        child<QComboBox>(dialog, u"cmAsientos"_s)->setCurrentIndex(1);
        click(dialog, u"BtPDF"_s);
    });
    commands.ReportSummary();
    EXPECT_TRUE(pdfText(summary).contains(u"Asiento resumido del mes 02/2024"_s));

    whenModal<TDlgInfoMayor>([](TDlgInfoMayor &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Informe: LIBRO MAYOR");
        EXPECT_EQ(child<QLineEdit>(dialog, u"EdTitulo"_s)->text(), u"LIBRO MAYOR");
        click(dialog, u"BtVistaPrevia"_s);
    });
    commands.ReportLedger();
    TfrmPreview *preview = shownPreview();
    ASSERT_NE(preview, nullptr);
    // At least one page means the ledger rendered something.
    EXPECT_GE(child<QSpinBox>(*preview, u"SpinHasta"_s)->value(), 1);
    preview->close();

    // An account without movements says so; one with movements previews.
    for (const QString &code : {u"00050001"_s, u"00010001"_s}) {
        // Captures the code by value because the callback runs later, inside ReportAnalysis.
        whenModal<TDlgResCtaForm>([code](TDlgResCtaForm &dialog) {
            EXPECT_EQ(dialog.windowTitle(), u"Informe: ANALISIS DE CUENTA");
            dialog.setAccountPicker([code] { return std::optional<QString>(code); });
            click(dialog, u"BtCuenta"_s);
            click(dialog, u"BtVistaPrevia"_s);
        });
        commands.ReportAnalysis();
    }
    // Only the first account, which has no movements, produces a notice. The second one opens a
    // preview.
    EXPECT_EQ(m_prompter.notices(), QStringList{u"No hay datos para esta configuración"_s});
    preview = shownPreview();
    ASSERT_NE(preview, nullptr);
    preview->close();
    EXPECT_TRUE(m_prompter.errors().isEmpty()) << m_prompter.errors().join(u'\n').toStdString();
}

TEST_F(JournalWindows, PdfDialogProposesTheReportsFileInTheDataFolder)
{
    SaveDialogRecorder prompter;
    ReportCommands commands(m_state, prompter, nullptr);
    // Pairs each report command with the file name its save dialog should propose.
    const struct
    {
        void (ReportCommands::*command)();
        const char16_t *file;
    } cases[] = {
        {&ReportCommands::ReportAccounts, u"Cuentas.pdf"},        {&ReportCommands::ReportBalance, u"Balance.pdf"},
        {&ReportCommands::ReportDigest, u"Sumas y Saldos.pdf"},   {&ReportCommands::ReportJournal, u"Diario.pdf"},
        {&ReportCommands::ReportSummary, u"Diario Resumido.pdf"}, {&ReportCommands::ReportLedger, u"Mayor.pdf"},
        {&ReportCommands::ReportAnalysis, u"Informe.pdf"},
    };
    QStringList expected;
    for (const auto &c : cases) {
        // Matches whichever dialog the command opens. Every report dialog here has a BtPDF button.
        whenModal<QDialog>([](QDialog &dialog) { click(dialog, u"BtPDF"_s); });
        (commands.*c.command)();
        expected << QDir(DataDir()).filePath(QString::fromUtf16(c.file));
    }
    // Every proposal is the report's default name inside the data folder, not the work folder.
    EXPECT_EQ(prompter.proposed, expected);
    EXPECT_EQ(prompter.filters, QStringList(expected.size(), u"Documento PDF (*.pdf)"_s));
    EXPECT_TRUE(prompter.errors().isEmpty()) << prompter.errors().join(u'\n').toStdString();
}

TEST_F(JournalWindows, CommandsWriteWorksheets)
{
    ReportCommands commands(m_state, m_prompter, nullptr);
    // Typed without an extension, the file takes the current form.
    const QString journal = m_work.file(u"diario"_s);
    m_prompter.answerSaveFile(journal);
    whenModal<TFDlgInfDia>([](TFDlgInfDia &dialog) { click(dialog, u"BtExcel"_s); });
    commands.ReportJournal();
    const SheetCells journalCells = ReadXlsx(journal + u".xlsx"_s);
    EXPECT_EQ(TextAt(journalCells, 1, 1), u"Informe: LIBRO DIARIO");
    // Column 4 holds the totals label, once per entry as in the PDF.
    EXPECT_EQ(RowsWith(journalCells, 4, u"Sumas iguales. . . ."_s).size(), 8u);

    // An explicit .xls name keeps the older format, which is why ReadXls reads it back.
    const QString ledger = m_work.file(u"mayor.xls"_s);
    m_prompter.answerSaveFile(ledger);
    whenModal<TDlgInfoMayor>([](TDlgInfoMayor &dialog) { click(dialog, u"BtExcel"_s); });
    commands.ReportLedger();
    EXPECT_EQ(TextAt(ReadXls(ledger), 1, 1), u"Informe: LIBRO MAYOR");

    const QString analysis = m_work.file(u"analisis.xls"_s);
    m_prompter.answerSaveFile(analysis);
    whenModal<TDlgResCtaForm>([](TDlgResCtaForm &dialog) {
        dialog.setAccountPicker([] { return std::optional<QString>(u"00010001"_s); });
        click(dialog, u"BtCuenta"_s);
        click(dialog, u"BtExcel"_s);
    });
    commands.ReportAnalysis();
    // Row 1 holds the report title, row 2 the account and fiscal-year heading.
    const QString heading = TextAt(ReadXls(analysis), 2, 1);
    EXPECT_TRUE(heading.startsWith(u"Cuenta: 1.1"_s) && heading.contains(u"Caja   |   Ejercicio: "_s))
        << heading.toStdString();

    // A cancelled dialog writes nothing and says nothing.
    m_prompter.answerSaveFile({});
    whenModal<TFDlgInfDia>([](TFDlgInfDia &dialog) { click(dialog, u"BtExcel"_s); });
    commands.ReportJournal();
    // Three notices, one per saved file. The cancelled journal adds none.
    EXPECT_EQ(m_prompter.notices(),
              (QStringList{u"Se guardó el informe: "_s + journal + u".xlsx"_s, u"Se guardó el informe: "_s + ledger,
                           u"Se guardó el informe: "_s + analysis}));
    EXPECT_TRUE(m_prompter.errors().isEmpty()) << m_prompter.errors().join(u'\n').toStdString();
    // Zero pending answers shows that the empty answer was taken, so the save dialog was really
    // shown.
    EXPECT_EQ(m_prompter.pendingAnswers(), 0);
}

TEST_F(JournalWindows, WorksheetDialogOffersBothFormsUnderTheReportsName)
{
    SaveDialogRecorder prompter;
    ReportCommands commands(m_state, prompter, nullptr);
    const struct
    {
        void (ReportCommands::*command)();
        const char16_t *file;
    } cases[] = {
        {&ReportCommands::ReportAccounts, u"Cuentas.xlsx"},        {&ReportCommands::ReportBalance, u"Balance.xlsx"},
        {&ReportCommands::ReportDigest, u"Sumas y Saldos.xlsx"},   {&ReportCommands::ReportJournal, u"Diario.xlsx"},
        {&ReportCommands::ReportSummary, u"Diario Resumido.xlsx"}, {&ReportCommands::ReportLedger, u"Mayor.xlsx"},
        {&ReportCommands::ReportAnalysis, u"Informe.xlsx"},
    };
    QStringList expected;
    for (const auto &c : cases) {
        whenModal<QDialog>([](QDialog &dialog) { click(dialog, u"BtExcel"_s); });
        (commands.*c.command)();
        expected << QDir(DataDir()).filePath(QString::fromUtf16(c.file));
    }
    EXPECT_EQ(prompter.proposed, expected);
    // The newer format comes first, which is why the proposed name ends in .xlsx.
    EXPECT_EQ(prompter.filters,
              QStringList(expected.size(), u"Documento Excel (*.xlsx);;Documento Excel 97-2003 (*.xls)"_s));
    // The recorder cancels each save dialog, so no command reports a saved file.
    EXPECT_TRUE(prompter.notices().isEmpty());
    EXPECT_TRUE(prompter.errors().isEmpty()) << prompter.errors().join(u'\n').toStdString();
}

TEST_F(JournalWindows, LinesAreSavedAsAWorksheetOfTheChosenFile)
{
    SaveDialogRecorder recorder;
    // A cancelled save returns false and stays silent. The proposal is the given name plus .xlsx
    // in the data folder.
    EXPECT_FALSE(SaveLinesAsSpreadsheet({u"a|b"_s}, u"IvaCompras"_s, recorder));
    EXPECT_EQ(recorder.proposed, QStringList{QDir(DataDir()).filePath(u"IvaCompras.xlsx"_s)});
    EXPECT_TRUE(recorder.notices().isEmpty());

    const QString file = m_work.file(u"compras.xls"_s);
    m_prompter.answerSaveFile(file);
    // Each line is split on '|' into cells. The first line becomes row 1, so the second line's
    // "Ñandú" lands in row 2, column 2.
    EXPECT_TRUE(SaveLinesAsSpreadsheet({u"Fecha|Razón Social"_s, u"01/02/2024|Ñandú"_s}, u"IvaCompras"_s, m_prompter));
    EXPECT_EQ(m_prompter.notices(), QStringList{u"El informe se guardó en el archivo "_s + file});
    EXPECT_EQ(TextAt(ReadXls(file), 2, 2), u"Ñandú");
}

TEST_F(JournalWindows, EntryBrowserPrintsTheCurrentEntry)
{
    // The browser reads through a live connection, so the configuration is pointed at the
    // fixture's database before connecting.
    m_state.settings.config.DatabaseName = m_state.company.params().database;
    m_state.connectCompany();
    m_state.settings.sys.cbMesIdx = 0;         // every month
    TBrAsiFrm browser(m_state, m_prompter, 2); // the purchases
    browser.show();
    browser.FormShow();
    // The third purchases entry. Another entry numbered 3 exists among the sales, which the checks
    // below tell apart.
    ASSERT_TRUE(browser.selectEntry(m_entry[3]));
    const QString pdf = m_work.file(u"asiento.pdf"_s);
    m_prompter.answerSaveFile(pdf);
    whenModal<TFDlgInfDia>([](TFDlgInfDia &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Informe: Libro Diario");
        // A single-entry report has no period or opening choices, so both are hidden.
        EXPECT_FALSE(child<QGroupBox>(dialog, u"GbPeriodo"_s)->isVisible());
        EXPECT_FALSE(child<QCheckBox>(dialog, u"chApertura"_s)->isVisible());
        click(dialog, u"BtPDF"_s);
    });
    click(browser, u"BtInforme"_s);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"Compra a Proveedor Uno"_s));
    EXPECT_FALSE(text.contains(u"Venta a Cliente Uno"_s)); // the other entry numbered 3
    // The totals line shows that only the selected entry, with its two postings, was printed.
    EXPECT_TRUE(text.contains(u"1 asiento(s) y 2 movimientos"_s));
}

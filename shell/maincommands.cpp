/*
 * Carries out the main window's menu commands by handing each one to the report object, the
 * browser host or a dialog, then reloading what that work may have changed. Report commands go to
 * the owned ReportCommands object, and browser commands go to the WindowHost with a kind number.
 * Most settings and data windows are built by runModal on the shared state, prompter and main
 * window. After imports, deletions and moves the host reopens its browsers; after company-level
 * changes the CompanySession refreshes. Dialogs run through exec, so each handler's follow-up step
 * runs only after its dialog has closed.
 */
#include "shell/maincommands.h"

#include "accounts/ui/toperfrm.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/storerunner.h"
#include "base/users.h"
#include "company/companybackup.h"
#include "company/companycheck.h"
#include "company/corrective.h"
#include "company/ui/tdlgconectform.h"
#include "company/ui/tedemprefrm.h"
#include "company/ui/timport1form.h"
#include "company/ui/tnewbookfrm.h"
#include "entries/ui/tdlgcierreform.h"
#include "entries/ui/tdlgmovefrm.h"
#include "entries/ui/tfdlgborrar.h"
#include "entries/ui/ttipasiform.h"
#include "interchange/importlots.h"
#include "interchange/ui/tdlgimportxtform.h"
#include "interchange/ui/tfdlginfmin.h"
#include "interchange/ui/timportcitiform.h"
#include "interchange/ui/timportpackform.h"
#include "reports/ui/reportcommands.h"
#include "shell/companysession.h"
#include "shell/tedpassform.h"
#include "shell/tedusersfrm.h"
#include "shell/toptionsform.h"
#include "shell/windowhost.h"
#include "vat/ui/tdlgivafrm.h"
#include "vat/ui/tedconceptsform.h"
#include "vat/ui/tfaltaform.h"
#include "vat/ui/ttipcomproform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The manual's address, opened in the desktop's default handler by HelpContent1Click.
const QString ManualAddress = QStringLiteral("https://nubo3.com.ar/manual");

} // namespace

// m_reports is created and owned here, so every report command shares one ReportCommands for the
// life of this object. The other references are borrowed and must outlive it.
MainCommands::MainCommands(AppState &state, Prompter &prompter, QWidget *window, CompanySession &session,
                           WindowHost &host)
    : m_state(state), m_prompter(prompter), m_window(window), m_session(session), m_host(host),
      m_reports(std::make_unique<ReportCommands>(state, prompter, window))
{
}

// Defaulted here, where ReportCommands is a complete type, so the unique_ptr can delete it.
MainCommands::~MainCommands() = default;

// The extra arguments go between the prompter and the parent, so each Window constructor must take
// (AppState&, Prompter&, extras..., QWidget*). For example, runModal<TOperFrm>(u'C') builds
// TOperFrm(m_state, m_prompter, u'C', m_window).
template<class Window, class... Args> void MainCommands::runModal(Args &&...args)
{
    Window window(m_state, m_prompter, std::forward<Args>(args)..., m_window);
    window.exec();
}

void MainCommands::ReportAccounts1Click()
{
    m_reports->ReportAccounts();
}

void MainCommands::ReportBalance1Click()
{
    m_reports->ReportBalance();
}

void MainCommands::ReportDigest1Click()
{
    m_reports->ReportDigest();
}

void MainCommands::InfoDiario1Click()
{
    m_reports->ReportJournal();
}

void MainCommands::ReportGlobal1Click()
{
    m_reports->ReportSummary();
}

void MainCommands::ReportLedger1Click()
{
    m_reports->ReportLedger();
}

void MainCommands::AnlisisdeCuenta1Click()
{
    m_reports->ReportAnalysis();
}

// The flag is the only difference from IVAVentas1Click, which passes true.
void MainCommands::LibroIVA1Click()
{
    m_reports->ReportVatBook(false);
}

void MainCommands::IVAVentas1Click()
{
    m_reports->ReportVatBook(true);
}

void MainCommands::ReportVat1Click()
{
    m_reports->ReportVatPosition();
}

// The four query handlers differ only in the group name passed to QueryReports.
void MainCommands::Compras2Click()
{
    m_reports->QueryReports(QStringLiteral("Compras"));
}

void MainCommands::Providers2Click()
{
    m_reports->QueryReports(QStringLiteral("Proveedores"));
}

void MainCommands::ReportSales1Click()
{
    m_reports->QueryReports(QStringLiteral("Ventas"));
}

void MainCommands::Customers2Click()
{
    m_reports->QueryReports(QStringLiteral("Clientes"));
}

// The account browser is opened with -1 here, 1 for Providers1Click and 2 for Customers1Click. The
// entry browser handlers below pass the same three numbers.
void MainCommands::AccAccounts1Click()
{
    m_host.openAccountBrowser(-1);
}

void MainCommands::Providers1Click()
{
    m_host.openAccountBrowser(1);
}

void MainCommands::Customers1Click()
{
    m_host.openAccountBrowser(2);
}

void MainCommands::AccEntry1Click()
{
    m_host.openEntryBrowser(-1);
}

void MainCommands::Purchases1Click()
{
    m_host.openEntryBrowser(1);
}

void MainCommands::Sales1Click()
{
    m_host.openEntryBrowser(2);
}

// Configuration1Click and Configuration2Click open the same form and differ only in the flag. The
// two TipCompro handlers differ the same way.
void MainCommands::Configuration1Click()
{
    runModal<TEdConceptsForm>(false);
}

void MainCommands::Configuration2Click()
{
    runModal<TEdConceptsForm>(true);
}

void MainCommands::TipComproCClick()
{
    runModal<TTipComproForm>(false);
}

void MainCommands::TipComproVClick()
{
    runModal<TTipComproForm>(true);
}

void MainCommands::Exportar1Click()
{
    runModal<TDlgIVAFrm>();
}

void MainCommands::Discontinuidad1Click()
{
    // Not built through runModal because FormShow decides whether the dialog runs at all. When
    // FormShow returns false, exec is skipped.
    TFaltaForm form(m_state, m_prompter, m_window);
    if (form.FormShow())
        form.exec();
}

void MainCommands::iposdeoperacin1Click()
{
    runModal<TOperFrm>(u'C');
    // Schedules a repaint of the main window once the dialog has closed.
    m_window->update();
}

void MainCommands::iposdeOperacin2Click()
{
    runModal<TOperFrm>(u'V');
    m_window->update();
}

void MainCommands::Generate1Click()
{
    runModal<TFDlgInfMin>();
}

void MainCommands::Import1Click()
{
    TImportPackForm dialog(m_state, m_prompter, m_window);
    dialog.exec();
    // Browsers reopen only when the pack dialog reports an import. The two import commands below
    // reopen them after any close.
    if (dialog.imported())
        m_host.reopenBrowsers();
}

void MainCommands::ImportarFacturasElectrnicas1Click()
{
    runModal<TImportCitiForm>();
    m_host.reopenBrowsers();
}

void MainCommands::Importar2Click()
{
    runModal<TDlgImporTxtForm>();
    m_host.reopenBrowsers();
}

void MainCommands::EliminarUltimoLoteImportado1Click()
{
    // The value DeleteLastImportLot returns becomes the new LastImportLot. The browsers are
    // reopened after run returns.
    StoreRunner(m_state.company, m_prompter).run([this] {
        m_state.LastImportLot = DeleteLastImportLot(m_state.company, m_prompter);
    });
    m_host.reopenBrowsers();
}

void MainCommands::BorrarAsientos1Click()
{
    runModal<TFDlgBorrar>();
    m_host.reopenBrowsers();
}

void MainCommands::Generarasientodecierre1Click()
{
    TDlgCierreForm dialog(m_state, m_prompter, m_window);
    dialog.exec();
    // The year list shows the new flags and the current year its new ids.
    if (dialog.changed())
        m_session.refresh();
}

void MainCommands::AsientosTipo1Click()
{
    runModal<TTipAsiForm>(false);
}

void MainCommands::Moverdatos1Click()
{
    // FormShow can refuse before the dialog appears. Browsers reopen only when the move is
    // accepted.
    TDlgMoveFrm dialog(m_state, m_prompter, m_window);
    if (!dialog.FormShow())
        return;
    if (dialog.exec() == QDialog::Accepted)
        m_host.reopenBrowsers();
}

void MainCommands::FileNew1Click()
{
    // Settings are written and the session refreshed only when a company was actually created.
    if (!TNewBookFrm::Run(m_state, m_prompter, m_window))
        return;
    m_session.writeSettings();
    m_session.refresh();
}

void MainCommands::FileOpen1Click()
{
    // Copied before the dialog runs, so openChosen receives the configuration as it was before
    // TDlgConectForm had the state.
    const ConfigSection before = m_state.settings.config;
    // The dialog gets the session's drive-letter question as a callback, not the session itself.
    if (TDlgConectForm::Run(m_state, m_prompter, m_window, [this] { return m_session.askDriveLetter(); }))
        m_session.openChosen(before);
}

void MainCommands::btEdEmpreClick()
{
    if (TEdEmpreFrm::Run(m_state, m_prompter, m_window))
        m_session.refresh();
}

void MainCommands::UtilCopy1Click()
{
    TImport1Form dialog(m_state, m_prompter, m_window, [this] { return m_session.askDriveLetter(); });
    dialog.exec();
    // Refreshed after any close, accepted or not.
    m_session.refresh();
}

void MainCommands::UtilBackupCopy1Click()
{
    BackupCurrentCompany(m_state, m_prompter);
}

void MainCommands::UtilBackup1Click()
{
    RestoreCompanyBackup(m_state, m_prompter);
}

void MainCommands::Verificarlaempresa1Click()
{
    VerifyCurrentCompany(m_state, m_prompter);
}

void MainCommands::FileExit1Click()
{
    m_window->close();
}

void MainCommands::Usuarios1Click()
{
    // The table is read from UsersPath each time, so the dialog edits what the file currently
    // holds. The dialog is given the same path to write to.
    UserTable users = ReadUsers(UsersPath());
    TEdUsersFrm form(users, UsersPath(), m_prompter, m_window);
    form.exec();
}

void MainCommands::FilePass1Click()
{
    UserTable users = ReadUsers(UsersPath());
    TEdPassForm form(TEdPassForm::Mode::Change, users, UsersPath(), m_prompter, m_window);
    form.exec();
}

void MainCommands::Preferencias1Click()
{
    // The form gets the live settings and the path they are stored at.
    TOptionsForm form(m_state.settings, SettingsPath(), m_prompter, m_window);
    form.exec();
}

void MainCommands::AplicarCorrectivo1Click()
{
    const QString script = m_prompter.openFileName(QStringLiteral("Aplicar Correctivo"), m_state.DataDir,
                                                   QStringLiteral("Archivos Correctivos (*.sql)"));
    // An empty name means the file chooser was cancelled, so nothing is applied or refreshed.
    if (script.isEmpty())
        return;
    // The wait cursor covers only the script run. It is restored before any message, so the
    // message box shows the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const db::CorrectiveResult result = db::ApplyCorrectiveScript(m_state.company, script,
                                                                  m_state.settings.database.Isql);
    QApplication::restoreOverrideCursor();
    // On failure, the script's trimmed output follows the error text after a blank line.
    if (result.applied)
        m_prompter.showNotice(QStringLiteral("Correctivo aplicado"));
    else
        m_prompter.showError(QStringLiteral("Se produjo un error al intentar aplicar el correctivo")
                             + QStringLiteral("\n\n") + result.output.trimmed());
    // The session is refreshed whether or not the script was applied.
    m_session.refresh();
}

void MainCommands::HelpContent1Click()
{
    QDesktopServices::openUrl(QUrl(ManualAddress));
}

void MainCommands::HelpAbout1Click()
{
    QDialog about(m_window);
    about.setObjectName(QStringLiteral("AboutBox"));
    about.setWindowTitle(QStringLiteral("Acerca de NUBO3"));
    // The layout and its widgets are parented to the dialog on the stack, so they are deleted with
    // it on return.
    auto *v = new QVBoxLayout(&about);
    auto *text = new QLabel(QStringLiteral("<h2>NUBO3</h2><p>Contabilidad por partida doble para pequeñas empresas "
                                           "y estudios contables.</p><p>Libros Diario, Mayor, Sumas y Saldos, "
                                           "Libro IVA, Posición IVA y archivos para los aplicativos.</p>"));
    text->setWordWrap(true);
    v->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // Set explicitly, so the button reads "OK" whatever Qt translation is loaded.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    // Only accepted is connected, since the box has no reject button. Escape and the close box
    // still reject through QDialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    v->addWidget(buttons);
    about.exec();
}

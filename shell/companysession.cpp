/*
 * Keeps the main window on one open company: it picks the company on start, prepares the company's
 * schema behind a progress window, connects it, and reloads the fiscal-year panel and the
 * company's data. Both refresh and openChosen run prepareSchema before connecting. When it
 * refuses, the settings are put back to the company still connected, so the program and the saved
 * settings agree. The panel's signals are relayed as this object's own, and each path through
 * refresh ends with captionStale so the caption follows.
 */
#include "shell/companysession.h"

#include "accounts/ui/tdlgnewplanform.h"
#include "base/appstate.h"
#include "base/companypaths.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "company/companyfiles.h"
#include "company/companyopening.h"
#include "db/dberror.h"
#include "shell/fiscalyearpanel.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QListWidget>
#include <QProgressDialog>
#include <memory>

CompanySession::CompanySession(AppState &state, Prompter &prompter, FiscalYearPanel &years, QWidget *window)
    : m_state(state), m_prompter(prompter), m_years(years), m_window(window)
{
    // A new current year changes both the enabled year commands and the caption, so the one panel
    // signal becomes two.
    connect(&m_years, &FiscalYearPanel::yearSelected, this, [this] {
        Q_EMIT yearChanged();
        Q_EMIT captionStale();
    });
    connect(&m_years, &FiscalYearPanel::browsersStale, this, &CompanySession::browsersStale);
    connect(&m_years, &FiscalYearPanel::companyStale, this, &CompanySession::refresh);
}

void CompanySession::chooseStartCompany()
{
    // Creates the data directory, with any missing parents, before the company to open is looked
    // for.
    QDir().mkpath(m_state.DataDir);
    QString error;
    const QString company = CompanyToOpen(m_state.CompanyFile(), m_state.DataDir, m_state.ProgramDir, &error);
    // An empty result means no company could be chosen: the error CompanyToOpen filled in is
    // shown, the remembered company stays, and the settings are still written below.
    if (company.isEmpty())
        m_prompter.showError(error);
    else if (company != m_state.CompanyFile().trimmed())
        m_state.CompanyFile() = m_state.DatabaseName() = company;
    writeSettings();
}

QString CompanySession::askDriveLetter()
{
    bool ok = false;
    // Offers the letters C to H, with C preselected and no free typing; a cancelled dialog gives
    // an empty string.
    const QString letter = QInputDialog::getItem(
        m_window, QStringLiteral("NUBO3"),
        QStringLiteral("Seleccione la letra del disco de red donde se encuentra el archivo que está abriendo:"),
        {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"),
         QStringLiteral("H")},
        0, false, &ok);
    return ok ? letter : QString();
}

void CompanySession::writeSettings()
{
    QString error;
    if (!WriteSettings(SettingsPath(), m_state.settings, &error))
        m_prompter.showError(error);
}

bool CompanySession::prepareSchema()
{
    // The progress window is created on the first callback only, so an upgrade that reports no
    // progress never makes one; its range is the first total reported.
    std::unique_ptr<QProgressDialog> window;
    const auto progress = [&](int done, int total, const QString &what) {
        if (!window) {
            window = std::make_unique<QProgressDialog>(QStringLiteral("Actualizando la empresa..."), QString(), 0,
                                                       total, m_window);
            window->setObjectName(QStringLiteral("UpgradeProgress"));
            window->setWindowTitle(QStringLiteral("NUBO3"));
            window->setWindowModality(Qt::WindowModal);
            // With a 500 ms minimum duration, a quick upgrade finishes before the window ever
            // appears.
            window->setMinimumDuration(500);
        }
        window->setLabelText(QStringLiteral("Actualizando la empresa a esta versión del programa...\n") + what);
        window->setValue(done);
        // Processing events lets the window-modal dialog paint and stay responsive while the
        // upgrade runs on this thread.
        QCoreApplication::processEvents();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QString> refused = PrepareNamedCompany(m_state, progress);
    QApplication::restoreOverrideCursor();
    // The progress window is closed before any refusal is shown.
    window.reset();
    if (refused)
        m_prompter.showError(*refused);
    // True only when PrepareNamedCompany gave no refusal message.
    return !refused;
}

void CompanySession::refresh()
{
    // An empty company file leaves the database name as it was; otherwise the file is turned into
    // a database name, with askDriveLetter handed over as the way to get a drive letter.
    if (!m_state.CompanyFile().isEmpty())
        m_state.DatabaseName() = ToDatabaseName(m_state.CompanyFile(), [this] { return askDriveLetter(); });
    // Taken before prepareSchema so that a refusal can fall back to the connection that is still
    // open.
    const db::ConnectionParams previous = m_state.company.params();
    if (!prepareSchema()) {
        // The company that is really open stays open.
        m_state.CompanyFile() = m_state.DatabaseName() = previous.database;
        writeSettings();
        // With no previous database there is no open company to keep, so connectCompany still runs
        // and yearChanged lets the year commands follow.
        if (previous.database.isEmpty()) {
            m_state.connectCompany();
            Q_EMIT yearChanged();
        }
        Q_EMIT captionStale();
        return;
    }
    m_state.connectCompany();
    // Cleared before the reload so that a failure inside it leaves no year of the previous company
    // current.
    m_state.CurrentFiscalYear = {};
    // errorOf runs the whole reload and gives the message of a thrown error. The order matters:
    // the year list is read before the company data, a year is selected before the chart offer,
    // and the report ranges depend on whether any year is active.
    const std::optional<QString> error = StoreRunner::errorOf([this] {
        m_years.loadList();
        LoadOpenedCompany(m_state);
        Q_EMIT companyLoaded();
        selectYear();
        // A chart offer set through setChartOffer replaces the dialog parented to the main window.
        if (m_chartOffer)
            OfferDefaultChart(m_state.company, false, m_chartOffer);
        else
            OfferDefaultChart(m_state.company, false, m_window);
        Q_EMIT browsersStale();
        Q_EMIT yearChanged();
        m_years.showCurrentYear(m_years.selectedText());
        LoadReportRanges(m_state, m_years.anyActive());
    });
    // A failed reload still signals yearChanged, so the year commands follow the cleared or partly
    // loaded year.
    if (error) {
        Q_EMIT yearChanged();
        m_prompter.showError(*error);
    }
    Q_EMIT captionStale();
}

void CompanySession::selectYear()
{
    // The remembered year is selected when the list has it; otherwise ensureSelection takes the
    // first row, and an empty list leaves no current year.
    m_years.selectRememberedYear();
    if (m_years.ensureSelection()) {
        m_years.selectFiscalYear(m_years.selectedYearId());
        m_state.CurrentFiscalYearLabel = m_years.selectedText();
    }
    m_years.list()->setFocus();
}

void CompanySession::openChosen(const ConfigSection &before)
{
    // A file that does not open leaves the program, and nubo.ini, on the company really open;
    // the caption follows at once, not at the timer's next turn.
    const auto stayOnPrevious = [&] {
        // Restores the configuration the connection dialog changed, then reconnects to the company
        // it names.
        m_state.settings.config = before;
        m_state.connectCompany();
        Q_EMIT captionStale();
    };
    if (!prepareSchema()) {
        stayOnPrevious();
        return;
    }
    m_state.connectCompany();
    // The company's data is loaded in one transaction; a false result falls back to the previous
    // company.
    if (!StoreRunner(m_state.company, m_prompter).operation([](db::Transaction &tr) { LoadCompanyData(tr); })) {
        stayOnPrevious();
        return;
    }
    // Settings are written only after the new company has opened and loaded; refresh then reloads
    // its years and data.
    writeSettings();
    refresh();
}

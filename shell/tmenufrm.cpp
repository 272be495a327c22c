/*
 * Builds and runs the main window. The constructor loads the program folders and settings into the
 * shared AppState. It then creates the fiscal-year panel, company session, window host, command
 * handlers and command set in that order, each taking the ones before it, so they must stay
 * declared in this order in the header. It then builds menus, central area and signal links, and
 * starts a half-second timer that keeps the year selection and title current. FormShow must run
 * after construction: it logs a user in and returns false when nobody gets in. Closing saves the
 * window geometry and settings, closes browsers and makes the daily copy.
 */
#include "shell/tmenufrm.h"

#include "accounts/ui/toperfrm.h"
#include "base/appstate.h"
#include "base/companypaths.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/storerunner.h"
#include "base/users.h"
#include "base/workfolder.h"
#include "company/companyschema.h"
#include "company/corrective.h"
#include "company/dailycopy.h"
#include "company/ui/tnewbookfrm.h"
#include "db/company.h"
#include "entries/ui/tbrasifrm.h"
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
#include "shell/commandtable.h"
#include "shell/companysession.h"
#include "shell/fiscalyearpanel.h"
#include "shell/maincommands.h"
#include "shell/tedpassform.h"
#include "shell/tedusersfrm.h"
#include "shell/toptionsform.h"
#include "shell/windowhost.h"
#include "vat/ui/tdlgivafrm.h"
#include "vat/ui/tedconceptsform.h"
#include "vat/ui/tfaltaform.h"
#include "vat/ui/ttipcomproform.h"
#include "widgets/widgethelpers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The object name is also the key under which showCompanyData finds the label in m_companyLabels.
QLabel *namedLabel(const char *name, const QString &text = {})
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Falls back to the primary screen before the widget is placed on a screen, and to 1024 when there
// is no screen at all.
int screenWidth(const QWidget *w)
{
    const QScreen *screen = w->screen() ? w->screen() : QApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

} // namespace

TMenuFrm::TMenuFrm(AppState &state, Prompter &prompter, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_prompter(prompter), m_years(new FiscalYearPanel(state, prompter)),
      m_session(std::make_unique<CompanySession>(state, prompter, *m_years, this)),
      m_host(std::make_unique<WindowHost>(state, prompter, this, [this] { return browserYearSelector(); })),
      m_handlers(std::make_unique<MainCommands>(state, prompter, this, *m_session, *m_host)),
      m_commands(std::make_unique<CommandSet>(*m_handlers, [this](Command command) { return authorized(command); }))
{
    setObjectName(QStringLiteral("MenuFrm"));
    m_state.ProgramDir = ProgramDir();
    m_state.DataDir = DataDir();
    m_state.DateLanguage = QStringLiteral("spa");
    // Settings are read here, so defaultLogIn can store the logged user's index in them.
    m_state.settings = ReadSettings(SettingsPath());

    // Must come before buildCentralArea, which inserts the side-panel button into the toolbar this
    // creates.
    buildMenus();
    setCentralWidget(buildCentralArea());
    connectParts();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Every 500 ms Timer1Timer keeps the year selection, the side button and the title in step
    // with the panel.
    connect(m_timer, &QTimer::timeout, this, &TMenuFrm::Timer1Timer);
    m_timer->start(500);

    resize(1024, 700);
    setWindowTitle(QStringLiteral("NUBO3"));
}

TMenuFrm::~TMenuFrm() = default;

void TMenuFrm::buildMenus()
{
    m_toolbar = new QToolBar;
    m_toolbar->setObjectName(QStringLiteral("Panel1"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(m_toolbar);

    QMenuBar *mb = menuBar();
    mb->setObjectName(QStringLiteral("MainMenu1"));
    // The command set was given authorized() as its permission check in the constructor, so menu
    // and toolbar items share one level rule.
    m_commands->build(MainWindowCommands(), mb, m_toolbar);
}

QWidget *TMenuFrm::buildCentralArea()
{
    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("pFondo"));
    // Lets eventFilter see double clicks on the background.
    central->installEventFilter(this);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_years);

    m_btnLat = new QToolButton;
    m_btnLat->setObjectName(QStringLiteral("BtnLat"));
    m_btnLat->setText(QStringLiteral("»"));
    m_btnLat->setCheckable(true);
    m_btnLat->setChecked(true);
    m_btnLat->setToolTip(QStringLiteral("Abrir ventana ejercicios <F11>"));
    connect(m_btnLat, &QToolButton::clicked, this, &TMenuFrm::BtnLatClick);
    // Placed before the first toolbar action so it shows leftmost; with no actions, value(0) gives
    // null and insertWidget appends it.
    m_toolbar->insertWidget(m_toolbar->actions().value(0), m_btnLat);

    auto *right = new QVBoxLayout;
    right->addWidget(buildCompanyPanel());
    right->addWidget(m_host->createArea(central), 1);
    layout->addLayout(right, 1);
    return central;
}

void TMenuFrm::connectParts()
{
    // A width of 1 is the closed panel, the same value SidePanelWidth returns for a closed panel.
    connect(m_years, &FiscalYearPanel::closeRequested, this, [this] { setSidePanelWidth(1); });
    connect(m_session.get(), &CompanySession::yearChanged, this, &TMenuFrm::enableYearCommands);
    connect(m_session.get(), &CompanySession::captionStale, this, &TMenuFrm::Timer1Timer);
    connect(m_session.get(), &CompanySession::companyLoaded, this, &TMenuFrm::showCompanyData);
    connect(m_session.get(), &CompanySession::browsersStale, this, &TMenuFrm::ReopenBrowsers);
    connect(m_host.get(), &WindowHost::browsersChanged, this, &TMenuFrm::updateCompanyPanel);
    // A panel wider than 4 pixels counts as open and is closed; otherwise it opens at 150. F11
    // applies the same toggle.
    connect(m_host.get(), &WindowHost::yearPanelToggled, this,
            [this] { setSidePanelWidth(m_years->width() > 4 ? 1 : 150); });
}

QAction *TMenuFrm::command(const QString &name) const
{
    return m_commands->action(name);
}

void TMenuFrm::setChartOffer(ChartOffer offer)
{
    m_session->setChartOffer(std::move(offer));
}

QWidget *TMenuFrm::buildCompanyPanel()
{
    m_companyPanel = new QFrame;
    m_companyPanel->setObjectName(QStringLiteral("pTitEmpre"));
    m_companyPanel->setFrameShape(QFrame::StyledPanel);
    // Fixed at 290; updateCompanyPanel hides it once the window is shorter than 460.
    m_companyPanel->setFixedHeight(290);
    auto *grid = new QGridLayout(m_companyPanel);
    auto *name = namedLabel("Lempre1");
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    m_companyLabels.insert(QStringLiteral("Lempre1"), name);
    grid->addWidget(name, 0, 0, 1, 4);
    const struct
    {
        const char *caption, *name;
    } rows[] = {
        {"Domicilio:", "ldom"},  {"Código postal:", "lcodpost"}, {"Localidad:", "lloc"},        {"CUIT:", "LCuit1"},
        {"Teléfonos:", "LTel1"}, {"Sucursal:", "LSuc1"},         {"Ingresos Brutos:", "lbrut"}, {"Ganancias:", "lgan"},
        {"E-mail:", "lemail"},   {"Actividades:", "lactivs"},
    };
    // Row 0 holds the company name, so the captions start at row 1, and the user label and edit
    // button take the row after the last caption.
    int row = 1;
    for (const auto &r : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(r.caption)), row, 0);
        QLabel *value = namedLabel(r.name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_companyLabels.insert(value->objectName(), value);
        grid->addWidget(value, row++, 1, 1, 3);
    }
    m_user = namedLabel("LUsr");
    grid->addWidget(m_user, row, 0, 1, 3);
    auto *edit = new QPushButton(QStringLiteral("Modificar"));
    edit->setObjectName(QStringLiteral("btEdEmpre"));
    connect(edit, &QPushButton::clicked, this, [this] { m_handlers->btEdEmpreClick(); });
    grid->addWidget(edit, row, 3, Qt::AlignRight);
    grid->setColumnStretch(3, 1);
    return m_companyPanel;
}

// Worked values: a closed panel gives 1; a 900 or 1000 pixel screen gives 140; 1200 gives 140 +
// 200×0.15 = 170; any screen of 1500 or wider is capped to give 140 + 75 = 215.
int TMenuFrm::SidePanelWidth(bool open, int width)
{
    if (!open)
        return 1;
    width = std::min(width, 1500);
    return width <= 1000 ? 140 : 140 + int((width - 1000) * 0.15);
}

void TMenuFrm::setSidePanelWidth(int width)
{
    m_years->setPanelWidth(width);
}

bool TMenuFrm::authorized(Command command)
{
    // When the level is refused, a notice is shown and false stops the command.
    if (Allowed(m_state.CurrentUserLevel, command))
        return true;
    m_prompter.showNotice(UnauthorizedMessage());
    return false;
}

bool TMenuFrm::defaultLogIn()
{
    UsersFile file = LoadUsers(UsersPath());
    std::optional<LoggedUser> user;
    // A damaged users file shows its error and logs in as RestrictedUser without asking for a
    // password; a refused or cancelled dialog leaves user empty.
    if (!file.damage.isEmpty()) {
        m_prompter.showError(file.damage);
        user = RestrictedUser();
    } else {
        user = TEdPassForm::AskLogIn(file.users, m_prompter, this);
    }
    if (!user)
        return false;
    m_state.CurrentUserIndex = user->index;
    m_state.CurrentUserLevel = user->level;
    m_state.CurrentUserName = user->name;
    // Only a non-negative index is remembered in the settings as the last user.
    if (user->index >= 0)
        m_state.settings.config.CurrentUserIndex = user->index;
    return true;
}

void TMenuFrm::useCompany(const QString &company)
{
    // Both accessors return references, so one assignment sets the company file and the database
    // name to the same text.
    m_state.CompanyFile() = m_state.DatabaseName() = company;
}

bool TMenuFrm::FormShow()
{
    // A dialog set with setLogInDialog replaces the real log-in, so tests can answer it without a
    // modal loop.
    if (!(m_logInDialog ? m_logInDialog(this) : defaultLogIn()))
        return false;

    // The toolbar is hidden on screens 900 pixels wide or narrower.
    m_toolbar->setVisible(screenWidth(this) > 900);
    m_session->chooseStartCompany();
    m_user->setText(QStringLiteral(" Usuario: ") + m_state.CurrentUserName);
    // The panel opens at the width that fits the screen while the side button is checked, and is
    // closed otherwise.
    setSidePanelWidth(SidePanelWidth(m_btnLat->isChecked(), screenWidth(this)));
    RefreshCompanyPanel();
    Timer1Timer();
    return true;
}

void TMenuFrm::RefreshCompanyPanel()
{
    m_session->refresh();
}

void TMenuFrm::ReopenBrowsers()
{
    m_host->reopenBrowsers();
}

void TMenuFrm::OpenAccountBrowser(int mode)
{
    m_host->openAccountBrowser(mode);
}

void TMenuFrm::OpenEntryBrowser(int kind)
{
    m_host->openEntryBrowser(kind);
}

TBrCtasFrm *TMenuFrm::accountBrowser() const
{
    return m_host->accountBrowser();
}

TBrAsiFrm *TMenuFrm::entryBrowser() const
{
    return m_host->entryBrowser();
}

// Read by the window host through the lambda given in the constructor: -2 when the panel lists no
// years, 0 when any year is active, otherwise the selected year's id.
int TMenuFrm::browserYearSelector() const
{
    if (m_years->count() == 0)
        return -2;
    if (m_years->anyActive())
        return 0;
    return m_years->selectedYearId();
}

void TMenuFrm::updateCompanyPanel()
{
    // A browser takes the whole central area; the company panel is the background behind it.
    m_companyPanel->setVisible(height() >= 460 && !m_host->anyOpen());
}

QString TMenuFrm::ResultsFolder() const
{
    // The leading :: calls the free function of the same name rather than recursing into this
    // member.
    return ::ResultsFolder(m_state.settings.config.CompanyFile, m_state.DataDir, m_state.settings.config.SaveRemote);
}

void TMenuFrm::showCompanyData()
{
    const CompanyData &d = m_state.companyData;
    const std::pair<const char *, QString> values[] = {
        {"Lempre1", d.nombre},
        {"ldom", d.domicilio},
        {"lcodpost", d.codpostal},
        {"lloc", d.ciudad},
        {"LCuit1", d.cuit},
        {"LTel1", d.telefonos},
        {"LSuc1", QStringLiteral("%1").arg(d.sucursal, 3, 10, QLatin1Char('0'))},
        {"lbrut", d.ingbrut},
        {"lgan", d.ganancias},
        {"lemail", d.email},
        {"lactivs", d.Actividades},
    };
    for (const auto &[name, value] : values)
        m_companyLabels.value(QString::fromLatin1(name))->setText(value);
}

void TMenuFrm::enableYearCommands()
{
    // Commands that need a fiscal year are enabled only while the state has one.
    m_commands->enableForYear(m_state.hasFiscalYear());
}

void TMenuFrm::Timer1Timer()
{
    m_years->ensureSelection();
    m_years->rememberSelection();
    // A width of exactly 30 leaves the button as it is; wider checks it and narrower unchecks it,
    // so the button follows drags of the panel edge.
    if (m_years->width() > 30)
        m_btnLat->setChecked(true);
    else if (m_years->width() < 30)
        m_btnLat->setChecked(false);
    // Title example: database "demo" and year text "2023" give "NUBO3 [demo][2023]".
    setWindowTitle(QStringLiteral("NUBO3 [") + m_state.settings.config.DatabaseName + QStringLiteral("][")
                   + m_years->currentYearText() + u']');
}

void TMenuFrm::BtnLatClick()
{
    setSidePanelWidth(SidePanelWidth(m_btnLat->isChecked(), screenWidth(this)));
}

void TMenuFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F11) {
        setSidePanelWidth(m_years->width() > 4 ? 1 : 150);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TMenuFrm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The base handler runs first so that height() already reflects the new size.
    updateCompanyPanel();
}

bool TMenuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the background shows the voucher-type items.
    if (watched == centralWidget() && event->type() == QEvent::MouseButtonDblClick)
        m_commands->showHidden();
    // The event is always passed on, so the double click is not consumed.
    return QMainWindow::eventFilter(watched, event);
}

void TMenuFrm::showAsRemembered()
{
    const tSysConfig &sys = m_state.settings.sys;
    // Geometry is restored only when a size was saved and the saved centre is still on some
    // screen; otherwise the window opens maximized.
    if (sys.MainWidth > 0 && sys.MainHeight > 0) {
        const QRect wanted(sys.MainLeft, sys.MainTop, sys.MainWidth, sys.MainHeight);
        // A screen gone since (a laptop off its monitor) does not take the window with it.
        const QScreen *screen = QApplication::screenAt(wanted.center());
        if (screen) {
            setGeometry(wanted);
            // A window that was maximized still gets its saved normal geometry first, so
            // un-maximizing returns it to that size.
            if (!sys.MainMaximized) {
                show();
                return;
            }
        }
    }
    showMaximized();
}

void TMenuFrm::closeEvent(QCloseEvent *event)
{
    tSysConfig &sys = m_state.settings.sys;
    // normalGeometry keeps the unmaximized size, so a window closed while maximized still saves
    // its restored frame; when that is invalid, the current geometry is used.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    sys.MainLeft = normal.x();
    sys.MainTop = normal.y();
    sys.MainWidth = normal.width();
    sys.MainHeight = normal.height();
    sys.MainMaximized = isMaximized();
    // Writes the settings, now holding the geometry filled in above.
    m_session->writeSettings();
    m_host->closeBrowsers();
    // Browsers are closed before the daily copy of the company is made and the company is recorded
    // as checked.
    MakeDailyCopy(m_state.company, WorkFolder(), QDate::currentDate());
    RememberCheckedCompany(m_state.company.databaseName(), WorkFolder());
    event->accept();
}

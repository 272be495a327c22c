#include "company/ui/timport1form.h"
#include "shell/tmenufrm.h"

#include "interchange/importlots.h"
#include "interchange/ui/tdlgimportxtform.h"
#include "interchange/ui/tfdlginfmin.h"
#include "interchange/ui/timportcitiform.h"
#include "interchange/ui/timportpackform.h"

#include "accounts/ui/chooseaccount.h"
#include "accounts/ui/tbrctasfrm.h"
#include "accounts/ui/tdlgnewplanform.h"
#include "base/appstate.h"
#include "company/companybackup.h"
#include "company/companycheck.h"
#include "company/companyfiles.h"
#include "company/companyschema.h"
#include "base/companypaths.h"
#include "company/dailycopy.h"
#include "base/permissions.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/users.h"
#include "base/workfolder.h"
#include "shell/fiscalyearpanel.h"
#include "company/ui/tdlgconectform.h"
#include "company/ui/tedemprefrm.h"
#include "shell/tedpassform.h"
#include "company/ui/tnewbookfrm.h"
#include "shell/tedusersfrm.h"
#include "shell/toptionsform.h"
#include "base/storerunner.h"
#include "interchange/importlots.h"
#include "interchange/ui/tdlgimportxtform.h"
#include "interchange/ui/tfdlginfmin.h"
#include "interchange/ui/timportcitiform.h"
#include "interchange/ui/timportpackform.h"
#include "widgets/widgethelpers.h"
#include "company/corrective.h"
#include "db/company.h"
#include "entries/ui/tbrasifrm.h"
#include "entries/ui/tdlgcierreform.h"
#include "entries/ui/tdlgmovefrm.h"
#include "entries/ui/ttipasiform.h"
#include "entries/ui/tfdlgborrar.h"
#include "reports/ui/reportcommands.h"
#include "vat/ui/tdlgivafrm.h"
#include "vat/ui/tedconceptsform.h"
#include "vat/ui/tfaltaform.h"
#include "accounts/ui/toperfrm.h"
#include "vat/ui/ttipcomproform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString ManualAddress = QStringLiteral("https://nubo3.com.ar/manual");

QLabel *namedLabel(const char *name, const QString &text = {})
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

int screenWidth(const QWidget *w)
{
    const QScreen *screen = w->screen() ? w->screen() : QApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

} // namespace

TMenuFrm::TMenuFrm(AppState &state, Prompter &prompter, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_prompter(prompter),
      m_reports(std::make_unique<ReportCommands>(state, prompter, this))
{
    setObjectName(QStringLiteral("MenuFrm"));
    m_state.ProgramDir = ProgramDir();
    m_state.DataDir = DataDir();
    m_state.DateLanguage = QStringLiteral("spa");
    m_state.settings = ReadSettings(SettingsPath());

    buildMenus();

    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("pFondo"));
    central->installEventFilter(this);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildSidePanel());
    auto *right = new QVBoxLayout;
    right->addWidget(buildCompanyPanel());
    m_browserArea = new QWidget(central);
    m_browserArea->setObjectName(QStringLiteral("pBrowsers"));
    auto *browsers = new QVBoxLayout(m_browserArea);
    browsers->setContentsMargins(0, 0, 0, 0);
    right->addWidget(m_browserArea, 1);
    layout->addLayout(right, 1);
    setCentralWidget(central);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer, &QTimer::timeout, this, &TMenuFrm::Timer1Timer);
    m_timer->start(500);

    resize(1024, 700);
    setWindowTitle(QStringLiteral("NUBO3"));
}

TMenuFrm::~TMenuFrm() = default;

void TMenuFrm::ReportAccounts1Click()
{
    m_reports->ReportAccounts();
}

void TMenuFrm::ReportBalance1Click()
{
    m_reports->ReportBalance();
}

void TMenuFrm::ReportDigest1Click()
{
    m_reports->ReportDigest();
}

void TMenuFrm::InfoDiario1Click()
{
    m_reports->ReportJournal();
}

void TMenuFrm::ReportGlobal1Click()
{
    m_reports->ReportSummary();
}

void TMenuFrm::ReportLedger1Click()
{
    m_reports->ReportLedger();
}

void TMenuFrm::AnlisisdeCuenta1Click()
{
    m_reports->ReportAnalysis();
}

void TMenuFrm::LibroIVA1Click()
{
    m_reports->ReportVatBook(false);
}

void TMenuFrm::IVAVentas1Click()
{
    m_reports->ReportVatBook(true);
}

void TMenuFrm::ReportVat1Click()
{
    m_reports->ReportVatPosition();
}

void TMenuFrm::Compras2Click()
{
    m_reports->QueryReports(QStringLiteral("Compras"));
}

void TMenuFrm::Providers2Click()
{
    m_reports->QueryReports(QStringLiteral("Proveedores"));
}

void TMenuFrm::ReportSales1Click()
{
    m_reports->QueryReports(QStringLiteral("Ventas"));
}

void TMenuFrm::Customers2Click()
{
    m_reports->QueryReports(QStringLiteral("Clientes"));
}

void TMenuFrm::addCommand(QMenu *menu, const char *name, const QString &caption, void (TMenuFrm::*handler)(),
                          bool needsYear, std::optional<Command> permission, const char *button)
{
    auto *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    m_commands.insert(action->objectName(), action);
    m_permissions.insert(action, permission);
    if (needsYear)
        m_yearCommands << action;
    if (handler) {
        m_built << action;
        connect(action, &QAction::triggered, this, [this, action, handler] {
            const std::optional<Command> required = m_permissions.value(action);
            if (required && !authorized(*required))
                return;
            (this->*handler)();
        });
    }
    action->setEnabled(handler != nullptr && !needsYear);
    if (button) {
        m_toolbar->addAction(action);
        m_toolbar->widgetForAction(action)->setObjectName(QString::fromLatin1(button));
    }
}

void TMenuFrm::buildMenus()
{
    m_toolbar = new QToolBar;
    m_toolbar->setObjectName(QStringLiteral("Panel1"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(m_toolbar);

    QMenuBar *mb = menuBar();
    mb->setObjectName(QStringLiteral("MainMenu1"));
    const bool Y = true, N = false;
    using C = Command;

    QMenu *empresa = mb->addMenu(QStringLiteral("&Empresa"));
    addCommand(empresa, "FileNew1", QStringLiteral("&Nueva..."), &TMenuFrm::FileNew1Click, N, C::NewCompany, "btnAdd");
    addCommand(empresa, "FileOpen1", QStringLiteral("&Abrir..."), &TMenuFrm::FileOpen1Click, N, {}, "btnOpen");
    empresa->addSeparator();
    addCommand(empresa, "FileExit1", QStringLiteral("&Salir"), &TMenuFrm::FileExit1Click, N);

    QMenu *conta = mb->addMenu(QStringLiteral("&Contabilidad"));
    addCommand(conta, "AccAccounts1", QStringLiteral("&Cuentas..."), &TMenuFrm::AccAccounts1Click, N, {}, "btnCtas");
    addCommand(conta, "AccEntry1", QStringLiteral("&Asientos..."), &TMenuFrm::AccEntry1Click, Y, {}, "btnAsientos");
    addCommand(conta, "AsientosTipo1", QStringLiteral("Asientos &Tipo..."), &TMenuFrm::AsientosTipo1Click, N, {},
               "btnTipo");
    addCommand(conta, "Generarasientodecierre1", QStringLiteral("Asientos de Cierre..."),
               &TMenuFrm::Generarasientodecierre1Click, Y, C::ClosingEntries);
    addCommand(conta, "Moverdatos1", QStringLiteral("Mover datos entre ejercicios..."), &TMenuFrm::Moverdatos1Click, N,
               C::MoveEntriesBetweenYears);
    QMenu *packages = conta->addMenu(QStringLiteral("Paquetes de asientos"));
    m_yearMenus << packages;
    addCommand(packages, "Generate1", QStringLiteral("&Generar..."), &TMenuFrm::Generate1Click, Y, {}, "btnGenPack");
    addCommand(packages, "Import1", QStringLiteral("I&mportar..."), &TMenuFrm::Import1Click, Y, C::ImportEntryPackage,
               "btnImport");
    QMenu *reports = conta->addMenu(QStringLiteral("Informes"));
    m_yearMenus << reports;
    addCommand(reports, "ReportAccounts1", QStringLiteral("&Plan de Cuentas..."), &TMenuFrm::ReportAccounts1Click, Y);
    addCommand(reports, "ReportBalance1", QStringLiteral("&Balance..."), &TMenuFrm::ReportBalance1Click, Y);
    addCommand(reports, "InfoDiario1", QStringLiteral("&Diario..."), &TMenuFrm::InfoDiario1Click, Y);
    addCommand(reports, "ReportGlobal1", QStringLiteral("Diario Resumido..."), &TMenuFrm::ReportGlobal1Click, Y);
    addCommand(reports, "ReportLedger1", QStringLiteral("&Mayor..."), &TMenuFrm::ReportLedger1Click, Y);
    addCommand(reports, "ReportDigest1", QStringLiteral("Sumas y Saldos..."), &TMenuFrm::ReportDigest1Click, Y);
    addCommand(reports, "AnlisisdeCuenta1", QStringLiteral("Análisis de Cuenta..."), &TMenuFrm::AnlisisdeCuenta1Click, Y);

    QMenu *compras = mb->addMenu(QStringLiteral("C&ompras"));
    m_yearMenus << compras;
    addCommand(compras, "Configuration1", QStringLiteral("Conceptos de &Facturación..."), &TMenuFrm::Configuration1Click, Y,
               C::BillingConcepts, "btnConfig1");
    addCommand(compras, "TipComproC", QStringLiteral("Tipos de Comprobantes"), &TMenuFrm::TipComproCClick, Y,
               C::VoucherTypes);
    addCommand(compras, "Providers1", QStringLiteral("&Proveedores..."), &TMenuFrm::Providers1Click, Y, {}, "btnProv");
    addCommand(compras, "iposdeoperacin1", QStringLiteral("Tipos de operación..."), &TMenuFrm::iposdeoperacin1Click, Y,
               C::OperationTypes);
    addCommand(compras, "Purchases1", QStringLiteral("&Asientos de Compras..."), &TMenuFrm::Purchases1Click, Y, {},
               "btnCompras");
    addCommand(compras, "LibroIVA1", QStringLiteral("&Libro IVA Compras..."), &TMenuFrm::LibroIVA1Click, Y);
    QMenu *comprasReports = compras->addMenu(QStringLiteral("Informes"));
    // The generator opens for every level; its manager is what needs the level.
    addCommand(comprasReports, "Compras2", QStringLiteral("Compras..."), &TMenuFrm::Compras2Click, Y);
    addCommand(comprasReports, "Providers2", QStringLiteral("P&roveedores..."), &TMenuFrm::Providers2Click, Y);

    QMenu *ventas = mb->addMenu(QStringLiteral("&Ventas"));
    m_yearMenus << ventas;
    addCommand(ventas, "Configuration2", QStringLiteral("Conceptos de &Facturación..."), &TMenuFrm::Configuration2Click, Y,
               C::BillingConcepts, "btnConfig2");
    addCommand(ventas, "TipComproV", QStringLiteral("Tipos de Comprobantes"), &TMenuFrm::TipComproVClick, Y,
               C::VoucherTypes);
    addCommand(ventas, "Customers1", QStringLiteral("&Clientes..."), &TMenuFrm::Customers1Click, Y, {}, "btnCli");
    addCommand(ventas, "iposdeOperacin2", QStringLiteral("Tipos de Operación..."), &TMenuFrm::iposdeOperacin2Click, Y,
               C::OperationTypes);
    addCommand(ventas, "Sales1", QStringLiteral("&Asientos de Ventas..."), &TMenuFrm::Sales1Click, Y, {}, "btnVentas");
    addCommand(ventas, "IVAVentas1", QStringLiteral("&Libro IVA Ventas..."), &TMenuFrm::IVAVentas1Click, Y);
    addCommand(ventas, "ReportVat1", QStringLiteral("&Posición IVA..."), &TMenuFrm::ReportVat1Click, Y);
    QMenu *ventasReports = ventas->addMenu(QStringLiteral("Informes"));
    addCommand(ventasReports, "ReportSales1", QStringLiteral("Ventas..."), &TMenuFrm::ReportSales1Click, Y);
    addCommand(ventasReports, "Customers2", QStringLiteral("C&lientes..."), &TMenuFrm::Customers2Click, Y);
    addCommand(ventas, "Discontinuidad1", QStringLiteral("&Discontinuidad de Comprobantes..."),
               &TMenuFrm::Discontinuidad1Click, Y);
    // Purchases and sales each have their billing concepts: their toolbar buttons say whose.
    m_commands.value(QStringLiteral("Configuration1"))->setIconText(QStringLiteral("Conceptos Compras"));
    m_commands.value(QStringLiteral("Configuration2"))->setIconText(QStringLiteral("Conceptos Ventas"));
    m_commands.value(QStringLiteral("TipComproC"))->setVisible(false);
    m_commands.value(QStringLiteral("TipComproV"))->setVisible(false);

    QMenu *util = mb->addMenu(QStringLiteral("&Utilidades"));
    addCommand(util, "UtilCopy1", QStringLiteral("&Copiar datos entre Empresas..."), &TMenuFrm::UtilCopy1Click, N,
               C::CopyBetweenCompanies);
    addCommand(util, "UtilBackupCopy1", QStringLiteral("Crear respaldo..."), &TMenuFrm::UtilBackupCopy1Click, N);
    addCommand(util, "UtilBackup1", QStringLiteral("Recuperar Respaldo..."), &TMenuFrm::UtilBackup1Click, N,
               C::RestoreBackup);
    // Only reads the company, as "Crear respaldo..." does: open to every level.
    addCommand(util, "Verificarlaempresa1", QStringLiteral("Verificar la empresa"), &TMenuFrm::Verificarlaempresa1Click,
               N);
    util->addSeparator();
    addCommand(util, "Importar2", QStringLiteral("Importar desde planilla Excel..."), &TMenuFrm::Importar2Click, Y);
    addCommand(util, "ImportarFacturasElectrnicas1", QStringLiteral("Importar Facturas Electrónicas"),
               &TMenuFrm::ImportarFacturasElectrnicas1Click, Y);
    addCommand(util, "EliminarUltimoLoteImportado1", QStringLiteral("Eliminar último lote importado"),
               &TMenuFrm::EliminarUltimoLoteImportado1Click, N,
               C::DeleteLastImportLot);
    addCommand(util, "Exportar1", QStringLiteral("Exportar para aplicativos varios..."), &TMenuFrm::Exportar1Click, Y,
               C::ExportTaxFiles);
    util->addSeparator();
    addCommand(util, "Usuarios1", QStringLiteral("&Usuarios..."), &TMenuFrm::Usuarios1Click, N, C::EditUsers);
    addCommand(util, "FilePass1", QStringLiteral("C&ontraseñas..."), &TMenuFrm::FilePass1Click, N,
               C::ChangePasswords);
    addCommand(util, "BorrarAsientos1", QStringLiteral("Borrar Asientos..."), &TMenuFrm::BorrarAsientos1Click, Y, C::DeleteEntryRange);
    addCommand(util, "Preferencias1", QStringLiteral("Preferencias..."), &TMenuFrm::Preferencias1Click, N, {},
               "btnOpt");
    addCommand(util, "AplicarCorrectivo1", QStringLiteral("Aplicar Correctivo"), &TMenuFrm::AplicarCorrectivo1Click,
               N, C::ApplyCorrective);

    QMenu *ayuda = mb->addMenu(QStringLiteral("&Ayuda"));
    addCommand(ayuda, "HelpContent1", QStringLiteral("Ver &Manual"), &TMenuFrm::HelpContent1Click, N);
    // Questions go to a web service that this installation does not have.
    addCommand(ayuda, "Comentarios1", QStringLiteral("Hacer Consultas"), nullptr, N, {}, "btnComent");
    addCommand(ayuda, "HelpAbout1", QStringLiteral("Acerca de NUBO3..."), &TMenuFrm::HelpAbout1Click, N, {},
               "btnNubo");
    for (QMenu *menu : std::as_const(m_yearMenus))
        menu->setEnabled(false);
}

QWidget *TMenuFrm::buildCompanyPanel()
{
    m_companyPanel = new QFrame;
    m_companyPanel->setObjectName(QStringLiteral("pTitEmpre"));
    m_companyPanel->setFrameShape(QFrame::StyledPanel);
    m_companyPanel->setFixedHeight(290);
    auto *grid = new QGridLayout(m_companyPanel);
    auto *name = namedLabel("Lempre1");
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    m_companyLabels.insert(QStringLiteral("Lempre1"), name);
    grid->addWidget(name, 0, 0, 1, 4);
    const struct { const char *caption, *name; } rows[] = {
        {"Domicilio:", "ldom"},       {"Código postal:", "lcodpost"}, {"Localidad:", "lloc"},
        {"CUIT:", "LCuit1"},          {"Teléfonos:", "LTel1"},        {"Sucursal:", "LSuc1"},
        {"Ingresos Brutos:", "lbrut"}, {"Ganancias:", "lgan"},         {"E-mail:", "lemail"},
        {"Actividades:", "lactivs"},
    };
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
    connect(edit, &QPushButton::clicked, this, &TMenuFrm::btEdEmpreClick);
    grid->addWidget(edit, row, 3, Qt::AlignRight);
    grid->setColumnStretch(3, 1);
    return m_companyPanel;
}

FiscalYearPanel *TMenuFrm::buildSidePanel()
{
    m_years = new FiscalYearPanel(m_state, m_prompter);
    connect(m_years, &FiscalYearPanel::closeRequested, this, [this] { setSidePanelWidth(1); });
    connect(m_years, &FiscalYearPanel::yearSelected, this, [this] {
        enableYearCommands();
        Timer1Timer();
    });
    connect(m_years, &FiscalYearPanel::browsersStale, this, &TMenuFrm::ReopenBrowsers);
    connect(m_years, &FiscalYearPanel::companyStale, this, &TMenuFrm::RefreshCompanyPanel);

    m_btnLat = new QToolButton;
    m_btnLat->setObjectName(QStringLiteral("BtnLat"));
    m_btnLat->setText(QStringLiteral("»"));
    m_btnLat->setCheckable(true);
    m_btnLat->setChecked(true);
    m_btnLat->setToolTip(QStringLiteral("Abrir ventana ejercicios <F11>"));
    connect(m_btnLat, &QToolButton::clicked, this, &TMenuFrm::BtnLatClick);
    m_toolbar->insertWidget(m_toolbar->actions().value(0), m_btnLat);
    return m_years;
}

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
    if (Allowed(m_state.CurrentUserLevel, command))
        return true;
    m_prompter.showNotice(UnauthorizedMessage());
    return false;
}

void TMenuFrm::reportError(const QString &message)
{
    m_prompter.showError(message);
}

bool TMenuFrm::defaultLogIn()
{
    UsersFile file = LoadUsers(UsersPath());
    std::optional<LoggedUser> user;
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
    if (user->index >= 0)
        m_state.settings.config.CurrentUserIndex = user->index;
    return true;
}

void TMenuFrm::useCompany(const QString &company)
{
    m_state.CompanyFile() = m_state.DatabaseName() = company;
}

bool TMenuFrm::FormShow()
{
    if (!(m_logInDialog ? m_logInDialog(this) : defaultLogIn()))
        return false;

    m_toolbar->setVisible(screenWidth(this) > 900);
    QDir().mkpath(m_state.DataDir);

    QString error;
    const QString company = CompanyToOpen(m_state.CompanyFile(), m_state.DataDir, m_state.ProgramDir, &error);
    if (company.isEmpty())
        reportError(error);
    else if (company != m_state.CompanyFile().trimmed())
        m_state.CompanyFile() = m_state.DatabaseName() = company;

    writeSettings();
    m_user->setText(QStringLiteral(" Usuario: ") + m_state.CurrentUserName);
    setSidePanelWidth(SidePanelWidth(m_btnLat->isChecked(), screenWidth(this)));
    RefreshCompanyPanel();
    Timer1Timer();
    return true;
}

QString TMenuFrm::askDriveLetter()
{
    bool ok = false;
    const QString letter = QInputDialog::getItem(
        this, QStringLiteral("NUBO3"),
        QStringLiteral("Seleccione la letra del disco de red donde se encuentra el archivo que está abriendo:"),
        {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"),
         QStringLiteral("H")},
        0, false, &ok);
    return ok ? letter : QString();
}

void TMenuFrm::writeSettings()
{
    QString error;
    if (!WriteSettings(SettingsPath(), m_state.settings, &error))
        reportError(error);
}

bool TMenuFrm::prepareCompanySchema(const db::ConnectionParams &params)
{
    // The open company was checked when it was opened (and its file is in use).
    if (params.database == m_state.company.databaseName())
        return true;
    std::unique_ptr<QProgressDialog> window;
    SchemaCheckOptions options;
    options.workFolder = WorkFolder();
    options.mayUpgradeServer = Allowed(m_state.CurrentUserLevel, Command::ApplyCorrective);
    options.progress = [&](int done, int total, const QString &what) {
        if (!window) {
            window = std::make_unique<QProgressDialog>(QStringLiteral("Actualizando la empresa..."), QString(), 0, total, this);
            window->setObjectName(QStringLiteral("UpgradeProgress"));
            window->setWindowTitle(QStringLiteral("NUBO3"));
            window->setWindowModality(Qt::WindowModal);
            window->setMinimumDuration(500);
        }
        window->setLabelText(QStringLiteral("Actualizando la empresa a esta versión del programa...\n") + what);
        window->setValue(done);
        QCoreApplication::processEvents();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<QString> refused;
    if (const auto error = StoreRunner::errorOf([&] { refused = PrepareCompanySchema(params, options); }))
        refused = error;
    QApplication::restoreOverrideCursor();
    window.reset();
    if (refused)
        reportError(*refused);
    return !refused;
}

void TMenuFrm::RefreshCompanyPanel()
{
    if (!m_state.CompanyFile().isEmpty())
        m_state.DatabaseName() = ToDatabaseName(m_state.CompanyFile(), [this] { return askDriveLetter(); });
    const db::ConnectionParams previous = m_state.company.params();
    if (!prepareCompanySchema(m_state.companyParams())) {
        // The company that is really open stays open.
        m_state.CompanyFile() = m_state.DatabaseName() = previous.database;
        writeSettings();
        if (previous.database.isEmpty()) {
            m_state.connectCompany();
            enableYearCommands();
        }
        Timer1Timer();
        return;
    }
    m_state.connectCompany();
    m_state.CurrentFiscalYear = {};
    if (const auto error = StoreRunner::errorOf([&] {
        m_years->loadList();
        {
            auto tr = m_state.company.operation();
            m_state.companyData = LoadCompanyData(tr);
            tr.commit();
        }
        showCompanyData();

        m_years->selectRememberedYear();
        if (m_years->ensureSelection()) {
            m_years->selectFiscalYear(m_years->selectedYearId());
            m_state.CurrentFiscalYearLabel = m_years->selectedText();
        }
        m_years->list()->setFocus();
        if (m_chartOffer)
            OfferDefaultChart(m_state.company, false, m_chartOffer);
        else
            OfferDefaultChart(m_state.company, false, this);
        ReopenBrowsers();
        enableYearCommands();
        m_years->showCurrentYear(m_years->selectedText());

        auto tr = m_state.company.operation();
        const auto [from, to] = EntryDateRange(tr, m_years->anyActive(), m_state.CurrentFiscalYear);
        m_state.companyData.desdefecha = from;
        m_state.companyData.hastafecha = to;
        m_state.accountBounds = LoadAccountBounds(tr);
        ClampAccountRange(m_state.companyData, m_state.accountBounds);
        tr.commit();
    })) {
        enableYearCommands();
        reportError(*error);
    }
    Timer1Timer();
}

void TMenuFrm::ReopenBrowsers()
{
    // Each browser is opened again on the current company and year.
    if (m_accountBrowser)
        OpenAccountBrowser(-1);
    else if (m_entryBrowser)
        OpenEntryBrowser(-1);
}

int TMenuFrm::browserYearSelector() const
{
    if (m_years->count() == 0)
        return -2;
    if (m_years->anyActive())
        return 0;
    return m_years->selectedYearId();
}

void TMenuFrm::closeBrowsers()
{
    // The two browsers are exclusive.
    if (m_accountBrowser) {
        m_accountBrowser->close();
        m_accountBrowser = nullptr;
    }
    if (m_entryBrowser) {
        m_entryBrowser->close();
        delete m_entryBrowser;
    }
    updateCompanyPanel();
}

void TMenuFrm::OpenAccountBrowser(int mode)
{
    closeBrowsers();
    QCoreApplication::processEvents();
    TBrCtasFrm::Options options;
    options.selector = browserYearSelector();
    options.kind = mode;
    auto *browser = new TBrCtasFrm(m_state, m_prompter, options, m_browserArea);
    browser->setWindowFlags(Qt::Widget);
    browser->setWindowTitle(QString());
    browser->setOnClosed([this, browser] {
        if (m_accountBrowser == browser)
            m_accountBrowser = nullptr;
        updateCompanyPanel();
    });
    browser->setToggleYearPanel([this] { setSidePanelWidth(m_years->width() > 4 ? 1 : 150); });
    m_browserArea->layout()->addWidget(browser);
    m_accountBrowser = browser;
    updateCompanyPanel();
    browser->show();
    browser->FormShow();
}

void TMenuFrm::OpenEntryBrowser(int kind)
{
    closeBrowsers();
    if (!m_state.hasFiscalYear())
        return;
    QCoreApplication::processEvents();
    const int type = kind == 1 ? 2 : kind == 2 ? 3 : 0;
    auto *browser = new TBrAsiFrm(m_state, m_prompter, type, m_browserArea);
    browser->setWindowFlags(Qt::Widget);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setAccountChooser([this](const QString &search) { return ChooseAccount(m_state, m_prompter, this, search); });
    connect(browser, &QObject::destroyed, this, [this] { updateCompanyPanel(); });
    m_browserArea->layout()->addWidget(browser);
    m_entryBrowser = browser;
    updateCompanyPanel();
    browser->show();
    browser->FormShow();
}

void TMenuFrm::updateCompanyPanel()
{
    // A browser takes the whole central area; the company panel is the background behind it.
    const bool browserOpen = m_accountBrowser || m_entryBrowser;
    m_companyPanel->setVisible(height() >= 460 && !browserOpen);
}

TBrAsiFrm *TMenuFrm::entryBrowser() const
{
    return m_entryBrowser;
}

void TMenuFrm::AccEntry1Click()
{
    OpenEntryBrowser(-1);
}

void TMenuFrm::Configuration1Click()
{
    TEdConceptsForm form(m_state, m_prompter, false, this);
    form.exec();
}

void TMenuFrm::Configuration2Click()
{
    TEdConceptsForm form(m_state, m_prompter, true, this);
    form.exec();
}

void TMenuFrm::TipComproCClick()
{
    TTipComproForm form(m_state, m_prompter, false, this);
    form.exec();
}

void TMenuFrm::TipComproVClick()
{
    TTipComproForm form(m_state, m_prompter, true, this);
    form.exec();
}

void TMenuFrm::Exportar1Click()
{
    TDlgIVAFrm dialog(m_state, m_prompter, this);
    dialog.exec();
}

void TMenuFrm::Discontinuidad1Click()
{
    TFaltaForm form(m_state, m_prompter, this);
    if (form.FormShow())
        form.exec();
}

void TMenuFrm::iposdeoperacin1Click()
{
    TOperFrm form(m_state, m_prompter, u'C', this);
    form.exec();
    update();
}

void TMenuFrm::iposdeOperacin2Click()
{
    TOperFrm form(m_state, m_prompter, u'V', this);
    form.exec();
    update();
}

void TMenuFrm::Generate1Click()
{
    TFDlgInfMin dialog(m_state, m_prompter, this);
    dialog.exec();
}

void TMenuFrm::Import1Click()
{
    TImportPackForm dialog(m_state, m_prompter, this);
    dialog.exec();
    if (dialog.imported())
        ReopenBrowsers();
}

void TMenuFrm::ImportarFacturasElectrnicas1Click()
{
    TImportCitiForm dialog(m_state, m_prompter, this);
    dialog.exec();
    ReopenBrowsers();
}

void TMenuFrm::Importar2Click()
{
    TDlgImporTxtForm dialog(m_state, m_prompter, this);
    dialog.exec();
    ReopenBrowsers();
}

void TMenuFrm::EliminarUltimoLoteImportado1Click()
{
    StoreRunner(m_state.company, m_prompter).run([this] {
        m_state.LastImportLot = DeleteLastImportLot(m_state.company, m_prompter);
    });
    ReopenBrowsers();
}

void TMenuFrm::BorrarAsientos1Click()
{
    TFDlgBorrar dialog(m_state, m_prompter, this);
    dialog.exec();
    ReopenBrowsers();
}

void TMenuFrm::Generarasientodecierre1Click()
{
    TDlgCierreForm dialog(m_state, m_prompter, this);
    dialog.exec();
    // The year list shows the new flags and the current year its new ids.
    if (dialog.changed())
        RefreshCompanyPanel();
}

void TMenuFrm::AsientosTipo1Click()
{
    TTipAsiForm list(m_state, m_prompter, false, this);
    list.exec();
}

void TMenuFrm::Moverdatos1Click()
{
    TDlgMoveFrm dialog(m_state, m_prompter, this);
    if (!dialog.FormShow())
        return;
    if (dialog.exec() == QDialog::Accepted)
        ReopenBrowsers();
}

QString TMenuFrm::ResultsFolder() const
{
    return ::ResultsFolder(m_state.settings.config.CompanyFile, m_state.DataDir, m_state.settings.config.SaveRemote);
}

void TMenuFrm::showCompanyData()
{
    const CompanyData &d = m_state.companyData;
    const std::pair<const char *, QString> values[] = {
        {"Lempre1", d.nombre},   {"ldom", d.domicilio}, {"lcodpost", d.codpostal},
        {"lloc", d.ciudad},      {"LCuit1", d.cuit},    {"LTel1", d.telefonos},
        {"LSuc1", QStringLiteral("%1").arg(d.sucursal, 3, 10, QLatin1Char('0'))},
        {"lbrut", d.ingbrut},    {"lgan", d.ganancias}, {"lemail", d.email},
        {"lactivs", d.Actividades},
    };
    for (const auto &[name, value] : values)
        m_companyLabels.value(QString::fromLatin1(name))->setText(value);
}

void TMenuFrm::enableYearCommands()
{
    const bool year = m_state.hasFiscalYear();
    for (QAction *action : std::as_const(m_yearCommands))
        action->setEnabled(year && m_built.contains(action));
    for (QMenu *menu : std::as_const(m_yearMenus))
        menu->setEnabled(year);
}

void TMenuFrm::Timer1Timer()
{
    m_years->ensureSelection();
    m_years->rememberSelection();
    if (m_years->width() > 30)
        m_btnLat->setChecked(true);
    else if (m_years->width() < 30)
        m_btnLat->setChecked(false);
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
    updateCompanyPanel();
}

bool TMenuFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::MouseButtonDblClick)
        showHiddenVoucherTypes();
    return QMainWindow::eventFilter(watched, event);
}

void TMenuFrm::showHiddenVoucherTypes()
{
    m_commands.value(QStringLiteral("TipComproC"))->setVisible(true);
    m_commands.value(QStringLiteral("TipComproV"))->setVisible(true);
}

void TMenuFrm::showAsRemembered()
{
    const tSysConfig &sys = m_state.settings.sys;
    if (sys.MainWidth > 0 && sys.MainHeight > 0) {
        const QRect wanted(sys.MainLeft, sys.MainTop, sys.MainWidth, sys.MainHeight);
        // A screen gone since (a laptop off its monitor) does not take the window with it.
        const QScreen *screen = QApplication::screenAt(wanted.center());
        if (screen) {
            setGeometry(wanted);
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
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    sys.MainLeft = normal.x();
    sys.MainTop = normal.y();
    sys.MainWidth = normal.width();
    sys.MainHeight = normal.height();
    sys.MainMaximized = isMaximized();
    writeSettings();
    closeBrowsers();
    MakeDailyCopy(m_state.company, WorkFolder(), QDate::currentDate());
    RememberCheckedCompany(m_state.company.databaseName(), WorkFolder());
    event->accept();
}

void TMenuFrm::FileNew1Click()
{
    if (!TNewBookFrm::Run(m_state, m_prompter, this))
        return;
    writeSettings();
    RefreshCompanyPanel();
}

void TMenuFrm::FileOpen1Click()
{
    const ConfigSection before = m_state.settings.config;
    if (!TDlgConectForm::Run(m_state, m_prompter, this, [this] { return askDriveLetter(); }))
        return;
    // A file that does not open leaves the program, and nubo.ini, on the company really open;
    // the caption follows at once, not at the timer's next turn.
    const auto stayOnPrevious = [&] {
        m_state.settings.config = before;
        m_state.connectCompany();
        Timer1Timer();
    };
    if (!prepareCompanySchema(m_state.companyParams())) {
        stayOnPrevious();
        return;
    }
    m_state.connectCompany();
    if (!StoreRunner(m_state.company, m_prompter).operation([](db::Transaction &tr) { LoadCompanyData(tr); })) {
        stayOnPrevious();
        return;
    }
    writeSettings();
    RefreshCompanyPanel();
}

void TMenuFrm::btEdEmpreClick()
{
    if (TEdEmpreFrm::Run(m_state, m_prompter, this))
        RefreshCompanyPanel();
}

void TMenuFrm::UtilCopy1Click()
{
    TImport1Form dialog(m_state, m_prompter, this, [this] { return askDriveLetter(); });
    dialog.exec();
    RefreshCompanyPanel();
}

void TMenuFrm::UtilBackupCopy1Click()
{
    BackupCurrentCompany(m_state, m_prompter);
}

void TMenuFrm::UtilBackup1Click()
{
    RestoreCompanyBackup(m_state, m_prompter);
}

void TMenuFrm::Verificarlaempresa1Click()
{
    VerifyCurrentCompany(m_state, m_prompter);
}

void TMenuFrm::FileExit1Click()
{
    close();
}

void TMenuFrm::Usuarios1Click()
{
    UserTable users = ReadUsers(UsersPath());
    TEdUsersFrm form(users, UsersPath(), m_prompter, this);
    form.exec();
}

void TMenuFrm::FilePass1Click()
{
    UserTable users = ReadUsers(UsersPath());
    TEdPassForm form(TEdPassForm::Mode::Change, users, UsersPath(), m_prompter, this);
    form.exec();
}

void TMenuFrm::Preferencias1Click()
{
    TOptionsForm form(m_state.settings, SettingsPath(), m_prompter, this);
    form.exec();
}

void TMenuFrm::AplicarCorrectivo1Click()
{
    const QString script = m_prompter.openFileName(QStringLiteral("Aplicar Correctivo"), m_state.DataDir,
                                                   QStringLiteral("Archivos Correctivos (*.sql)"));
    if (script.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const db::CorrectiveResult result = db::ApplyCorrectiveScript(m_state.company, script, m_state.settings.database.Isql);
    QApplication::restoreOverrideCursor();
    if (result.applied)
        m_prompter.showNotice(QStringLiteral("Correctivo aplicado"));
    else
        m_prompter.showError(QStringLiteral("Se produjo un error al intentar aplicar el correctivo") + QStringLiteral("\n\n")
                             + result.output.trimmed());
    RefreshCompanyPanel();
}

void TMenuFrm::HelpContent1Click()
{
    QDesktopServices::openUrl(QUrl(ManualAddress));
}

void TMenuFrm::HelpAbout1Click()
{
    QDialog about(this);
    about.setObjectName(QStringLiteral("AboutBox"));
    about.setWindowTitle(QStringLiteral("Acerca de NUBO3"));
    auto *v = new QVBoxLayout(&about);
    auto *text = new QLabel(QStringLiteral("<h2>NUBO3</h2><p>Contabilidad por partida doble para pequeñas empresas "
                                           "y estudios contables.</p><p>Libros Diario, Mayor, Sumas y Saldos, "
                                           "Libro IVA, Posición IVA y archivos para los aplicativos.</p>"));
    text->setWordWrap(true);
    v->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    v->addWidget(buttons);
    about.exec();
}

TBrCtasFrm *TMenuFrm::accountBrowser() const
{
    return m_accountBrowser;
}

#pragma once

#include "base/permissions.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

struct AppState;
namespace db { struct ConnectionParams; }
class Prompter;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class TBrCtasFrm;
class TBrAsiFrm;
class ReportCommands;
class FiscalYearPanel;

// The main window: the company panel, the fiscal-year side panel, the menus and the toolbar
// from which every other window opens.
class TMenuFrm : public QMainWindow
{
    Q_OBJECT

public:
    TMenuFrm(AppState &state, Prompter &prompter, QWidget *parent = nullptr);
    ~TMenuFrm() override;

    // First display: log-in, the demo company when the last one is gone, the first refresh.
    // False when the log-in was refused or cancelled: the program ends.
    bool FormShow();
    // The company named on the command line, opened instead of the last one (before FormShow).
    void useCompany(const QString &company);

    // Shows the window where it was left (maximized the first time).
    void showAsRemembered();

    // Reopens the current company and reloads everything the window shows.
    void RefreshCompanyPanel();
    // Reopens the window's own connection and whichever browser was open.
    void ReopenBrowsers();
    // Closes any open browser and opens the account browser: mode -1 accounts, 1 providers,
    // 2 customers.
    void OpenAccountBrowser(int mode);
    TBrCtasFrm *accountBrowser() const;
    QString ResultsFolder() const;
    // Opens the entry browser in the central area on the current year; `kind` -1 lists all
    // entries, 1 purchases, 2 sales.
    void OpenEntryBrowser(int kind);
    TBrAsiFrm *entryBrowser() const;

    // The side panel's width for a screen of this width (1 when the panel is closed).
    static int SidePanelWidth(bool open, int screenWidth);

    // Replaces the log-in dialog (tests answer it without a modal loop).
    using LogInDialog = std::function<bool(TMenuFrm *)>;
    void setLogInDialog(LogInDialog dialog) { m_logInDialog = std::move(dialog); }

    // Replaces the dialog that offers the standard chart: gives 4 or 5 levels, 0 when declined.
    using ChartOffer = std::function<int()>;
    void setChartOffer(ChartOffer offer) { m_chartOffer = std::move(offer); }

    // A command by its menu item's name, for the toolbar, the tests and the permission check.
    QAction *command(const QString &name) const { return m_commands.value(name); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Commands
    void FileNew1Click();
    void FileOpen1Click();
    void btEdEmpreClick();
    void UtilCopy1Click();
    void UtilBackupCopy1Click();
    void UtilBackup1Click();
    void Verificarlaempresa1Click();
    void FileExit1Click();
    void Usuarios1Click();
    void FilePass1Click();
    void Preferencias1Click();
    void AplicarCorrectivo1Click();
    void HelpContent1Click();
    void HelpAbout1Click();
    void AccAccounts1Click() { OpenAccountBrowser(-1); }
    void Providers1Click() { OpenAccountBrowser(1); }
    void Customers1Click() { OpenAccountBrowser(2); }
    void AccEntry1Click();
    void Purchases1Click() { OpenEntryBrowser(1); }
    void Sales1Click() { OpenEntryBrowser(2); }
    void BorrarAsientos1Click();
    void Importar2Click();
    void ImportarFacturasElectrnicas1Click();
    void Generate1Click();
    void Import1Click();
    void EliminarUltimoLoteImportado1Click();
    void Generarasientodecierre1Click();
    void AsientosTipo1Click();
    void Moverdatos1Click();
    void Configuration1Click();
    void Configuration2Click();
    void TipComproCClick();
    void TipComproVClick();
    void Exportar1Click();
    void Discontinuidad1Click();
    void iposdeoperacin1Click();
    void iposdeOperacin2Click();
    void ReportAccounts1Click();
    void ReportBalance1Click();
    void ReportDigest1Click();
    void InfoDiario1Click();
    void ReportGlobal1Click();
    void ReportLedger1Click();
    void AnlisisdeCuenta1Click();
    void LibroIVA1Click();
    void IVAVentas1Click();
    void ReportVat1Click();
    void Compras2Click();
    void Providers2Click();
    void ReportSales1Click();
    void Customers2Click();

    void Timer1Timer();
    void BtnLatClick();

    void buildMenus();
    QWidget *buildCompanyPanel();
    FiscalYearPanel *buildSidePanel();
    void addCommand(QMenu *menu, const char *name, const QString &caption, void (TMenuFrm::*handler)(),
                    bool needsYear, std::optional<Command> permission = {}, const char *button = nullptr);
    bool authorized(Command command);
    void enableYearCommands();
    void showCompanyData();
    void setSidePanelWidth(int width);
    void showHiddenVoucherTypes();
    bool defaultLogIn();
    void reportError(const QString &message);
    // Brings the company about to be opened to this program's schema, showing progress; false,
    // after saying why, when it cannot be opened.
    bool prepareCompanySchema(const db::ConnectionParams &params);
    void writeSettings();
    QString askDriveLetter();
    void closeBrowsers();
    void updateCompanyPanel();
    int browserYearSelector() const;

    AppState &m_state;
    Prompter &m_prompter;
    std::unique_ptr<ReportCommands> m_reports;
    LogInDialog m_logInDialog;
    ChartOffer m_chartOffer;

    QMap<QString, QAction *> m_commands;
    QList<QAction *> m_yearCommands;
    QList<QMenu *> m_yearMenus;
    QMap<QAction *, std::optional<Command>> m_permissions;
    QList<QAction *> m_built; // commands whose window exists; the others stay disabled
    QToolBar *m_toolbar = nullptr;

    QFrame *m_companyPanel = nullptr;
    FiscalYearPanel *m_years = nullptr;
    QLabel *m_user = nullptr;
    QToolButton *m_btnLat = nullptr;
    QMap<QString, QLabel *> m_companyLabels;
    QTimer *m_timer = nullptr;
    QWidget *m_browserArea = nullptr; // the central area where the browsers live
    QPointer<TBrCtasFrm> m_accountBrowser;
    QPointer<TBrAsiFrm> m_entryBrowser;
};

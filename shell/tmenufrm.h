#pragma once

#include "base/permissions.h"

#include <QMainWindow>
#include <QMap>
#include <functional>
#include <memory>

struct AppState;
class Prompter;
class QAction;
class QFrame;
class QLabel;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class TBrCtasFrm;
class TBrAsiFrm;
class CommandSet;
class CompanySession;
class FiscalYearPanel;
class MainCommands;
class WindowHost;

// The main window: the company panel, the fiscal-year side panel, the menus and the toolbar
// from which every other window opens. The commands come from the command table, the company
// from the session, the browsers live in the window host.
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
    void setChartOffer(ChartOffer offer);

    // A command by its menu item's name, for the toolbar, the tests and the permission check.
    QAction *command(const QString &name) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Timer1Timer();
    void BtnLatClick();

    void buildMenus();
    QWidget *buildCompanyPanel();
    QWidget *buildCentralArea();
    void connectParts();
    bool authorized(Command command);
    void enableYearCommands();
    void showCompanyData();
    void setSidePanelWidth(int width);
    bool defaultLogIn();
    void updateCompanyPanel();
    int browserYearSelector() const;

    AppState &m_state;
    Prompter &m_prompter;
    LogInDialog m_logInDialog;

    FiscalYearPanel *m_years;
    std::unique_ptr<CompanySession> m_session;
    std::unique_ptr<WindowHost> m_host;
    std::unique_ptr<MainCommands> m_handlers;
    std::unique_ptr<CommandSet> m_commands;
    QToolBar *m_toolbar = nullptr;

    QFrame *m_companyPanel = nullptr;
    QLabel *m_user = nullptr;
    QToolButton *m_btnLat = nullptr;
    QMap<QString, QLabel *> m_companyLabels;
    QTimer *m_timer = nullptr;
};

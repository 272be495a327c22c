#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

struct AppState;
class Prompter;
class QWidget;
class TBrAsiFrm;
class TBrCtasFrm;

// The main window's central area and the browsers that live in it: the account browser and the
// entry browser, one at a time, each opened on the current company and year.
class WindowHost : public QObject
{
    Q_OBJECT

public:
    // `yearSelector` gives the fiscal-year selector the account browser starts on.
    WindowHost(AppState &state, Prompter &prompter, QWidget *window, std::function<int()> yearSelector);

    // Makes the area "pBrowsers" in `parent`; called once, before any browser opens.
    QWidget *createArea(QWidget *parent);

    // Closes any open browser and opens the account browser: mode -1 accounts, 1 providers,
    // 2 customers.
    void openAccountBrowser(int mode);
    // Opens the entry browser on the current year; `kind` -1 lists all entries, 1 purchases,
    // 2 sales. Without a current year only the open browser closes.
    void openEntryBrowser(int kind);
    // Opens whichever browser was open again, on the current company and year.
    void reopenBrowsers();
    void closeBrowsers();

    bool anyOpen() const;
    TBrCtasFrm *accountBrowser() const;
    TBrAsiFrm *entryBrowser() const;

Q_SIGNALS:
    // A browser opened or closed: the company panel behind them follows.
    void browsersChanged();
    // F11 in a browser: the fiscal-year panel opens or closes.
    void yearPanelToggled();

private:
    void place(QWidget *browser);

    AppState &m_state;
    Prompter &m_prompter;
    QWidget *m_window;
    std::function<int()> m_yearSelector;
    QWidget *m_area = nullptr;
    QPointer<TBrCtasFrm> m_accountBrowser;
    QPointer<TBrAsiFrm> m_entryBrowser;
};

/*
 * Hosts the account and entry browsers, one at a time, as plain child widgets in a zero-margin
 * vertical layout inside the area that createArea builds. Each open first closes whatever browser
 * is there, then builds the new one, adds it to the area through place and shows it. The QPointer
 * members become null when a browser is destroyed, so anyOpen and the getters also reflect closes
 * made from inside a browser. Every open and close emits browsersChanged.
 */
#include "shell/windowhost.h"

#include "accounts/ui/chooseaccount.h"
#include "accounts/ui/tbrctasfrm.h"
#include "base/appstate.h"
#include "entries/ui/tbrasifrm.h"

#include <QCoreApplication>
#include <QVBoxLayout>

WindowHost::WindowHost(AppState &state, Prompter &prompter, QWidget *window, std::function<int()> yearSelector)
    : m_state(state), m_prompter(prompter), m_window(window), m_yearSelector(std::move(yearSelector))
{
}

QWidget *WindowHost::createArea(QWidget *parent)
{
    m_area = new QWidget(parent);
    m_area->setObjectName(QStringLiteral("pBrowsers"));
    auto *browsers = new QVBoxLayout(m_area);
    browsers->setContentsMargins(0, 0, 0, 0);
    return m_area;
}

void WindowHost::reopenBrowsers()
{
    // -1 reopens either browser in its default mode (accounts, or all entries), whatever mode it
    // had before.
    if (m_accountBrowser)
        openAccountBrowser(-1);
    else if (m_entryBrowser)
        openEntryBrowser(-1);
}

void WindowHost::closeBrowsers()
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
    // Emitted even when nothing was open.
    Q_EMIT browsersChanged();
}

void WindowHost::openAccountBrowser(int mode)
{
    closeBrowsers();
    QCoreApplication::processEvents();
    TBrCtasFrm::Options options;
    options.selector = m_yearSelector();
    options.kind = mode;
    auto *browser = new TBrCtasFrm(m_state, m_prompter, options, m_area);
    browser->setWindowFlags(Qt::Widget);
    browser->setWindowTitle(QString());
    // Clears the member only while it still points at this browser, so a late close of a replaced
    // browser leaves the newer one tracked.
    browser->setOnClosed([this, browser] {
        if (m_accountBrowser == browser)
            m_accountBrowser = nullptr;
        Q_EMIT browsersChanged();
    });
    browser->setToggleYearPanel([this] { Q_EMIT yearPanelToggled(); });
    m_accountBrowser = browser;
    place(browser);
    browser->FormShow();
}

void WindowHost::openEntryBrowser(int kind)
{
    closeBrowsers();
    if (!m_state.hasFiscalYear())
        return;
    QCoreApplication::processEvents();
    // Maps kind to the browser's type: 1 gives 2, 2 gives 3, and -1 or any other value gives 0.
    const int type = kind == 1 ? 2 : kind == 2 ? 3 : 0;
    auto *browser = new TBrAsiFrm(m_state, m_prompter, type, m_area);
    browser->setWindowFlags(Qt::Widget);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setAccountChooser(
        [this](const QString &search) { return ChooseAccount(m_state, m_prompter, m_window, search); });
    // The entry browser deletes itself on close, and its destruction alone reports the change.
    connect(browser, &QObject::destroyed, this, &WindowHost::browsersChanged);
    m_entryBrowser = browser;
    place(browser);
    browser->FormShow();
}

void WindowHost::place(QWidget *browser)
{
    m_area->layout()->addWidget(browser);
    Q_EMIT browsersChanged();
    browser->show();
}

bool WindowHost::anyOpen() const
{
    return m_accountBrowser || m_entryBrowser;
}

TBrCtasFrm *WindowHost::accountBrowser() const
{
    return m_accountBrowser;
}

TBrAsiFrm *WindowHost::entryBrowser() const
{
    return m_entryBrowser;
}

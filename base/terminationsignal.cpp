#include "base/terminationsignal.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array Signals{SIGTERM, SIGHUP};

// The handler may only write to a descriptor; the event loop reads the other end.
int g_pair[2] = {-1, -1};

void defaultActions()
{
    for (int s : Signals)
        std::signal(s, SIG_DFL);
}

void onSignal(int)
{
    const char byte = 1;
    // A full socket already holds a wake-up: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
}

void ownActions(TerminationSignal::Catch which)
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : Signals)
        if (s == SIGTERM || which == TerminationSignal::Catch::Both)
            sigaction(s, &action, nullptr);
}

} // namespace

TerminationSignal::TerminationSignal(std::function<void()> quit, Catch which, QObject *parent)
    : QObject(parent), m_quit(std::move(quit))
{
    Q_ASSERT(g_pair[0] < 0);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0)
        return; // the default actions stay
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignal::received);
    ownActions(which);
}

bool TerminationSignal::reclaim()
{
    if (!m_notifier)
        return true;
    // Held back from this thread between the look and the new actions.
    sigset_t held, previous;
    sigemptyset(&held);
    for (int s : Signals)
        sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &previous);
    char byte = 0;
    const bool came = !m_notifier->isEnabled() || ::recv(g_pair[1], &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    if (came)
        defaultActions();
    else
        ownActions(Catch::Both);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!came)
        return true;
    m_notifier->setEnabled(false);
    return false;
}

TerminationSignal::~TerminationSignal()
{
    if (g_pair[0] < 0)
        return;
    defaultActions();
    delete m_notifier;
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
}

void TerminationSignal::received()
{
    char bytes[16];
    while (::read(g_pair[1], bytes, sizeof bytes) > 0) { }
    m_notifier->setEnabled(false);
    // Asked twice, or while closing: the process ends.
    defaultActions();
    m_quit();
}

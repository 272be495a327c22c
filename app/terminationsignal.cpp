#include "app/terminationsignal.h"

#include <QSocketNotifier>

#include <array>
#include <csignal>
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

void ownActions()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : Signals)
        sigaction(s, &action, nullptr);
}

} // namespace

TerminationSignal::TerminationSignal(std::function<void()> quit, QObject *parent)
    : QObject(parent), m_quit(std::move(quit))
{
    Q_ASSERT(g_pair[0] < 0);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0)
        return; // the default actions stay
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignal::received);
    ownActions();
}

void TerminationSignal::reclaim()
{
    if (m_notifier && m_notifier->isEnabled())
        ownActions();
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
    while (::read(g_pair[1], bytes, sizeof bytes) > 0) {
    }
    m_notifier->setEnabled(false);
    // Asked twice, or while closing: the process ends.
    defaultActions();
    m_quit();
}

#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// When the session ends or the system stops, the process is asked to end with SIGTERM (SIGHUP
// when its terminal goes). The embedded engine catches SIGTERM for itself and shuts its
// connections down, leaving a window that can no longer reach its company and a process that
// never ends. While one of these lives, those signals run `quit` from the event loop instead,
// so the program closes as it does when its window is closed. A second signal, or one that
// arrives while `quit` runs, ends the process as it would by default. One at a time.
class TerminationSignal : public QObject
{
public:
    // Both signals, or SIGTERM alone while the program starts: SIGHUP's default action already
    // ends the process, and the engine never takes it.
    enum class Catch { Both, TermOnly };

    explicit TerminationSignal(std::function<void()> quit, Catch which = Catch::Both, QObject *parent = nullptr);
    ~TerminationSignal() override;

    // Catches both signals from now on, taking them back from a handler set since: the embedded
    // engine sets its own on its first attachment, passing them on to this one until then. False,
    // with the default actions back, when one came already (`quit` runs for none that waits): the
    // engine may have shut its connections down, so the caller ends.
    bool reclaim();

private:
    void received();

    std::function<void()> m_quit;
    QSocketNotifier *m_notifier = nullptr;
};

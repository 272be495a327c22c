#include "app/terminationsignal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <gtest/gtest.h>

#include <csignal>

namespace {

void (*currentAction(int signal))(int)
{
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

} // namespace

// Each signal that ends a session reaches `quit` from the event loop, once; from then on, and
// once the object is gone, the signal ends the process again.
TEST(TerminationSignalTest, SignalQuitsOnceFromTheEventLoopThenEndsTheProcess)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        int quits = 0;
        {
            const TerminationSignal terminate([&quits] { ++quits; });
            ASSERT_NE(currentAction(signal), SIG_DFL);
            std::raise(signal);
            EXPECT_EQ(quits, 0) << "quit ran inside the signal handler";
            for (int i = 0; i < 100 && quits == 0; ++i)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            EXPECT_EQ(quits, 1);
            EXPECT_EQ(currentAction(SIGTERM), SIG_DFL);
            EXPECT_EQ(currentAction(SIGHUP), SIG_DFL);
        }
        {
            const TerminationSignal unused([] {});
        }
        EXPECT_EQ(currentAction(signal), SIG_DFL);
    }
}

// A handler set after ours (the embedded engine sets one on its first attachment) gives the
// signals back when reclaimed; once one was received they keep their default action.
TEST(TerminationSignalTest, ReclaimTakesTheSignalsBackUntilOneIsReceived)
{
    int quits = 0;
    TerminationSignal terminate([&quits] { ++quits; });
    const auto own = currentAction(SIGTERM);
    struct sigaction other = {};
    other.sa_handler = SIG_IGN;
    sigaction(SIGTERM, &other, nullptr);
    terminate.reclaim();
    EXPECT_EQ(currentAction(SIGTERM), own);
    std::raise(SIGTERM);
    for (int i = 0; i < 100 && quits == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(quits, 1);
    terminate.reclaim();
    EXPECT_EQ(currentAction(SIGTERM), SIG_DFL);
    EXPECT_EQ(currentAction(SIGHUP), SIG_DFL);
}

#include "base/terminationsignal.h"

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

// While the program starts only SIGTERM is caught. Reclaimed, both are, also from a handler set
// since (the embedded engine sets one on its first attachment); once one was received they keep
// their default action.
TEST(TerminationSignalTest, ReclaimTakesBothSignalsBackUntilOneIsReceived)
{
    int quits = 0;
    TerminationSignal terminate([&quits] { ++quits; }, TerminationSignal::Catch::TermOnly);
    const auto own = currentAction(SIGTERM);
    EXPECT_NE(own, SIG_DFL);
    EXPECT_EQ(currentAction(SIGHUP), SIG_DFL);
    struct sigaction other = {};
    other.sa_handler = SIG_IGN;
    sigaction(SIGTERM, &other, nullptr);
    EXPECT_TRUE(terminate.reclaim());
    EXPECT_EQ(currentAction(SIGTERM), own);
    EXPECT_EQ(currentAction(SIGHUP), own);
    std::raise(SIGHUP);
    for (int i = 0; i < 100 && quits == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(terminate.reclaim());
    EXPECT_EQ(currentAction(SIGTERM), SIG_DFL);
    EXPECT_EQ(currentAction(SIGHUP), SIG_DFL);
}

// A signal that came while the program started and was not handled yet: reclaiming says so and
// gives the signals their default action back; `quit` never runs.
TEST(TerminationSignalTest, ASignalWaitingWhenReclaimedIsLeftToTheCaller)
{
    int quits = 0;
    TerminationSignal terminate([&quits] { ++quits; }, TerminationSignal::Catch::TermOnly);
    std::raise(SIGTERM);
    EXPECT_FALSE(terminate.reclaim());
    EXPECT_EQ(currentAction(SIGTERM), SIG_DFL);
    EXPECT_EQ(currentAction(SIGHUP), SIG_DFL);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(quits, 0);
}

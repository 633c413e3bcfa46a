#include "GenerousWait.h"

#include <Concurrency/cEvent.h>
#include <Concurrency/cThread.h>
#include <Logging/Logging.h>
#include <Support/LogTest.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tevrak;
using namespace tevrak::Concurrency;
using tevrak::test::kGenerousWait;

namespace
{
    class cThreadTest : public test::cLogTest
    {
    };

    // What an entry works on: it waits for the test to open the gate, counts its run and says it has finished.
    struct sWork
    {
        cEvent gate;
        cEvent finished;
        std::atomic<int> runs{0};

        sWork()
        {
            gate.Create(eResetKind::Manual, eInitialState::NotSignalled);
            finished.Create(eResetKind::Manual, eInitialState::NotSignalled);
        }
    };

    void DoWork(void* const userData)
    {
        auto& work = *static_cast<sWork*>(userData);
        work.gate.Wait(kGenerousWait);
        ++work.runs;
        work.finished.Signal();
    }
}

TEST_F(cThreadTest, EntryRunsWithItsArgumentAndWaitForExitForgetsTheThread)
{
    sWork work;
    cThread thread;
    {
        // The pointer is copied before Start returns, so the variable holding it may go at once.
        void* const userData = &work;
        ASSERT_EQ(thread.Start(&DoWork, userData), Results::Success);
    }
    EXPECT_TRUE(thread.IsHeld());
    work.gate.Signal();
    EXPECT_EQ(thread.WaitForExit(kGenerousWait), Results::Success);
    EXPECT_FALSE(thread.IsHeld());
    EXPECT_EQ(work.runs, 1);
    // Ended and already waited for: nothing is held, so a second wait fails without touching a thread.
    EXPECT_EQ(thread.WaitForExit(0), Results::Failure);
}

TEST_F(cThreadTest, StartWhileHeldFailsEvenAfterTheThreadEndedUntilClosed)
{
    sWork work;
    work.gate.Signal();
    cThread thread;
    ASSERT_EQ(thread.Start(&DoWork, &work), Results::Success);
    ASSERT_EQ(work.finished.Wait(kGenerousWait), Results::Success);

    EXPECT_EQ(thread.Start(&DoWork, &work), Results::Failure);
    EXPECT_TRUE(thread.IsHeld());
    EXPECT_EQ(thread.Close(), Results::Success);
    EXPECT_FALSE(thread.IsHeld());
    EXPECT_EQ(thread.Close(), Results::Success);

    ASSERT_EQ(thread.Start(&DoWork, &work), Results::Success);
    EXPECT_EQ(thread.WaitForExit(kGenerousWait), Results::Success);
    EXPECT_EQ(work.runs, 2);

    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "An attempt was made to start a thread that was already running");
}

TEST_F(cThreadTest, TimedOutWaitAndCloseLeaveTheThreadRunning)
{
    sWork work;
    cThread thread;
    ASSERT_EQ(thread.Start(&DoWork, &work), Results::Success);
    EXPECT_EQ(thread.WaitForExit(20), Results::TimeOut);
    EXPECT_TRUE(thread.IsHeld());
    EXPECT_EQ(work.runs, 0);

    EXPECT_EQ(thread.Close(), Results::Success);
    EXPECT_FALSE(thread.IsHeld());
    work.gate.Signal();
    EXPECT_EQ(work.finished.Wait(kGenerousWait), Results::Success);
    EXPECT_EQ(work.runs, 1);
}

TEST_F(cThreadTest, DestroyingTheObjectOfARunningThreadKeepsTheProgramAndTheThreadAlive)
{
    sWork work;
    {
        cThread thread;
        ASSERT_EQ(thread.Start(&DoWork, &work), Results::Success);
    }
    work.gate.Signal();
    EXPECT_EQ(work.finished.Wait(kGenerousWait), Results::Success);
    EXPECT_EQ(work.runs, 1);
}

namespace
{
    // Outlives every thread, so threads let go without a wait may still count after the test has looked.
    std::atomic<int> s_quickRuns{0};

    void CountRun(void*)
    {
        ++s_quickRuns;
    }
}

TEST_F(cThreadTest, ManyQuickThreadsEachRunOnceWhetherWaitedForOrLetGo)
{
    constexpr int kThreads = 200;
    for (int i = 0; i < kThreads; ++i)
    {
        cThread thread;
        ASSERT_EQ(thread.Start(&CountRun, nullptr), Results::Success);
        if (i % 2 == 0)
        {
            ASSERT_EQ(thread.WaitForExit(kGenerousWait), Results::Success);
        }
    }
    for (int spins = 0; s_quickRuns < kThreads && spins < 1000; ++spins)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(s_quickRuns, kThreads);
}

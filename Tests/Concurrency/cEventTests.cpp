/*
 * Checks what an event's waits return as it is created, signalled, waited on and closed. Each test
 * owns its event as a local, and the tests with threads share it by reference and join those
 * threads before reading what they counted or stored. Waits of zero or a few milliseconds probe
 * the state without stalling the run. The hand-over test bounds its waits with kGenerousWait, so a
 * lost signal there ends as a failed check rather than a hang.
 */
#include "GenerousWait.h"

#include <Concurrency/cEvent.h>
#include <Logging/Logging.h>
#include <Support/LogTest.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

using namespace tevrak;
using namespace tevrak::Concurrency;
using tevrak::test::kGenerousWait;

namespace
{
    class cEventTest : public test::cLogTest
    {
    };

    struct sStateCase
    {
        eResetKind resetKind;
        eInitialState initialState;
        cResult firstWait;
        cResult secondWait;
    };
}

TEST_F(cEventTest, WaitOnAnEventNeverCreatedFailsAndSaysSo)
{
    // The wait has no time-out, so it must fail at once: a call that blocked on the missing event
    // would never return. The message is looked for at index 1, and the size check before it keeps
    // that access within the lines.
    cEvent event;
    EXPECT_EQ(event.Wait(kNoTimeOut), Results::Failure);
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "An attempt was made to wait for an event that hadn't been initialized");
}

TEST_F(cEventTest, InitialStateAndResetKindDecideWhatWaitsSee)
{
    // In the first row the first wait uses up the signal, so the second one times out. In the
    // third row the manual event stays signalled, so both waits succeed. An event that starts
    // unsignalled times out twice whatever its kind, as nothing here signals it.
    const sStateCase cases[] = {
        {eResetKind::Automatic, eInitialState::Signalled, Results::Success, Results::TimeOut},
        {eResetKind::Automatic, eInitialState::NotSignalled, Results::TimeOut, Results::TimeOut},
        {eResetKind::Manual, eInitialState::Signalled, Results::Success, Results::Success},
        {eResetKind::Manual, eInitialState::NotSignalled, Results::TimeOut, Results::TimeOut},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testing::Message() << "manual " << (testCase.resetKind == eResetKind::Manual) << ", signalled "
                                        << (testCase.initialState == eInitialState::Signalled));
        cEvent event;
        ASSERT_EQ(event.Create(testCase.resetKind, testCase.initialState), Results::Success);
        // The order matters: this wait may take the signal that the next one then misses. Zero
        // only polls, while 20 also exercises a wait that really lasts.
        EXPECT_EQ(event.Wait(0), testCase.firstWait);
        EXPECT_EQ(event.Wait(20), testCase.secondWait);
    }
    // Time-outs are not failures worth a log line: nothing was written, so the log was never opened.
    EXPECT_FALSE(std::filesystem::exists(Logging::kFileName));
}

TEST_F(cEventTest, OneSignalOfAnAutomaticEventReleasesExactlyOneOfTwoWaiters)
{
    cEvent event;
    ASSERT_EQ(event.Create(eResetKind::Automatic, eInitialState::NotSignalled), Results::Success);
    // Both waiters may count at the same moment, hence the atomics.
    std::atomic<int> successes{0};
    std::atomic<int> timeOuts{0};
    auto waiter = [&] {
        const cResult result = event.Wait(300);
        (result == Results::Success ? successes : timeOuts)++;
    };
    // It doesn't matter whether the signal comes before or after the threads begin to wait, as an
    // automatic event keeps it until one wait takes it. The other waiter then runs out its 300
    // milliseconds and counts a time-out.
    std::thread first(waiter);
    std::thread second(waiter);
    ASSERT_EQ(event.Signal(), Results::Success);
    first.join();
    second.join();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(timeOuts, 1);
}

TEST_F(cEventTest, SignalOfAManualEventReleasesEveryWaiterAndStays)
{
    cEvent event;
    ASSERT_EQ(event.Create(eResetKind::Manual, eInitialState::NotSignalled), Results::Success);
    // Each thread writes only its own element, so no lock is needed, and the joins come before the
    // results are read.
    std::array<cResult, 3> results;
    std::vector<std::thread> waiters;
    for (auto& result : results)
    {
        waiters.emplace_back([&event, &result] { result = event.Wait(kNoTimeOut); });
    }
    // A thread that reaches its wait only after this call still passes, because the manual event
    // stays signalled. The poll at the end of the test checks that three waits haven't used the
    // signal up.
    ASSERT_EQ(event.Signal(), Results::Success);
    for (auto& waiter : waiters)
    {
        waiter.join();
    }
    for (const auto& result : results)
    {
        EXPECT_EQ(result, Results::Success);
    }
    EXPECT_EQ(event.Wait(0), Results::Success);
}

// Two automatic events hand one plain buffer back and forth, as the renderer and the loop do: every write before
// a Signal must be seen after the Wait that signal ends (ThreadSanitizer checks the ordering too).
TEST_F(cEventTest, HandOverMakesEarlierWritesVisible)
{
    cEvent submitted;
    cEvent canSubmit;
    ASSERT_EQ(submitted.Create(eResetKind::Automatic, eInitialState::NotSignalled), Results::Success);
    // This one starts signalled so that the producer can write frame 1 at once. With both
    // unsignalled, each side would wait for the other until its time-out.
    ASSERT_EQ(canSubmit.Create(eResetKind::Automatic, eInitialState::Signalled), Results::Success);
    constexpr int kFrames = 2000;
    // The buffer is deliberately not atomic, so only the two events order the accesses to it. It
    // starts at zero and frames start at 1, so a read before the first write would show.
    std::array<int, 64> buffer{};
    std::atomic<bool> producerFailed{false};

    std::thread producer([&] {
        for (int frame = 1; frame <= kFrames; ++frame)
        {
            if (canSubmit.Wait(kGenerousWait) != Results::Success)
            {
                producerFailed = true;
                return;
            }
            buffer.fill(frame);
            submitted.Signal();
        }
    });
    int framesSeen = 0;
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        if (submitted.Wait(kGenerousWait) != Results::Success)
        {
            // Leaving the loop instead of the test still lets the producer be joined. framesSeen
            // then stays below kFrames and fails the last check.
            break;
        }
        for (const int value : buffer)
        {
            ASSERT_EQ(value, frame);
        }
        ++framesSeen;
        canSubmit.Signal();
    }
    producer.join();
    EXPECT_FALSE(producerFailed);
    EXPECT_EQ(framesSeen, kFrames);
}

TEST_F(cEventTest, CloseCopesWithNeverCreatedAndTwiceAndCreateAgain)
{
    cEvent event;
    event.Close();
    EXPECT_FALSE(event.IsCreated());
    ASSERT_EQ(event.Create(eResetKind::Automatic, eInitialState::Signalled), Results::Success);
    // Created again without a Close: the first event is not leaked and the new state holds.
    ASSERT_EQ(event.Create(eResetKind::Automatic, eInitialState::NotSignalled), Results::Success);
    // The first event was signalled and the second wasn't, so a success here would mean that the
    // wait still saw the first one.
    EXPECT_EQ(event.Wait(0), Results::TimeOut);
    event.Close();
    event.Close();
    EXPECT_FALSE(event.IsCreated());
    // Failure, not TimeOut, is what tells a closed event from one that is merely unsignalled.
    EXPECT_EQ(event.Wait(0), Results::Failure);
}

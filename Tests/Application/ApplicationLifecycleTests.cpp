/*
 * Drives the application's start and shut-down along their failing paths and checks what is left
 * behind. A counting application goes through RunApplication, with one step of the start made to
 * fail beforehand, or straight to StopApplication without a start. Each test then compares the
 * returned result and the number of clean-up calls, and where it matters the message shown to the
 * user and the lines of the log. Replacements such as the tick source act on the whole process, so
 * they have to be undone before the next case or test runs.
 */
#include "WindowSystemFailure.h"

#include <Application/RunApplication.h>
#include <Concurrency/cEvent.h>
#include <Logging/Logging.h>
#include <Support/LogTest.h>
#include <Support/ShownMessages.h>
#include <Support/TestSupport.h>
#include <Time/Time.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace tevrak;
using namespace tevrak::Application;
using tevrak::test::ContainsInOrder;
using tevrak::test::cScopedWorkingDirectory;

namespace
{
    constexpr const char* kClassName = "Lifecycle Test Window Class";

    // Its own Initialize succeeds, so a failed start in these tests comes from a step outside it.
    class cCountingApplication final : public iApplication
    {
    public:
        // A test sets this to make the clean-up step fail.
        cResult cleanUpResult = Results::Success;
        int initializeCalls = 0;
        int cleanUpCalls = 0;

        cResult Initialize() override
        {
            ++initializeCalls;
            return Results::Success;
        }
        cResult CleanUp() override
        {
            ++cleanUpCalls;
            return cleanUpResult;
        }
        const char* GetWindowTitle() const override { return "Lifecycle"; }
        const char* GetWindowClassName() const override { return kClassName; }
    };

    // The query reports success but a rate of 0, so the start fails only if the rate itself is
    // checked.
    class cZeroRateSource final : public Time::iTickSource
    {
    public:
        cResult QueryTicksPerSecond(uint64_t& ticksPerSecond) override
        {
            ticksPerSecond = 0;
            return Results::Success;
        }
        uint64_t ReadTicks() override { return 0; }
        void SleepUntil(uint64_t) override {}
    };

    class ApplicationLifecycleTest : public test::cLogTest
    {
    protected:
        // Runs even when a test ends early at an ASSERT, so no later test inherits its tick
        // source.
        void TearDown() override
        {
            Time::SetTickSource(nullptr);
            test::cLogTest::TearDown();
        }

        static std::string Join(const std::vector<std::string>& lines)
        {
            std::string text;
            for (const std::string& line : lines)
            {
                text += line + "\n";
            }
            return text;
        }

        test::cShownMessages shown;
    };

    const char* const kInitializationFailedText =
        "Initialization failed! (Check the log file for details.) This program will now exit.";
}

TEST_F(ApplicationLifecycleTest, FailedStartRunsTheWholeShutDownAndExitsWithOne)
{
    struct sCase
    {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> expectedLines;
    };
    // Static, so that the lambda below can use it without a capture.
    static cZeroRateSource zeroRate;
    // The first case fails at the clock and the second after it, which is why only the second
    // expects "Initialized time".
    const std::vector<sCase> cases = {
        {"the clock", [] { Time::SetTickSource(&zeroRate); },
         {"This hardware doesn't support high resolution performance counters!", "Application initialization failed!",
          "Closing log file"}},
        {"the window system", [] { test::BreakWindowSystem(kClassName); },
         {"Initialized time", "Application initialization failed!", "Closing log file"}},
    };
    for (const sCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        cScopedWorkingDirectory caseDirectory;
        // The fixture's record is shared by both cases; without this the second would also see the
        // first one's message.
        shown.texts.clear();
        testCase.arrange();
        int exitCode = 0;
        {
            cCountingApplication application;
            exitCode = RunApplication(application, {});
            // The start ends before the application's own Initialize, yet its CleanUp still runs,
            // so CleanUp has to cope with an application that was never initialized.
            EXPECT_EQ(application.initializeCalls, 0);
            EXPECT_EQ(application.cleanUpCalls, 1);
            EXPECT_TRUE(application.isExiting.load());
            EXPECT_EQ(application.mainWindow.load(), nullptr);
        }
        // Both are undone whichever case ran: with the zero rate left in place, the second case
        // would fail at the clock and never reach the window system.
        test::RestoreWindowSystem();
        Time::SetTickSource(nullptr);

        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(shown.texts, std::vector<std::string>{kInitializationFailedText});
        const std::vector<std::string> lines = ReadLogLines();
        EXPECT_TRUE(ContainsInOrder(lines, testCase.expectedLines)) << Join(lines);
        // The start stopped at that step: no window class was ever registered.
        for (const std::string& line : lines)
        {
            // Searching backwards from position 0 can match only at the line's beginning, so this
            // rejects lines that start with the text, not ones that merely contain it.
            EXPECT_NE(line.rfind("Registered main window class", 0), 0u) << Join(lines);
        }
    }
}

TEST_F(ApplicationLifecycleTest, LogThatCannotBeOpenedFailsTheStart)
{
    // A directory with the log's name keeps a file from being opened there. With no log to read,
    // the exit code, the clean-up count and the message are the evidence.
    std::filesystem::create_directory(Logging::kFileName);
    cCountingApplication application;
    EXPECT_EQ(RunApplication(application, {}), 1);
    EXPECT_EQ(application.cleanUpCalls, 1);
    EXPECT_EQ(shown.texts, std::vector<std::string>{kInitializationFailedText});
}

TEST_F(ApplicationLifecycleTest, StopWithoutStartCleansUpAndReturnsTheFirstFailure)
{
    // Opened by hand, as no RunApplication does it here.
    ASSERT_EQ(Logging::Initialize(), Results::Success);
    cCountingApplication application;
    EXPECT_EQ(application.StopApplication(), Results::Success);
    EXPECT_EQ(application.cleanUpCalls, 1);

    ASSERT_EQ(Logging::Initialize(), Results::Success);
    cCountingApplication failing;
    // A more specific value than Failure, to show that the clean-up's own result is passed on.
    failing.cleanUpResult = Results::InvalidFile;
    EXPECT_EQ(failing.StopApplication(), Results::InvalidFile);
    EXPECT_EQ(failing.cleanUpCalls, 1);
}

TEST_F(ApplicationLifecycleTest, LoopThreadThatDoesNotEndTimesOutAndShutDownGoesOn)
{
    ASSERT_EQ(Logging::Initialize(), Results::Success);
    // Never destroyed: the forgotten loop thread may still be leaving its wait when the process ends.
    static Concurrency::cEvent* const release = new Concurrency::cEvent;
    // Manual reset keeps the event signalled, so the thread gets through even if it starts waiting
    // after the Signal.
    ASSERT_EQ(release->Create(Concurrency::eResetKind::Manual, Concurrency::eInitialState::NotSignalled),
              Results::Success);
    {
        cCountingApplication application;
        // Clean-up fails too, but after the time-out; the TimeOut expected below shows that the
        // earlier failure is the one returned.
        application.cleanUpResult = Results::Failure;
        // The 20000 ms wait outlasts the 5000 ms that StopApplication allows, so the time-out is
        // certain to come first, yet the thread would still end by itself.
        ASSERT_EQ(application.loopThread.Start(
                      [](void* event) { static_cast<Concurrency::cEvent*>(event)->Wait(20000); }, release),
                  Results::Success);

        EXPECT_EQ(application.StopApplication(), Results::TimeOut);
        EXPECT_EQ(application.cleanUpCalls, 1);
        EXPECT_TRUE(application.loopThread.IsHeld());
        // Lets the thread go before the application holding it is destroyed at the end of this
        // block.
        release->Signal();
    }
    const std::vector<std::string> lines = ReadLogLines();
    EXPECT_TRUE(ContainsInOrder(
        lines, {"The application loop thread didn't exit after waiting 5000 milliseconds", "Closing log file"}))
        << Join(lines);
}

// The game started and ended a hundred times in a row, in blocks of twenty, each ending in turn: Escape, the
// window's close button, a terminate signal and a failed start (a run folder without its data). Every run must
// end soon after it is asked to, with its exit code and a whole log. The game is ended as soon as its window
// shows the start title, so the cycles stay short.

#include "GameChild.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

namespace
{
    enum class eEnding
    {
        Escape,
        CloseButton,
        TerminateSignal,
        FailedStart,
    };
    constexpr int kEndingCount = 4;

    constexpr const char* kEndingNames[kEndingCount] = {"Escape", "the close button", "SIGTERM", "a failed start"};

    // Start-up's outcome and shut-down's steps, in the order the log has them.
    const std::vector<std::string> kRunSteps = {"The application was successfully initialized",
        "Destroyed main window", "Vantrel was cleaned up", "Unregistered main window class"};
    const std::vector<std::string> kFailedRunSteps = {"Application initialization failed!", "Vantrel was cleaned up",
        "Destroyed main window", "Unregistered main window class"};

    constexpr int kCyclesPerBlock = 20;
    constexpr int kBlockCount = 5;

    class cStartQuitTest : public cDesktopTest, public ::testing::WithParamInterface<int>
    {
    protected:
        void SetUp() override
        {
            cDesktopTest::SetUp();
            if (IsSkipped())
            {
                return;
            }
            std::filesystem::create_directory("game");
            std::filesystem::create_directory_symlink(TEVRAK_DATA_DIR, "game/data");
            std::filesystem::create_directory("bare");
        }

        // Starts the game in its run folder and ends it the given way; what went wrong, or nothing.
        std::string RunCycle(const eEnding ending)
        {
            const bool isFailedStart = ending == eEnding::FailedStart;
            std::filesystem::current_path(Path() / (isFailedStart ? "bare" : "game"));
            std::filesystem::remove("tevrak.log");
            std::string fault = RunGame(ending);
            if (fault.empty())
            {
                const std::vector<std::string> lines = LogLines();
                if (!IsWholeLog(lines))
                {
                    fault = "its log doesn't end with \"Closing log file\"";
                }
                else if (!ContainsInOrder(lines, isFailedStart ? kFailedRunSteps : kRunSteps))
                {
                    fault = "its log lacks a step of start-up or shut-down";
                }
            }
            if (!fault.empty())
            {
                fault += "\n" + Describe();
            }
            std::filesystem::current_path(Path());
            return fault;
        }

    private:
        std::string RunGame(const eEnding ending)
        {
            cGame game;
            if (!game.IsStarted())
            {
                return "the game couldn't be started";
            }
            int code = kTimedOut;
            if (ending == eEnding::FailedStart)
            {
                code = DismissFailureBox(desktop, game);
            }
            else
            {
                const sDesktopWindow window = desktop.WaitForWindow(game, kStartTitle);
                if (!window)
                {
                    return "its window never showed the start title";
                }
                if (ending == eEnding::Escape)
                {
                    code = PressUntilExit(desktop, game, window, "Escape", kEndTimeLimit);
                }
                else
                {
                    if (ending == eEnding::CloseButton)
                    {
                        desktop.PressCloseButton(window);
                    }
                    else
                    {
                        kill(static_cast<pid_t>(game.GetProcessId()), SIGTERM);
                    }
                    code = game.WaitForExit(kEndTimeLimit);
                }
            }
            const int expected = ending == eEnding::FailedStart ? 1 : 0;
            if (code == kTimedOut)
            {
                return "it didn't end";
            }
            if (code != expected)
            {
                return "it ended with " + std::to_string(code) + " instead of " + std::to_string(expected);
            }
            return {};
        }
    };
}

TEST_P(cStartQuitTest, TwentyStartsEndedByEscapeTheCloseButtonATerminateSignalAndAFailedStartInTurn)
{
    for (int i = 0; i < kCyclesPerBlock; ++i)
    {
        const int cycle = GetParam() * kCyclesPerBlock + i;
        const eEnding ending = static_cast<eEnding>(cycle % kEndingCount);
        const std::string fault = RunCycle(ending);
        ASSERT_TRUE(fault.empty()) << "cycle " << cycle + 1 << " of " << kCyclesPerBlock * kBlockCount
                                   << ", ended by " << kEndingNames[cycle % kEndingCount] << ": " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(HundredCycles, cStartQuitTest, ::testing::Range(0, kBlockCount));

// Before SDL sets up signal handlers of its own, and after it lets them go at shut-down, the default action
// would end the game on the spot with a cut-off log: the game's own handlers turn the signal into a close
// request, carried out once the game runs.
using cStartUpSignalTest = cDesktopTest;

TEST_F(cStartUpSignalTest, AnInterruptOrTerminateSignalAtTheStartStillEndsTheGameInFull)
{
    std::filesystem::create_directory_symlink(TEVRAK_DATA_DIR, "data");
    for (const int signalNumber : {SIGTERM, SIGINT})
    {
        std::filesystem::remove("tevrak.log");
        cGame game;
        ASSERT_TRUE(game.IsStarted());
        // The log is the game's first step: the signal comes as soon as the game is in its own code.
        const auto deadline = std::chrono::steady_clock::now() + kEndTimeLimit;
        while (!std::filesystem::exists("tevrak.log") && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        kill(static_cast<pid_t>(game.GetProcessId()), signalNumber);
        EXPECT_EQ(game.WaitForExit(kEndTimeLimit), 0) << "signal " << signalNumber << "\n" << Describe();
        const std::vector<std::string> lines = LogLines();
        EXPECT_TRUE(IsWholeLog(lines)) << Describe();
        EXPECT_TRUE(ContainsInOrder(lines, kRunSteps)) << Describe();
    }
}

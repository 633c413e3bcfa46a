// Replays of the Windows game under Wine's desktop: a session played with real key events is recorded in a
// file that vantrel-sim confirms, and a replay given on the command line plays in the window to a match.

#include <Support/ChildProcess.win.h>
#include <Support/RunProgram.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using tevrak::test::cChildProcess;
using tevrak::test::ContainsInOrder;
using tevrak::test::kTimedOut;
using tevrak::test::ReadWholeFile;
using tevrak::test::RunProgram;
using tevrak::test::SplitLines;
using tevrak::test::sProgramRun;

namespace
{
    constexpr wchar_t kClassName[] = L"Halvi's Vantrel Main Window Class";

    // The build's paths are the host's; under Wine the host's root is drive Z:.
    std::string HostPath(const std::string& path)
    {
        return path.rfind('/', 0) == 0 ? "Z:" + path : path;
    }

    std::vector<std::string> Environment()
    {
        std::vector<std::string> environment;
        for (std::string& variable : tevrak::test::GetEnvironment())
        {
            if (variable.rfind("VANTREL_AUTOPLAY=", 0) != 0)
            {
                environment.push_back(std::move(variable));
            }
        }
        return environment;
    }

    class cGame : public cChildProcess
    {
    public:
        explicit cGame(std::vector<std::string> arguments = {})
            : cChildProcess(CommandLine(std::move(arguments)), Environment())
        {
        }

    private:
        static std::vector<std::string> CommandLine(std::vector<std::string> arguments)
        {
            arguments.insert(arguments.begin(), HostPath(VANTREL_GAME_PATH));
            return arguments;
        }
    };

    // The game's window once it has set its own title, or null.
    HWND WaitForGameWindow(uint32_t pid)
    {
        const auto deadline = std::chrono::steady_clock::now() + tevrak::test::kChildTimeLimit;
        do
        {
            for (HWND window = FindWindowExW(nullptr, nullptr, kClassName, nullptr); window != nullptr;
                 window = FindWindowExW(nullptr, window, kClassName, nullptr))
            {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                wchar_t title[16] = {};
                GetWindowTextW(window, title, 16);
                if (owner == pid && std::wstring(title).rfind(L"Vantrel  |", 0) == 0)
                {
                    return window;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return nullptr;
    }

    // The game reads the keys only while its window is in the foreground, which Wine grants after a while.
    void Focus(HWND window)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (GetForegroundWindow() != window && std::chrono::steady_clock::now() < deadline)
        {
            SetForegroundWindow(window);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // A real key event held for a while: the game samples the keys once per frame.
    void HoldKey(HWND window, WORD key, std::chrono::milliseconds time)
    {
        Focus(window);
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        SendInput(1, &input, sizeof(input));
        std::this_thread::sleep_for(time);
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof(input));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    int QuitWithEscape(cGame& game, HWND window)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            HoldKey(window, VK_ESCAPE, std::chrono::milliseconds(250));
            if (const int code = game.WaitForExit(std::chrono::seconds(3)); code != kTimedOut)
            {
                return code;
            }
        }
        return game.WaitForExit();
    }

    class cReplayRunTest : public ::testing::Test
    {
    protected:
        static void CopyData()
        {
            std::filesystem::copy(HostPath(TEVRAK_DATA_DIR), "data", std::filesystem::copy_options::recursive);
        }

        static std::string Describe() { return "log:\n" + ReadWholeFile("tevrak.log"); }

        static sProgramRun RunSim(const std::vector<std::string>& arguments)
        {
            return RunProgram(HostPath(VANTREL_SIM_PATH), arguments);
        }

        tevrak::test::cScopedWorkingDirectory directory;
    };
}

TEST_F(cReplayRunTest, APlayedSessionIsRecordedAndVantrelSimConfirmsIt)
{
    CopyData();
    cGame game;
    ASSERT_TRUE(game.IsStarted());
    const HWND window = WaitForGameWindow(game.GetProcessId());
    ASSERT_NE(window, nullptr) << Describe();
    // Keys reach the game some time after Wine has shown its window: once a layout swap shows in the title,
    // they do. The session then plays with layout B's keys, each held for several of Wine's slower frames.
    const auto isLayoutB = [window] {
        wchar_t title[512] = {};
        GetWindowTextW(window, title, 512);
        return std::wstring(title).find(L"Layout B") != std::wstring::npos;
    };
    for (int attempt = 0; attempt < 10 && !isLayoutB(); ++attempt)
    {
        HoldKey(window, VK_TAB, std::chrono::milliseconds(150));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(isLayoutB()) << Describe();
    HoldKey(window, VK_RIGHT, std::chrono::milliseconds(600));
    HoldKey(window, 'Z', std::chrono::milliseconds(350));
    HoldKey(window, 'C', std::chrono::milliseconds(350));
    HoldKey(window, VK_UP, std::chrono::milliseconds(350));
    HoldKey(window, 'R', std::chrono::milliseconds(350));
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();

    std::vector<std::filesystem::path> replays;
    for (const auto& entry : std::filesystem::directory_iterator("replays"))
    {
        replays.push_back(entry.path());
    }
    ASSERT_EQ(replays.size(), 1u) << Describe();
    const std::string replay = ReadWholeFile(replays[0]);
    EXPECT_EQ(replay.rfind("# vantrel replay 1\n", 0), 0u) << replay;
    for (const char* line : {" MoveRight Held\n", " LightAttack Pressed\n", " Dodge Pressed\n", " Jump Pressed\n",
                             " Restart Pressed\n", "\n# end "})
    {
        EXPECT_NE(replay.find(line), std::string::npos) << line << " in\n" << replay;
    }
    const sProgramRun check = RunSim({"--replay", replays[0].string()});
    EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
    EXPECT_EQ(check.output.rfind("replay matches (", 0), 0u) << check.output;
}

TEST_F(cReplayRunTest, AReplayOnTheCommandLinePlaysInTheWindowToAMatch)
{
    CopyData();
    tevrak::test::WriteWholeFile("s.script", "0-60 MoveRight Held\n20 HeavyAttack Pressed\n90 Dodge Pressed\n");
    ASSERT_EQ(RunSim({"--script", "s.script", "--frames", "120", "--record", "my round.replay"}).exitCode, 0);

    cGame game({"--replay", "my round.replay"});
    ASSERT_TRUE(game.IsStarted());
    const HWND window = WaitForGameWindow(game.GetProcessId());
    ASSERT_NE(window, nullptr) << Describe();
    // Well past the replay's two seconds, even on a busy machine.
    std::this_thread::sleep_for(std::chrono::seconds(8));
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(SplitLines(ReadWholeFile("tevrak.log")),
                                {"Playing the replay \"my round.replay\" (120 steps)", "Vantrel was initialized",
                                 "The replay ended after 120 steps: the final state matches the recorded one",
                                 "Vantrel was cleaned up"}))
        << Describe();
}

// The game program under Wine with no XInput DLL to be had (Wine's own are turned off for a copy of it): the
// log says that gamepads are off, and the game starts and plays with the keyboard.

#include <Support/ChildProcess.win.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using tevrak::test::cChildProcess;
using tevrak::test::ContainsInOrder;
using tevrak::test::kTimedOut;
using tevrak::test::ReadWholeFile;
using tevrak::test::SplitLines;

namespace
{
    constexpr auto kRetryTime = std::chrono::seconds(3);
    constexpr wchar_t kClassName[] = L"Halvi's Vantrel Main Window Class";

    // The build's paths are the host's; under Wine the host's root is drive Z:.
    std::string HostPath(const std::string& path)
    {
        return path.rfind('/', 0) == 0 ? "Z:" + path : path;
    }

    std::string GetTitle(HWND window)
    {
        char text[512] = {};
        GetWindowTextA(window, text, sizeof(text));
        return text;
    }

    // The game's window once its title passes the test, or null once the time is up.
    HWND WaitForWindow(uint32_t pid, const std::function<bool(const std::string&)>& isWanted,
                       std::chrono::milliseconds timeLimit = tevrak::test::kChildTimeLimit)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeLimit;
        do
        {
            for (HWND window = FindWindowExW(nullptr, nullptr, kClassName, nullptr); window != nullptr;
                 window = FindWindowExW(nullptr, window, kClassName, nullptr))
            {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == pid && isWanted(GetTitle(window)))
                {
                    return window;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return nullptr;
    }

    // A key held long enough for the game, which samples the keys once per frame, to see it down.
    void PressKey(HWND window, WORD key)
    {
        SetForegroundWindow(window);
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        SendInput(1, &input, sizeof(input));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof(input));
    }

    std::string Describe()
    {
        return "log:\n" + ReadWholeFile("tevrak.log") + "stdout:\n" + ReadWholeFile("stdout.txt") + "stderr:\n" +
               ReadWholeFile("stderr.txt");
    }

    // Wine's load order for one program, by its file name: an empty order turns a DLL off. (Wine 8 ignores a
    // WINEDLLOVERRIDES given in the environment of a child process.)
    constexpr wchar_t kProgramName[] = L"vantrel-without-xinput.exe";
    constexpr wchar_t kOverridesKey[] = L"Software\\Wine\\AppDefaults\\vantrel-without-xinput.exe\\DllOverrides";

    class cXInputTurnedOff
    {
    public:
        cXInputTurnedOff()
        {
            HKEY key = nullptr;
            if (RegCreateKeyExW(HKEY_CURRENT_USER, kOverridesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
                ERROR_SUCCESS)
            {
                return;
            }
            isSet = true;
            for (const wchar_t* dll : {L"xinput1_4", L"xinput1_3", L"xinput9_1_0"})
            {
                isSet = isSet && RegSetValueExW(key, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(L""),
                                                sizeof(wchar_t)) == ERROR_SUCCESS;
            }
            RegCloseKey(key);
        }
        ~cXInputTurnedOff()
        {
            RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\vantrel-without-xinput.exe");
        }

        bool isSet = false;
    };
}

TEST(cGamepadRunTest, WithoutXInputTheGameSaysGamepadsAreOffAndPlaysWithTheKeyboard)
{
    tevrak::test::cScopedWorkingDirectory directory;
    std::filesystem::copy(HostPath(TEVRAK_DATA_DIR), "data", std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(HostPath(VANTREL_GAME_PATH), kProgramName);
    const cXInputTurnedOff xinputTurnedOff;
    ASSERT_TRUE(xinputTurnedOff.isSet);
    std::vector<std::string> environment;
    for (std::string& variable : tevrak::test::GetEnvironment())
    {
        if (variable.rfind("VANTREL_AUTOPLAY=", 0) != 0)
        {
            environment.push_back(std::move(variable));
        }
    }
    cChildProcess game({"vantrel-without-xinput.exe"}, environment);
    ASSERT_TRUE(game.IsStarted());
    const HWND window = WaitForWindow(game.GetProcessId(),
                                      [](const std::string& title) { return title.rfind("Vantrel  |  ", 0) == 0; });
    ASSERT_NE(window, nullptr) << Describe();
    HWND swapped = nullptr;
    for (int attempt = 0; attempt < 5 && swapped == nullptr; ++attempt)
    {
        PressKey(window, VK_TAB);
        swapped = WaitForWindow(game.GetProcessId(),
                                [](const std::string& title) { return title.find("  |  Layout B: ") != std::string::npos; },
                                kRetryTime);
    }
    EXPECT_EQ(swapped, window) << "Tab swapped the layout\n" << Describe();
    int exitCode = kTimedOut;
    for (int attempt = 0; attempt < 5 && exitCode == kTimedOut; ++attempt)
    {
        PressKey(window, VK_ESCAPE);
        exitCode = game.WaitForExit(kRetryTime);
    }
    EXPECT_EQ(exitCode, 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(SplitLines(ReadWholeFile("tevrak.log")),
                                {"Vantrel was initialized",
                                 "No XInput DLL was found (xinput1_4.dll, xinput1_3.dll, xinput9_1_0.dll), so gamepads "
                                 "are off",
                                 "Switched to key layout B", "Vantrel was cleaned up"}))
        << Describe();
}

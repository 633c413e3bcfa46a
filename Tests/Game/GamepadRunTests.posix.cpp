// The game binary on the X display with its gamepad mapping missing or spoiled: the log names the fault, and
// the game starts and plays with the keyboard.

#include <Support/DesktopTest.posix.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using tevrak::test::cChildProcess;
using tevrak::test::ContainsInOrder;
using tevrak::test::kTimedOut;

namespace
{
    constexpr auto kRetryTime = std::chrono::seconds(3);
    const std::string kDataDirectory = TEVRAK_DATA_DIR;

    class cGamepadRunTest : public tevrak::test::cDesktopTest
    {
    protected:
        // The built data, with "Input/gamepad.mapping" holding these bytes, or absent for null.
        static void MakeData(const char* mapping)
        {
            namespace fs = std::filesystem;
            fs::create_directories("data/Input");
            for (const auto& entry : fs::directory_iterator(kDataDirectory))
            {
                if (entry.path().filename() != "Input")
                {
                    fs::create_directory_symlink(entry.path(), "data" / entry.path().filename());
                }
            }
            fs::create_symlink(kDataDirectory + "/Input/duel.input", "data/Input/duel.input");
            if (mapping != nullptr)
            {
                tevrak::test::WriteWholeFile("data/Input/gamepad.mapping", mapping);
            }
        }

        static bool PressKey(unsigned long window, const std::string& key)
        {
            const std::string command = "xdotool windowfocus --sync " + std::to_string(window) + " keydown " + key +
                                        " sleep 0.25 keyup " + key + " >/dev/null 2>&1";
            return std::system(command.c_str()) == 0;
        }

        // Swaps the key layout with Tab, then quits with Escape: the keyboard plays. The exit code.
        int PlayWithTheKeyboard(cChildProcess& game)
        {
            const auto isGameWindow = [](const std::string& name) { return name.rfind("Vantrel  |  ", 0) == 0; };
            const unsigned long window = display.WaitForWindow(game.GetPid(), isGameWindow);
            EXPECT_NE(window, 0u) << Describe();
            const auto isLayoutB = [](const std::string& name) {
                return name.find("  |  Layout B: ") != std::string::npos;
            };
            unsigned long swapped = 0;
            for (int attempt = 0; attempt < 5 && swapped == 0 && window != 0; ++attempt)
            {
                PressKey(window, "Tab");
                swapped = display.WaitForWindow(game.GetPid(), isLayoutB, kRetryTime);
            }
            EXPECT_EQ(swapped, window) << "Tab swapped the layout\n" << Describe();
            for (int attempt = 0; attempt < 5 && window != 0; ++attempt)
            {
                PressKey(window, "Escape");
                if (const int code = game.WaitForExit(kRetryTime); code != kTimedOut)
                {
                    return code;
                }
            }
            return game.WaitForExit();
        }
    };
}

TEST_F(cGamepadRunTest, WithoutItsGamepadMappingTheGameSaysWhyAndPlaysWithTheKeyboard)
{
    struct sCase
    {
        const char* what;
        const char* mapping;
        std::string line;
    };
    const sCase cases[] = {
        {"missing", nullptr,
         "The gamepad mapping couldn't be loaded, so only the keyboard plays: The system failed to open the file "
         "\"data/Input/gamepad.mapping\" for reading: No such file or directory"},
        {"spoiled", "GPAD\x01",
         "The gamepad mapping couldn't be loaded, so only the keyboard plays: Truncated gamepad mapping header"},
    };
    for (const sCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        tevrak::test::cScopedWorkingDirectory caseDirectory;
        MakeData(testCase.mapping);
        cChildProcess game({VANTREL_GAME_PATH}, tevrak::test::GetGameEnvironment());
        ASSERT_TRUE(game.IsStarted());
        EXPECT_EQ(PlayWithTheKeyboard(game), 0) << Describe();
        EXPECT_TRUE(ContainsInOrder(LogLines(), {testCase.line, "Vantrel was initialized", "Switched to key layout B",
                                                 "Vantrel was cleaned up"}))
            << Describe();
    }
}

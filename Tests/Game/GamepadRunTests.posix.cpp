// The game binary on the X display with its gamepad mapping missing or spoiled: the log names the fault, and
// the game starts and plays with the keyboard.

#include "GameChild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

namespace
{
    // Used after each case has moved to a folder of its own, and as the target of links, so a
    // relative path here would no longer lead to the built data.
    const std::string kDataDirectory = TEVRAK_DATA_DIR;

    class cGamepadRunTest : public cDesktopTest
    {
    protected:
        // The built data, with "Input/gamepad.mapping" holding these bytes, or absent for null.
        static void MakeData(const char* mapping)
        {
            namespace fs = std::filesystem;
            // "Input" is a real folder while the rest is linked. Through a linked one, the spoiled
            // mapping would be written into the built data itself.
            fs::create_directories("data/Input");
            for (const auto& entry : fs::directory_iterator(kDataDirectory))
            {
                // The folder just made has this name, so linking it as well would throw.
                if (entry.path().filename() != "Input")
                {
                    fs::create_directory_symlink(entry.path(), "data" / entry.path().filename());
                }
            }
            // With "Input" passed over above, each file the game needs from it has to be linked by
            // name here.
            fs::create_symlink(kDataDirectory + "/Input/duel.input", "data/Input/duel.input");
            // Null leaves the file out altogether, which is not the same as an empty file.
            if (mapping != nullptr)
            {
                // The bytes end at the first zero, so "GPAD\x01" writes five of them and a mapping
                // with a zero inside would be cut short.
                WriteWholeFile("data/Input/gamepad.mapping", mapping);
            }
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
        // Each case needs an empty folder, as links left by the case before would make MakeData
        // throw. Declared ahead of the game, it also outlives it.
        cScopedWorkingDirectory caseDirectory;
        MakeData(testCase.mapping);
        cGame game;
        const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
        ASSERT_TRUE(window);
        EXPECT_EQ(PlayWithTheKeyboard(desktop, game, window), 0) << Describe();
        EXPECT_TRUE(ContainsInOrder(LogLines(), {testCase.line, "Vantrel was initialized", "Switched to key layout B",
                                                 "Vantrel was cleaned up"}))
            << Describe();
    }
}

// The game under Wine with an audio device but no XAudio2 to play on it (Wine's own is turned off for this test
// program and the games it starts): the log says what failed, and the demo plays on without sound and quits.

#include "GameRunTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

TEST_F(cGameRunTest, WithoutXAudio2TheLogSaysWhatFailedAndTheDemoPlaysOnWithoutSoundAndQuits)
{
    AddData(TEVRAK_DATA_DIR);
    cGame game({}, "1", {}, eAudioDevice::Recording);
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    ASSERT_FALSE(WaitForPicture(window).empty()) << Describe();
    ASSERT_EQ(PressUntilExit(desktop, game, window, "Escape"), 0) << Describe();

    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"Vantrel was initialized (demo mode)",
                                           "The application was successfully initialized",
                                           "Windows failed to load XAudio2_9.dll, so the game plays without sound: "
                                           "Module not found.",
                                           "Vantrel was cleaned up", "Closing log file"}))
        << Describe();
    for (const std::string& line : lines)
    {
        EXPECT_NE(line.rfind("Sound plays through ", 0), 0u) << line;
        EXPECT_NE(line.rfind("The audio output played ", 0), 0u) << line;
    }
}

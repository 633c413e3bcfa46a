// Save states in the real game, with real keys on the desktop of the back end: a state saved with F5 and loaded
// with F9 after playing on shows the saved picture again, and the replay recorded from the load plays back.

#include "ReplayRunTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

namespace
{
    class cSaveStateRunTest : public cReplayRunTest
    {
    protected:
        // Longer than a state's notice shows (two seconds of steps, which run while paused).
        static constexpr auto kNoticeGone = std::chrono::milliseconds(3000);
        static constexpr auto kTap = std::chrono::milliseconds(120);

        std::vector<sPixel> Picture(const sDesktopWindow window)
        {
            return desktop.TakePicture(window, scene::kWidth, scene::kHeight);
        }
    };
}

TEST_F(cSaveStateRunTest, F5PlayOnAndF9ShowTheSavedPictureAgainAndTheReplayFromTheLoadPlaysBack)
{
    AddData(TEVRAK_DATA_DIR);
    cGame game;
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window) << Describe();
    ASSERT_FALSE(WaitForPicture(window).empty()) << Describe();

    const std::vector<sPixel> pausing = PressUntilShown(window, "p", [](const std::vector<sPixel>& picture) {
        return scene::CountWhitePixels(picture, scene::kPausedBox) > 2000;
    });
    ASSERT_FALSE(pausing.empty()) << "PAUSED never showed\n" << Describe();
    HoldKey(window, "F5", kTap);
    std::this_thread::sleep_for(kNoticeGone);
    const std::vector<sPixel> saved = Picture(window);
    ASSERT_TRUE(std::filesystem::is_regular_file("states/1.state")) << Describe();

    // Played on, the duel moves away from the saved picture; paused again, F9 brings it back.
    HoldKey(window, "p", kTap);
    HoldKey(window, "Right", std::chrono::milliseconds(800));
    HoldKey(window, "p", kTap);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_FALSE(Picture(window) == saved) << "playing on changed nothing";
    HoldKey(window, "F9", kTap);
    std::this_thread::sleep_for(kNoticeGone);
    EXPECT_TRUE(Picture(window) == saved) << "the loaded duel doesn't show the saved picture\n" << Describe();

    HoldKey(window, "p", kTap);
    HoldKey(window, "Left", std::chrono::milliseconds(400));
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();

    // The run's replay up to the load, and the one from it: each plays back as recorded.
    std::vector<std::string> replays;
    for (const auto& entry : std::filesystem::directory_iterator("replays"))
    {
        replays.push_back(entry.path().string());
    }
    ASSERT_EQ(replays.size(), 2u) << Describe();
    int startingFromAState = 0;
    for (const std::string& path : replays)
    {
        SCOPED_TRACE(path);
        startingFromAState += ReadWholeFile(path).find("\n# start ") != std::string::npos;
        ExpectTheReplayToMatch(path);
    }
    EXPECT_EQ(startingFromAState, 1);
}

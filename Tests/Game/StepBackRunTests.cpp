// Stepping back in the real game, with real keys on the desktop of the back end: the picture after frame steps
// taken back is the one shown before them, and a session with a rewind records a replay vantrel-sim confirms.

#include "ReplayRunTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

namespace
{
    class cStepBackRunTest : public cReplayRunTest
    {
    protected:
        // The game on its first picture, its keys reaching it (a layout swap shows in the title: under Wine keys
        // come through some time after the window shows), playing with layout B's keys.
        sDesktopWindow StartPlaying(cGame& game)
        {
            const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
            if (!window || WaitForPicture(window).empty())
            {
                return {};
            }
            return SwapLayout(desktop, game, window);
        }

        // Waits a few seconds for a picture that is wanted; whether one came.
        bool WaitForPictureWhere(const sDesktopWindow window,
                                 const std::function<bool(const std::vector<sPixel>&)>& isWanted)
        {
            const auto deadline = std::chrono::steady_clock::now() + 3 * kRetryTime;
            while (std::chrono::steady_clock::now() < deadline)
            {
                const std::vector<sPixel> picture = desktop.TakePicture(window, scene::kWidth, scene::kHeight);
                if (!picture.empty() && isWanted(picture))
                {
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return false;
        }

        // Short enough that a step back held never repeats, long enough for a frame of Wine's to see it.
        static constexpr auto kTap = std::chrono::milliseconds(120);
    };
}

TEST_F(cStepBackRunTest, PausedTenFrameStepsAndTenStepsBackShowTheFirstPausedPictureExactly)
{
    AddData(TEVRAK_DATA_DIR);
    cGame game;
    const sDesktopWindow window = StartPlaying(game);
    ASSERT_TRUE(window) << Describe();

    // Paused while the enemy walks in, the picture stands still.
    const std::vector<sPixel> pausing = PressUntilShown(window, "p", [](const std::vector<sPixel>& picture) {
        return scene::CountWhitePixels(picture, scene::kPausedBox) > 2000;
    });
    ASSERT_FALSE(pausing.empty()) << "PAUSED never showed\n" << Describe();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<sPixel> paused = desktop.TakePicture(window, scene::kWidth, scene::kHeight);

    for (int step = 0; step < 10; ++step)
    {
        HoldKey(window, "period", kTap);
    }
    EXPECT_TRUE(WaitForPictureWhere(window, [&](const std::vector<sPixel>& picture) { return picture != paused; }))
        << "the frame steps moved nothing";
    for (int step = 0; step < 10; ++step)
    {
        HoldKey(window, "comma", kTap);
    }
    EXPECT_TRUE(WaitForPictureWhere(window, [&](const std::vector<sPixel>& picture) { return picture == paused; }))
        << "ten steps back never showed the first paused picture\n" << Describe();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(desktop.TakePicture(window, scene::kWidth, scene::kHeight) == paused) << "the duel went on stepping back";

    HoldKey(window, "p", kTap);
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();
}

// The walk is rewound away whole: what the replay holds is the timeline played last, the attack after it.
TEST_F(cStepBackRunTest, ASessionWithARewindRecordsTheTimelinePlayedLastAndVantrelSimConfirmsIt)
{
    AddData(TEVRAK_DATA_DIR);
    cGame game;
    const sDesktopWindow window = StartPlaying(game);
    ASSERT_TRUE(window) << Describe();

    HoldKey(window, "Right", std::chrono::milliseconds(600));
    HoldKey(window, "comma", std::chrono::milliseconds(3000));
    HoldKey(window, "z", std::chrono::milliseconds(350));
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();

    const std::string path = TheReplay();
    ASSERT_NE(path, "") << Describe();
    const std::string replay = ReadWholeFile(path);
    EXPECT_NE(replay.find(" LightAttack Pressed\n"), std::string::npos) << replay;
    EXPECT_EQ(replay.find(" MoveRight Held\n"), std::string::npos) << "the walk was rewound away\n" << replay;
    EXPECT_EQ(replay.find("StepBack"), std::string::npos) << replay;
    ExpectTheReplayToMatch(path);
}

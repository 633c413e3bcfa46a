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
    const std::vector<sPixel> paused = PauseAndTakePicture(window);
    ASSERT_FALSE(paused.empty()) << "PAUSED never showed\n" << Describe();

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

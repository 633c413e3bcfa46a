// Watching a replay in the real game, with real keys on the desktop of the back end: a jump forward and back
// returns to the same picture, Home shows the first step's picture each time, and taking the fighter over plays
// on with the player's keys, recording a replay from there that vantrel-sim confirms.

#include "ReplayRunTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

namespace
{
    class cReplaySeekRunTest : public cReplayRunTest
    {
    protected:
        // A minute of a duel with walks and strikes, recorded by vantrel-sim, watched in the game.
        void SetUp() override
        {
            cReplayRunTest::SetUp();
            AddData(TEVRAK_DATA_DIR);
            WriteWholeFile("s.script", "0-100 MoveRight Held\n120 LightAttack Pressed\n300-420 MoveLeft Held\n"
                                       "600 HeavyAttack Pressed\n900-1000 MoveRight Held\n1200 Jump Pressed\n");
            const sProgramRun run = RunSim({"--script", "s.script", "--frames", "3600", "--record", "watch.replay"});
            ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
        }

        std::vector<sPixel> Picture(const sDesktopWindow window)
        {
            return desktop.TakePicture(window, scene::kWidth, scene::kHeight);
        }

        // Taps the key, then waits for a picture other than `other` to show and stand: that picture, or empty.
        std::vector<sPixel> TapUntilChanged(const sDesktopWindow window, const std::string& key,
                                            const std::vector<sPixel>& other)
        {
            HoldKey(window, key, kTap);
            if (!WaitForPictureWhere(window, [&](const std::vector<sPixel>& picture) { return picture != other; }))
            {
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return Picture(window);
        }

        // Taps the key, then whether the picture comes to be `wanted` and stays so.
        bool TapUntilShown(const sDesktopWindow window, const std::string& key, const std::vector<sPixel>& wanted)
        {
            HoldKey(window, key, kTap);
            if (!WaitForPictureWhere(window, [&](const std::vector<sPixel>& picture) { return picture == wanted; }))
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return Picture(window) == wanted;
        }

        // Short enough that a held step key never scrubs, long enough for a frame of Wine's to see it.
        static constexpr auto kTap = std::chrono::milliseconds(120);
    };
}

TEST_F(cReplaySeekRunTest, PausedPageDownThenPageUpReturnsToThePictureAndHomeShowsTheFirstStepEachTime)
{
    cGame game({"--replay", "watch.replay"});
    const sDesktopWindow window = StartPlaying(game);
    ASSERT_TRUE(window) << Describe();
    const std::vector<sPixel> paused = PauseAndTakePicture(window);
    ASSERT_FALSE(paused.empty()) << "PAUSED never showed\n" << Describe();

    EXPECT_FALSE(TapUntilChanged(window, "Next", paused).empty()) << "Page Down moved nothing\n" << Describe();
    EXPECT_TRUE(TapUntilShown(window, "Prior", paused)) << "Page Up never showed the picture before\n" << Describe();

    const std::vector<sPixel> first = TapUntilChanged(window, "Home", paused);
    ASSERT_FALSE(first.empty()) << "Home moved nothing\n" << Describe();
    EXPECT_FALSE(TapUntilChanged(window, "period", first).empty()) << "the step after the first looks the same";
    EXPECT_TRUE(TapUntilShown(window, "comma", first)) << "a step back to the first step\n" << Describe();
    ASSERT_FALSE(TapUntilChanged(window, "Next", first).empty()) << Describe();
    HoldKey(window, "Next", kTap);
    EXPECT_TRUE(TapUntilShown(window, "Home", first)) << "Home again\n" << Describe();

    HoldKey(window, "p", kTap);
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(SplitLines(ReadWholeFile("tevrak.log")),
                                {"Playing the replay \"watch.replay\" (3600 steps)", "Vantrel was initialized"}))
        << Describe();
}

TEST_F(cReplaySeekRunTest, TakingOverPlaysOnWithThePlayersKeysAndRecordsAReplayVantrelSimConfirms)
{
    cGame game({"--replay", "watch.replay"});
    const sDesktopWindow window = StartPlaying(game);
    ASSERT_TRUE(window) << Describe();
    // Once taken over, T does nothing more: pressed twice, in case a frame missed the first.
    HoldKey(window, "t", kTap);
    HoldKey(window, "t", kTap);
    // Layout B's keys: a walk right and a light strike.
    HoldKey(window, "Right", std::chrono::milliseconds(600));
    HoldKey(window, "z", std::chrono::milliseconds(350));
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();

    bool isTakenOver = false;
    for (const std::string& line : SplitLines(ReadWholeFile("tevrak.log")))
    {
        isTakenOver |= line.rfind("Took over the replay at step ", 0) == 0;
    }
    EXPECT_TRUE(isTakenOver) << Describe();
    const std::string path = TheReplay();
    ASSERT_NE(path, "") << Describe();
    const std::string replay = ReadWholeFile(path);
    for (const char* line : {"\n# start ", " MoveRight Held\n", " LightAttack Pressed\n", "\n# end "})
    {
        EXPECT_NE(replay.find(line), std::string::npos) << line << " in\n" << replay;
    }
    ExpectTheReplayToMatch(path);
}

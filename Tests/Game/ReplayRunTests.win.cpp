// Replays of the Windows game under Wine's desktop: a session played with real key events is recorded in a
// file that vantrel-sim confirms, and a replay given on the command line plays in the window to a match.

#include "ReplayRunTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

// Under Wine the game reads the keys only once its window has the foreground, and samples them once per frame.
void cReplayRunTest::HoldKey(const sDesktopWindow window, const std::string& key, const std::chrono::milliseconds time)
{
    desktop.WaitForFocus(window);
    desktop.PressKey(window, key, time);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST_F(cReplayRunTest, APlayedSessionIsRecordedAndVantrelSimConfirmsIt)
{
    AddData(TEVRAK_DATA_DIR);
    cGame game;
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    // Keys reach the game some time after Wine has shown its window: once a layout swap shows in the title,
    // they do. The session then plays with layout B's keys, each held for several of Wine's slower frames.
    const auto isLayoutB = [&] { return desktop.GetTitle(window).find("Layout B") != std::string::npos; };
    for (int attempt = 0; attempt < 10 && !isLayoutB(); ++attempt)
    {
        HoldKey(window, "Tab", std::chrono::milliseconds(150));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(isLayoutB()) << Describe();
    HoldKey(window, "Right", std::chrono::milliseconds(600));
    HoldKey(window, "z", std::chrono::milliseconds(350));
    HoldKey(window, "c", std::chrono::milliseconds(350));
    HoldKey(window, "Up", std::chrono::milliseconds(350));
    // A pause with two frame steps in it, ended by the restart if its second P went unseen.
    for (const char* key : {"p", "period", "period", "p"})
    {
        HoldKey(window, key, std::chrono::milliseconds(350));
    }
    HoldKey(window, "r", std::chrono::milliseconds(350));
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();

    const std::string path = TheReplay();
    ASSERT_NE(path, "") << Describe();
    const std::string replay = ReadWholeFile(path);
    EXPECT_EQ(replay.rfind("# vantrel replay 1\n", 0), 0u) << replay;
    for (const char* line : {" MoveRight Held\n", " LightAttack Pressed\n", " Dodge Pressed\n", " Jump Pressed\n",
                             " Restart Pressed\n", "\n# end "})
    {
        EXPECT_NE(replay.find(line), std::string::npos) << line << " in\n" << replay;
    }
    for (const char* practice : {"Pause", "FrameStep", "FrameData"})
    {
        EXPECT_EQ(replay.find(practice), std::string::npos) << "the practice tools don't change the duel";
    }
    ExpectTheReplayToMatch(path);
}

TEST_F(cReplayRunTest, AReplayOnTheCommandLinePlaysInTheWindowToAMatch)
{
    AddData(TEVRAK_DATA_DIR);
    WriteWholeFile("s.script", "0-60 MoveRight Held\n20 HeavyAttack Pressed\n90 Dodge Pressed\n");
    ASSERT_EQ(RunSim({"--script", "s.script", "--frames", "120", "--record", "my round.replay"}).exitCode, 0);

    cGame game({"--replay", "my round.replay"});
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    // Well past the replay's two seconds, even on a busy machine.
    std::this_thread::sleep_for(std::chrono::seconds(8));
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(SplitLines(ReadWholeFile("tevrak.log")),
                                {"Playing the replay \"my round.replay\" (120 steps)", "Vantrel was initialized",
                                 "The replay ended after 120 steps: the final state matches the recorded one",
                                 "Vantrel was cleaned up"}))
        << Describe();
}

// Quick taps of a real key, each far shorter than a frame of a game capped at 10 frames a second: each strikes
// once, as the recorded replay says and vantrel-sim confirms.

#include "GameRunTest.h"

#include <Support/RunProgram.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

TEST_F(cGameRunTest, AtTenFramesASecondEveryQuickTapOfARealKeyStrikesOnce)
{
    AddData(TEVRAK_DATA_DIR);
    WriteWholeFile("settings.ini", "resolutionWidth = 1280\nresolutionHeight = 960\nmaxFrameRate = 10\n");
    cGame game;
    ASSERT_TRUE(game.IsStarted());
    const sDesktopWindow window = desktop.WaitForWindow(game, IsGameTitle);
    ASSERT_TRUE(window) << Describe();
    // Keys reach the game once the layout a Tab asked for shows in its title (under Wine, a while after its
    // window shows). Layout B strikes with Z.
    ASSERT_TRUE(SwapLayout(desktop, game, window)) << Describe();

    constexpr int kTaps = 5;
    for (int tap = 0; tap < kTaps; ++tap)
    {
        desktop.WaitForFocus(window);
        ASSERT_TRUE(desktop.PressKey(window, "z", std::chrono::milliseconds(5)));
        // The strike is over before the next tap, which the fighter then takes at once.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    ASSERT_EQ(PressUntilExit(desktop, game, window, "Escape"), 0) << Describe();

    std::vector<std::filesystem::path> replays;
    for (const auto& entry : std::filesystem::directory_iterator("replays"))
    {
        replays.push_back(entry.path());
    }
    ASSERT_EQ(replays.size(), 1u) << Describe();
    const std::string replay = ReadWholeFile(replays[0]);
    int strikes = 0;
    for (size_t at = replay.find(" LightAttack Pressed\n"); at != std::string::npos;
         at = replay.find(" LightAttack Pressed\n", at + 1))
    {
        ++strikes;
    }
    EXPECT_EQ(strikes, kTaps) << replay;
    const sProgramRun check = RunProgram(HostPath(VANTREL_SIM_PATH), {"--replay", replays[0].string()});
    EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
    EXPECT_EQ(check.output.rfind("replay matches (", 0), 0u) << check.output;
}

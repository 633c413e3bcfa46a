// Full screen under Wine's desktop, whose one monitor is of another shape than the game's picture: the keys that
// toggle it, the bars beside the scene, the title and keys at work in it, the window given back its size and
// place, and the game ending from it. The X display under it has no window manager: Wine places its windows
// itself, so it grants full screen where SDL's windows get none (FullScreenRunTests.posix.cpp).

#include "FullScreenRun.h"
#include "GameRunTest.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;
using namespace tevrak::test::scene;

namespace
{
    struct sStart
    {
        const char* name;
        bool isFullScreen;
    };

    void PrintTo(const sStart& start, std::ostream* const stream)
    {
        *stream << start.name;
    }

    class cFullScreenRunTest : public cGameRunTest, public ::testing::WithParamInterface<sStart>
    {
    };
}

TEST_P(cFullScreenRunTest, F11AndAltReturnTakeTheSceneFullScreenWithBarsAndGiveTheWindowBackItsSizeAndPlace)
{
    const bool startsFullScreen = GetParam().isFullScreen;
    AddData(TEVRAK_DATA_DIR);
    if (startsFullScreen)
    {
        WriteWholeFile("settings.ini", ReadWholeFile("settings.ini").append("fullscreen = true\n"));
    }
    const int monitorWidth = GetSystemMetrics(SM_CXSCREEN);
    const int monitorHeight = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_NE(monitorWidth * kHeight, monitorHeight * kWidth) << "the monitor has the picture's shape";

    cGame game;
    const sDesktopWindow window = WaitForTheWindow(game, kStartTitle);
    ASSERT_TRUE(window);
    int windowX = 0;
    int windowY = 0;
    if (!startsFullScreen)
    {
        ASSERT_TRUE(WaitForSize(desktop, window, kWidth, kHeight));
        desktop.GetPlace(window, windowX, windowY);
        ASSERT_TRUE(desktop.PressKey(window, "F11"));
    }
    ASSERT_TRUE(WaitForSize(desktop, window, monitorWidth, monitorHeight)) << Describe();
    int x = -1;
    int y = -1;
    desktop.GetPlace(window, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ExpectTheSceneWithBars(desktop, window, monitorWidth, monitorHeight);
    // The game's keys and title work as in a window.
    EXPECT_TRUE(SwapLayout(desktop, game, window)) << desktop.GetTitle(window);

    ASSERT_TRUE(desktop.PressKey(window, startsFullScreen ? "F11" : "Alt+Return"));
    ASSERT_TRUE(WaitForSize(desktop, window, kWidth, kHeight)) << Describe();
    if (!startsFullScreen)
    {
        desktop.GetPlace(window, x, y);
        EXPECT_EQ(x, windowX);
        EXPECT_EQ(y, windowY);
    }
    ExpectTheSceneWithBars(desktop, window, kWidth, kHeight);

    // Full screen by the keys: the menus show it on, so choosing it there takes the window back.
    ASSERT_TRUE(desktop.PressKey(window, "Alt+Return"));
    ASSERT_TRUE(WaitForSize(desktop, window, monitorWidth, monitorHeight)) << Describe();
    ASSERT_NO_FATAL_FAILURE(ChooseFullScreenInTheMenus(desktop, window));
    ASSERT_TRUE(WaitForSize(desktop, window, kWidth, kHeight)) << Describe();

    // Ended from full screen as from a window.
    ASSERT_TRUE(desktop.PressKey(window, "Alt+Return"));
    ASSERT_TRUE(WaitForSize(desktop, window, monitorWidth, monitorHeight)) << Describe();
    ASSERT_EQ(PressUntilExit(desktop, game, window, "Escape", kEndTimeLimit), 0) << Describe();
    const std::string fullScreen = "Switched the main window to full screen on its " + std::to_string(monitorWidth) +
                                   " x " + std::to_string(monitorHeight) + " display";
    const std::string windowed = "Switched the main window back from full screen";
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {fullScreen, windowed, fullScreen, "Set fullscreen to false", windowed,
                                           fullScreen, "Vantrel was cleaned up"}))
        << Describe();
    // Only the menus' choice is saved: from a window, F11 and Alt+Return alone left the settings alone.
    EXPECT_EQ(ReadWholeFile("settings.ini").find("fullscreen") == std::string::npos, !startsFullScreen)
        << ReadWholeFile("settings.ini");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.rfind("The desktop did not make", 0) == 0; }),
        0)
        << Describe();
}

INSTANTIATE_TEST_SUITE_P(Starts, cFullScreenRunTest,
    ::testing::Values(sStart{"FromAWindow", false}, sStart{"FromTheSetting", true}),
    [](const ::testing::TestParamInfo<sStart>& each) { return std::string(each.param.name); });

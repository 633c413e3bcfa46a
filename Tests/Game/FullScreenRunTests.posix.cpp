// Full screen on monitors of other shapes than the game's picture, on a display of the test's own with a window
// manager, as a desktop has: the keys that toggle it, the bars beside the scene, the title and keys at work in
// it, the window given back its size and place, and the game ending from it. Without a window manager nothing
// makes the window full screen: the game says so and draws the whole scene in the window it has.

#include "FullScreenRun.h"
#include "GameRunTest.h"
#include "OwnDisplay.posix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;
using namespace tevrak::test::scene;

namespace
{
    struct sMonitor
    {
        const char* name;
        int width;
        int height;
        bool startsFullScreen;
    };

    void PrintTo(const sMonitor& monitor, std::ostream* const stream)
    {
        *stream << monitor.name;
    }

    // xdotool and the desktop's own connection go to the display DISPLAY names while the test runs.
    class cScopedDisplay
    {
    public:
        explicit cScopedDisplay(const std::string& name)
        {
            if (const char* const old = std::getenv("DISPLAY"))
            {
                m_old = old;
            }
            setenv("DISPLAY", name.c_str(), 1);
        }
        ~cScopedDisplay() { setenv("DISPLAY", m_old.c_str(), 1); }
        cScopedDisplay(const cScopedDisplay&) = delete;
        cScopedDisplay& operator=(const cScopedDisplay&) = delete;

    private:
        std::string m_old;
    };

    class cFullScreenRunTest : public cGameRunTest, public ::testing::WithParamInterface<sMonitor>
    {
    };
}

TEST_P(cFullScreenRunTest, FullScreenShowsTheSceneWithBarsQuitsAndGivesTheWindowBackItsSizeAndPlace)
{
    const sMonitor& monitor = GetParam();
    AddData(TEVRAK_DATA_DIR);
    if (monitor.startsFullScreen)
    {
        WriteWholeFile("settings.ini", ReadWholeFile("settings.ini").append("fullscreen = true\n"));
    }
    cOwnDisplay display(std::to_string(monitor.width) + "x" + std::to_string(monitor.height));
    ASSERT_NE(display.GetName(), "") << "Xvfb gave no display number";
    ASSERT_TRUE(display.StartWindowManager()) << "the window manager did not start";
    const cScopedDisplay scopedDisplay(display.GetName());
    cDesktop screen;
    ASSERT_TRUE(screen.IsOpen());

    cGame game({}, nullptr, {"DISPLAY=" + display.GetName()});
    ASSERT_TRUE(game.IsStarted());
    const sDesktopWindow window = screen.WaitForWindow(game, kStartTitle);
    ASSERT_TRUE(window) << Describe();
    int windowX = 0;
    int windowY = 0;
    if (!monitor.startsFullScreen)
    {
        ASSERT_TRUE(WaitForSize(screen, window, kWidth, kHeight));
        screen.GetPlace(window, windowX, windowY);
        ASSERT_TRUE(screen.PressKey(window, "F11"));
    }
    ASSERT_TRUE(WaitForSize(screen, window, monitor.width, monitor.height)) << Describe();
    int x = -1;
    int y = -1;
    screen.GetPlace(window, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    ExpectTheSceneWithBars(screen, window, monitor.width, monitor.height);
    // The game's keys and title work as in a window.
    EXPECT_TRUE(SwapLayout(screen, game, window)) << screen.GetTitle(window);

    const std::string fullScreen = "Switched the main window to full screen on its " + std::to_string(monitor.width) +
                                   " x " + std::to_string(monitor.height) + " display";
    if (monitor.startsFullScreen)
    {
        // Quitting works full screen as in a window.
        ASSERT_EQ(PressUntilExit(screen, game, window, "Escape"), 0) << Describe();
        EXPECT_TRUE(ContainsInOrder(LogLines(), {fullScreen, "Vantrel was cleaned up"})) << Describe();
        return;
    }
    ASSERT_TRUE(screen.PressKey(window, "Alt+Return"));
    ASSERT_TRUE(WaitForSize(screen, window, kWidth, kHeight)) << Describe();
    screen.GetPlace(window, x, y);
    EXPECT_EQ(x, windowX);
    EXPECT_EQ(y, windowY);
    ExpectTheSceneWithBars(screen, window, kWidth, kHeight);
    ASSERT_EQ(PressUntilExit(screen, game, window, "Escape"), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(), {fullScreen, "Switched the main window back from full screen",
                                                "Vantrel was cleaned up"}))
        << Describe();
}

// The setting asks at the start, then F11 from the window asks again: the first refusal left the window a window
// for F11 too, not a full screen it would switch back from.
TEST_F(cGameRunTest, FullScreenThatNoWindowManagerGrantsIsLoggedAsRefusedAndTheWholeSceneShowsInTheWindow)
{
    AddData(TEVRAK_DATA_DIR);
    WriteWholeFile("settings.ini", ReadWholeFile("settings.ini").append("fullscreen = true\n"));
    cOwnDisplay display("1920x1080");
    ASSERT_NE(display.GetName(), "") << "Xvfb gave no display number";
    const cScopedDisplay scopedDisplay(display.GetName());
    cDesktop screen;
    ASSERT_TRUE(screen.IsOpen());

    cGame game({}, nullptr, {"DISPLAY=" + display.GetName()});
    ASSERT_TRUE(game.IsStarted());
    const sDesktopWindow window = screen.WaitForWindow(game, kStartTitle);
    ASSERT_TRUE(window) << Describe();
    // The game waits a while for the desktop's answer; the picture fits the window meanwhile as after it.
    constexpr auto kAnswerTime = std::chrono::seconds(5);
    for (const bool isAskedAgain : {false, true})
    {
        if (isAskedAgain)
        {
            ASSERT_TRUE(screen.PressKey(window, "F11"));
        }
        ExpectTheSceneWithBars(screen, window, kWidth, kHeight);
        std::this_thread::sleep_for(kAnswerTime);
        ASSERT_TRUE(WaitForSize(screen, window, kWidth, kHeight)) << Describe();
        ExpectTheSceneWithBars(screen, window, kWidth, kHeight);
    }
    ASSERT_EQ(PressUntilExit(screen, game, window, "Escape"), 0) << Describe();
    const std::string refused = "The desktop did not make the main window full screen, so it stays a " +
                                std::to_string(kWidth) + " x " + std::to_string(kHeight) + " window";
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {refused, refused, "Vantrel was cleaned up"})) << Describe();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.rfind("Switched the main window", 0) == 0; }),
        0)
        << Describe();
}

INSTANTIATE_TEST_SUITE_P(Monitors, cFullScreenRunTest,
    ::testing::Values(sMonitor{"WideMonitorFromAWindow", 1920, 1080, false},
                      sMonitor{"SmallerMonitorOnItsSideFromTheSetting", 1024, 1280, true}),
    [](const ::testing::TestParamInfo<sMonitor>& each) { return std::string(each.param.name); });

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
#include <memory>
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

    // The game started on a display of the test's own, with a window manager or without; a failure to start
    // is the running test's, which stops there.
    class cOwnDisplayRunTest : public cGameRunTest
    {
    protected:
        void StartOnOwnDisplay(const std::string& screenSize, const bool hasWindowManager)
        {
            m_display = std::make_unique<cOwnDisplay>(screenSize);
            ASSERT_NE(m_display->GetName(), "") << "Xvfb gave no display number";
            ASSERT_TRUE(!hasWindowManager || m_display->StartWindowManager()) << "the window manager did not start";
            m_scopedDisplay = std::make_unique<cScopedDisplay>(m_display->GetName());
            m_screen = std::make_unique<cDesktop>();
            ASSERT_TRUE(m_screen->IsOpen());
            m_game = std::make_unique<cGame>(
                std::vector<std::string>{}, nullptr, std::vector<std::string>{"DISPLAY=" + m_display->GetName()});
            ASSERT_TRUE(m_game->IsStarted());
            window = m_screen->WaitForWindow(*m_game, kStartTitle);
            ASSERT_TRUE(window) << Describe();
        }

        cDesktop& Screen() { return *m_screen; }
        cGame& Game() { return *m_game; }

        sDesktopWindow window;

    private:
        // The game ends before the desktop, and the desktop before its display.
        std::unique_ptr<cOwnDisplay> m_display;
        std::unique_ptr<cScopedDisplay> m_scopedDisplay;
        std::unique_ptr<cDesktop> m_screen;
        std::unique_ptr<cGame> m_game;
    };

    class cFullScreenRunTest : public cOwnDisplayRunTest, public ::testing::WithParamInterface<sMonitor>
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
    ASSERT_NO_FATAL_FAILURE(
        StartOnOwnDisplay(std::to_string(monitor.width) + "x" + std::to_string(monitor.height), true));
    cDesktop& screen = Screen();
    cGame& game = Game();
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

    // Full screen by F11 again: the menus show it on, so choosing it there takes the window back, and the settings
    // file, which the menus never set, is left alone.
    ASSERT_TRUE(screen.PressKey(window, "F11"));
    ASSERT_TRUE(WaitForSize(screen, window, monitor.width, monitor.height)) << Describe();
    ASSERT_NO_FATAL_FAILURE(ChooseFullScreenInTheMenus(screen, window));
    ASSERT_TRUE(WaitForSize(screen, window, kWidth, kHeight)) << Describe();
    ASSERT_EQ(PressUntilExit(screen, game, window, "Escape"), 0) << Describe();
    const std::string windowed = "Switched the main window back from full screen";
    EXPECT_TRUE(ContainsInOrder(LogLines(), {fullScreen, windowed, fullScreen, "Set fullscreen to false", windowed,
                                                "Vantrel was cleaned up"}))
        << Describe();
    EXPECT_EQ(ReadWholeFile("settings.ini").find("fullscreen"), std::string::npos) << ReadWholeFile("settings.ini");
}

// The setting asks at the start, then F11 from the window asks again: the first refusal left the window a window
// for F11 too, not a full screen it would switch back from. Nothing ever logs the window as full screen.
TEST_F(cOwnDisplayRunTest, FullScreenThatNoWindowManagerGrantsIsLoggedAsRefusedAndTheWholeSceneShowsInTheWindow)
{
    AddData(TEVRAK_DATA_DIR);
    WriteWholeFile("settings.ini", ReadWholeFile("settings.ini").append("fullscreen = true\n"));
    ASSERT_NO_FATAL_FAILURE(StartOnOwnDisplay("1920x1080", false));
    cDesktop& screen = Screen();
    cGame& game = Game();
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
    // Taken back before the desktop answers, a request was not granted either.
    ASSERT_TRUE(screen.PressKey(window, "F11"));
    ASSERT_TRUE(screen.PressKey(window, "F11"));
    ASSERT_EQ(PressUntilExit(screen, game, window, "Escape"), 0) << Describe();
    const std::string refused = "The desktop did not make the main window full screen, so it stays a " +
                                std::to_string(kWidth) + " x " + std::to_string(kHeight) + " window";
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {refused, refused, refused, "Vantrel was cleaned up"})) << Describe();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.rfind("Switched the main window", 0) == 0; }),
        0)
        << Describe();
}

INSTANTIATE_TEST_SUITE_P(Monitors, cFullScreenRunTest,
    ::testing::Values(sMonitor{"WideMonitorFromAWindow", 1920, 1080, false},
                      sMonitor{"SmallerMonitorOnItsSideFromTheSetting", 1024, 1280, true}),
    [](const ::testing::TestParamInfo<sMonitor>& each) { return std::string(each.param.name); });

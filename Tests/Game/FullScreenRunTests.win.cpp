// Full screen under Wine's desktop, whose one monitor is of another shape than the game's picture: the keys that
// toggle it, the bars beside the scene, the title and keys at work in it, the window given back its size and
// place, and the game ending from it.

#include "GameRunTest.h"

#include <Graphics/PictureArea.h>

#include <gtest/gtest.h>

#include <windows.h>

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

    bool WaitForSize(cDesktop& desktop, const sDesktopWindow window, const int width, const int height)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int shownWidth = 0;
        int shownHeight = 0;
        do
        {
            desktop.GetSize(window, shownWidth, shownHeight);
            if (shownWidth == width && shownHeight == height)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << "the window stayed " << shownWidth << " x " << shownHeight << ", not " << width << " x "
                      << height;
        return false;
    }

    // The scene at its own shape in the middle of the window, scaled to fit, and black beside it.
    void ExpectTheSceneWithBars(cDesktop& desktop, const sDesktopWindow window, const int width, const int height)
    {
        const tevrak::Graphics::sPictureArea area = tevrak::Graphics::FitPicture(width, height, kWidth, kHeight);
        const auto onWindow = [&](const sScreenPoint& point) {
            return sScreenPoint{area.left + point.x * area.width / kWidth, area.top + point.y * area.height / kHeight};
        };
        std::vector<sPixel> picture;
        const auto pixelAt = [&](const sScreenPoint& point) {
            return picture[static_cast<size_t>(point.y) * width + point.x];
        };
        const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
        do
        {
            picture = desktop.TakePicture(window, width, height);
            if (!picture.empty() && IsNear(pixelAt(onWindow({6, 6})), kClearPixel))
            {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        ASSERT_FALSE(picture.empty()) << "no picture of " << width << " x " << height;
        EXPECT_TRUE(IsNear(pixelAt(onWindow({6, 6})), kClearPixel)) << "the scene's top left corner";
        EXPECT_TRUE(IsNear(pixelAt(onWindow({kWidth - 7, kHeight / 10})), kClearPixel)) << "its sky";
        // The fighters move as the duel goes on; the player's first health pip stays until a round is lost.
        EXPECT_TRUE(IsGreenish(pixelAt(onWindow(Project({-4.5f, 4.15f, 0.0f}))))) << "the player's health";
        EXPECT_FALSE(IsNear(pixelAt(onWindow({kWidth / 2, kHeight - 20})), kClearPixel)) << "the floor";
        const sPixel black{0, 0, 0};
        if (area.left > 0)
        {
            EXPECT_EQ(pixelAt({area.left / 2, height / 2}), black) << "the left bar";
            EXPECT_EQ(pixelAt({width - 1 - area.left / 2, height / 2}), black) << "the right bar";
        }
        if (area.top > 0)
        {
            EXPECT_EQ(pixelAt({width / 2, area.top / 2}), black) << "the top bar";
            EXPECT_EQ(pixelAt({width / 2, height - 1 - area.top / 2}), black) << "the bottom bar";
        }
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
    ASSERT_TRUE(game.IsStarted());
    const sDesktopWindow window = desktop.WaitForWindow(game, kStartTitle);
    ASSERT_TRUE(window) << Describe();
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

    // Ended from full screen as from a window.
    ASSERT_TRUE(desktop.PressKey(window, "Alt+Return"));
    ASSERT_TRUE(WaitForSize(desktop, window, monitorWidth, monitorHeight)) << Describe();
    ASSERT_EQ(PressUntilExit(desktop, game, window, "Escape", kEndTimeLimit), 0) << Describe();
    const std::string fullScreen = "Switched the main window to full screen on its " + std::to_string(monitorWidth) +
                                   " x " + std::to_string(monitorHeight) + " display";
    const std::string windowed = "Switched the main window back from full screen";
    EXPECT_TRUE(ContainsInOrder(LogLines(), {fullScreen, windowed, fullScreen, "Vantrel was cleaned up"}))
        << Describe();
}

INSTANTIATE_TEST_SUITE_P(Starts, cFullScreenRunTest,
    ::testing::Values(sStart{"FromAWindow", false}, sStart{"FromTheSetting", true}),
    [](const ::testing::TestParamInfo<sStart>& each) { return std::string(each.param.name); });

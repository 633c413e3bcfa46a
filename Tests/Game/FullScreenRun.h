#pragma once

// What both back ends' full-screen run tests look for in the game's window: its size, and the whole scene at its
// own shape between black bars.

#include "GameScene.h"

#include <Graphics/PictureArea.h>
#include <Support/Desktop.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace tevrak::test::game
{
    using namespace tevrak::test::scene;

    inline bool WaitForSize(cDesktop& desktop, const sDesktopWindow window, const int width, const int height)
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

    // A health pip its fighter has lost.
    inline constexpr sPixel kEmptyPipPixel{50, 50, 59};
    // The HUD's text, white over the scene, in the game's own picture: the score in the middle of the top edge
    // and the key layout in the bottom right corner, which a picture cut to another shape loses first.
    inline constexpr sPixelBox kScoreBox{kWidth / 2 - 280, 5, kWidth / 2 + 280, 65};
    inline constexpr sPixelBox kLayoutBox{kWidth - 260, 900, kWidth - 10, 955};

    // The whole scene at its own shape in the middle of the window, scaled to fit, and black beside it.
    inline void ExpectTheSceneWithBars(cDesktop& desktop, const sDesktopWindow window, const int width, const int height)
    {
        const tevrak::Graphics::sPictureArea area = tevrak::Graphics::FitPicture(width, height, kWidth, kHeight);
        const auto onWindow = [&](const sScreenPoint& point) {
            return sScreenPoint{area.left + point.x * area.width / kWidth, area.top + point.y * area.height / kHeight};
        };
        std::vector<sPixel> picture;
        const auto pixelAt = [&](const sScreenPoint& point) {
            return picture[static_cast<size_t>(point.y) * width + point.x];
        };
        // A frame drawn before the window took its new size may still show for a while: the picture counts once
        // its scene's corner and the middle of each bar show.
        const sPixel black{0, 0, 0};
        const auto isDrawnAtThisSize = [&] {
            return IsNear(pixelAt(onWindow({6, 6})), kClearPixel) &&
                   (area.left == 0 || pixelAt({area.left / 2, height / 2}) == black) &&
                   (area.top == 0 || pixelAt({width / 2, area.top / 2}) == black);
        };
        const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
        do
        {
            picture = desktop.TakePicture(window, width, height);
            if (!picture.empty() && isDrawnAtThisSize())
            {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        ASSERT_FALSE(picture.empty()) << "no picture of " << width << " x " << height;
        EXPECT_TRUE(IsNear(pixelAt(onWindow({6, 6})), kClearPixel)) << "the scene's top left corner";
        EXPECT_TRUE(IsNear(pixelAt(onWindow({kWidth - 7, kHeight / 10})), kClearPixel)) << "its sky";
        // The fighters move as the duel goes on; the player's first health pip stays in its place, full until a
        // round is lost and emptied then.
        const sPixel pip = pixelAt(onWindow(Project({-4.5f, 4.15f, 0.0f})));
        EXPECT_TRUE(IsGreenish(pip) || IsNear(pip, kEmptyPipPixel)) << "the player's health " << DescribePixel(pip);
        EXPECT_FALSE(IsNear(pixelAt(onWindow({kWidth / 2, kHeight - 20})), kClearPixel)) << "the floor";
        const auto whitePixelsIn = [&](const sPixelBox& box) {
            const sScreenPoint topLeft = onWindow({box.left, box.top});
            const sScreenPoint bottomRight = onWindow({box.right, box.bottom});
            return CountWhitePixels(picture, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, width);
        };
        EXPECT_GT(whitePixelsIn(kScoreBox), 200) << "the score";
        EXPECT_GT(whitePixelsIn(kLayoutBox), 200) << "the key layout";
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

    // Pauses, walks to the options' Full screen, chooses it and resumes, each key held for several of the slowest
    // back end's frames. The menus open on the window's own full screen, so this takes a full-screen window back.
    // (Resumed, a later Alt+Return is not also the menus' Enter.)
    inline void ChooseFullScreenInTheMenus(cDesktop& desktop, const sDesktopWindow window)
    {
        for (const char* const key : {"p", "Down", "Down", "Return", "Down", "Down", "Return", "p"})
        {
            desktop.WaitForFocus(window);
            ASSERT_TRUE(desktop.PressKey(window, key, std::chrono::milliseconds(400))) << key;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

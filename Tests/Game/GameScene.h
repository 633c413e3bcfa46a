#pragma once

// The duel as the game's camera shows it in the game's window, and the checks both back ends' run tests make on
// a picture of it; each back end takes the picture its own way.

#include <Graphics/Math.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tevrak::test
{
    using sPixel = std::array<int, 3>;  // red, green, blue, 0 to 255
}

namespace tevrak::test::scene
{
    inline constexpr int kWidth = 1280;
    inline constexpr int kHeight = 960;

    // Where a point of the world appears in the game's window, from the game's camera.
    struct sScreenPoint
    {
        int x;
        int y;
    };
    inline sScreenPoint Project(const tevrak::Graphics::sVector& point)
    {
        using namespace tevrak::Graphics;
        const float half = -4.5f * 0.017453292f;
        const sMatrix view = MakeWorldToCamera(MakeTransform({std::cos(half), std::sin(half), 0, 0}, {0, 2.4f, 9}));
        const sMatrix projection = MakePerspectiveProjection(0.7853982f, 4.0f / 3.0f, 0.1f, 100.0f);
        float camera[4];
        for (int row = 0; row < 4; ++row)
        {
            camera[row] = view[row] * point.x + view[4 + row] * point.y + view[8 + row] * point.z + view[12 + row];
        }
        float clip[4];
        for (int row = 0; row < 4; ++row)
        {
            clip[row] = projection[row] * camera[0] + projection[4 + row] * camera[1] +
                        projection[8 + row] * camera[2] + projection[12 + row] * camera[3];
        }
        return {static_cast<int>((clip[0] / clip[3] + 1.0f) * 0.5f * kWidth),
                static_cast<int>((1.0f - clip[1] / clip[3]) * 0.5f * kHeight)};
    }

    inline bool IsBluish(const sPixel& p) { return p[2] > p[0] + 60 && p[2] > p[1] + 40; }
    inline bool IsReddish(const sPixel& p) { return p[0] > p[1] + 40 && p[0] > p[2] + 40; }
    inline bool IsGreenish(const sPixel& p) { return p[1] > p[0] + 60 && p[1] > p[2] + 40; }
    inline bool IsNear(const sPixel& p, const sPixel& q)
    {
        return std::abs(p[0] - q[0]) <= 3 && std::abs(p[1] - q[1]) <= 3 && std::abs(p[2] - q[2]) <= 3;
    }
    // A rectangle of the window's pixels, left and top included, right and bottom not.
    struct sPixelBox
    {
        int left;
        int top;
        int right;
        int bottom;
    };
    // Where PAUSED is drawn in a round that goes on: centred, its line's top 22% of the height from the top, 8%
    // of it high.
    inline constexpr sPixelBox kPausedBox{kWidth / 2 - 160, kHeight * 22 / 100, kWidth / 2 + 160,
                                          kHeight * 30 / 100};
    // Where the pause menu's four items are drawn, right of the fighters, and the marker beside the last one.
    inline constexpr sPixelBox kMenuBox{kWidth * 56 / 100, kHeight * 36 / 100, kWidth * 98 / 100, kHeight * 55 / 100};
    inline constexpr sPixelBox kMenuLastRowMarkerBox{kWidth * 53 / 100, kHeight * 55 / 100, kWidth * 56 / 100,
                                                     kHeight * 59 / 100};

    // Text is white: the scene has no white of its own. The picture's rows are width pixels long.
    inline int CountWhitePixels(const std::vector<sPixel>& picture, const sPixelBox& box, const int width = kWidth)
    {
        int count = 0;
        for (int y = box.top; y < box.bottom; ++y)
        {
            for (int x = box.left; x < box.right; ++x)
            {
                const sPixel& p = picture[static_cast<size_t>(y) * width + x];
                count += p[0] >= 235 && p[1] >= 235 && p[2] >= 235 ? 1 : 0;
            }
        }
        return count;
    }

    inline std::string DescribePixel(const sPixel& p)
    {
        return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
    }

    inline constexpr sPixel kClearPixel{18, 20, 33};  // 0.07, 0.08, 0.13

    inline const sPixel& At(const std::vector<sPixel>& picture, const sScreenPoint& point)
    {
        return picture[static_cast<size_t>(point.y) * kWidth + point.x];
    }

    // The first picture of a duel no key has touched yet, row by row from the top.
    inline void ExpectTheDuelAtItsStart(const std::vector<sPixel>& picture)
    {
        // The player stands at x -2.5 and doesn't move without keys; its shadow lies at its feet.
        const sPixel& player = At(picture, Project({-2.5f, 0.9f, 0.15f}));
        EXPECT_TRUE(IsBluish(player)) << DescribePixel(player);
        const sPixel& shadow = At(picture, Project({-2.15f, 0.01f, 0.0f}));
        EXPECT_TRUE(IsNear(shadow, {28, 26, 30})) << DescribePixel(shadow);
        // The enemy may already be walking in from x 2.5: somewhere between the player and its start, at body
        // height.
        bool isEnemySeen = false;
        for (int x = Project({-1.0f, 0.9f, 0}).x; x <= Project({2.8f, 0.9f, 0}).x && !isEnemySeen; ++x)
        {
            isEnemySeen = IsReddish(At(picture, {x, Project({0, 0.9f, 0}).y}));
        }
        EXPECT_TRUE(isEnemySeen);
        // Full health: the player's pips are filled at the far left, the enemy's from the far right inward.
        for (const float x : {-4.5f, -3.3f})
        {
            EXPECT_TRUE(IsGreenish(At(picture, Project({x, 4.15f, 0})))) << x;
        }
        for (const float x : {4.5f, 1.2f})
        {
            EXPECT_TRUE(IsReddish(At(picture, Project({x, 4.15f, 0})))) << x;
        }
        // Empty queue slots: the inside of a frame is dark, not the clear colour or an icon.
        const sPixel& slot = At(picture, Project({-4.15f, 3.55f, 0}));
        EXPECT_FALSE(IsNear(slot, kClearPixel)) << DescribePixel(slot);
        EXPECT_FALSE(IsReddish(slot)) << DescribePixel(slot);
        // The floor below the fighters, and the sky above the pillars.
        EXPECT_FALSE(IsNear(At(picture, {kWidth / 2, kHeight - 20}), kClearPixel));
        EXPECT_TRUE(IsNear(At(picture, {kWidth / 2, 90}), kClearPixel));
    }
}

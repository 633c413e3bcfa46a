// The application thread and the render thread handing frames to each other for real.

#include "RendererFixture.h"

#include <atomic>
#include <thread>

using namespace tevrak;
using namespace tevrak::Graphics;
using namespace tevrak::test;

namespace
{
    class FrameHandOverTest : public cRendererTest
    {
    };
}

TEST_F(FrameHandOverTest, EverySubmittedFrameIsDrawnOnceAndInOrder)
{
    // Each frame's number is its clear colour's red, so the picture tells which frame was drawn last.
    constexpr int kFrameCount = 40;
    cMesh* const triangle = LoadMesh("triangle");
    sRenderObject& object = Place(triangle, {0, 0, -2});
    std::atomic<bool> hasLoopFailed{false};

    std::thread loop([&] {
        for (int frame = 1; frame <= kFrameCount; ++frame)
        {
            cResult result = Results::TimeOut;
            for (int slice = 0; slice < 40 && result == Results::TimeOut; ++slice)
            {
                result = WaitUntilSubmittable(250);
            }
            if (result != Results::Success)
            {
                hasLoopFailed = true;
                return;
            }
            FillFrame({frame / 255.0f, 0, 0});
            object.Submit(0);
            SetElapsedTimes(frame * 0.01f, frame * 0.01f);
            if (SignalSubmissionComplete() != Results::Success)
            {
                hasLoopFailed = true;
                return;
            }
        }
    });

    std::vector<int> drawnFrames;
    for (int call = 0; call < 20000 && drawnFrames.size() < kFrameCount && !hasLoopFailed; ++call)
    {
        EXPECT_EQ(RenderFrame(), Results::Success);
        const int red = PixelAt(0, 0)[0];
        if (red != 0 && (drawnFrames.empty() || red != drawnFrames.back()))
        {
            drawnFrames.push_back(red);
            // The frame's triangle was drawn with it.
            EXPECT_EQ(PixelOf({0, -0.2f, -2}), kRed);
        }
    }
    loop.join();

    EXPECT_FALSE(hasLoopFailed);
    std::vector<int> expected;
    for (int frame = 1; frame <= kFrameCount; ++frame)
    {
        expected.push_back(frame);
    }
    EXPECT_EQ(drawnFrames, expected);
    // Every draw call's reference has been released again: only the creator's and the object's remain.
    triangle->AddReference();
    EXPECT_EQ(triangle->Release(), 2);
}

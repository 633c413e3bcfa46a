// The application thread and the render thread handing frames to each other for real.

#include "RendererFixture.h"

#include <Time/Time.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace tevrak;
using namespace tevrak::Graphics;
using namespace tevrak::test;

namespace
{
    class FrameHandOverTest : public cRendererTest
    {
    };

    // Microseconds that pass only when the test moves them or something sleeps.
    class cSteppedClock final : public Time::iTickSource
    {
    public:
        uint64_t now = 1000;
        std::vector<uint64_t> sleptUntil;

        cResult QueryTicksPerSecond(uint64_t& ticksPerSecond) override
        {
            ticksPerSecond = 1000000;
            return Results::Success;
        }
        uint64_t ReadTicks() override { return now; }
        void SleepUntil(const uint64_t ticks) override
        {
            sleptUntil.push_back(ticks);
            now = std::max(now, ticks);
        }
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

// Both threads' sides on one: each frame takes 5 ms from its buffer going back until it has been drawn. A step due
// sooner than that keeps the drawn buffer back until the step is due, in slices of a millisecond between which the
// caller handles messages; a step due a frame or more away, or none, does not.
TEST_F(FrameHandOverTest, TheBufferIsKeptBackForAStepDueSoonerThanAFrameTakes)
{
    cSteppedClock clock;
    Time::SetTickSource(&clock);
    ASSERT_EQ(Time::Initialize(), Results::Success);
    ASSERT_EQ(WaitUntilSubmittable(0), Results::Success);
    FillFrame({0.5f, 0, 0});
    ASSERT_EQ(SignalSubmissionComplete(), Results::Success);
    EXPECT_EQ(RenderFrame(), Results::Success);
    EXPECT_EQ(RenderFrame(), Results::Success);
    ASSERT_EQ(WaitUntilSubmittable(0), Results::Success);

    struct sCase
    {
        const char* name;
        bool isStepDue;
        uint64_t dueIn;
        uint64_t handedBackAfter;
        std::vector<uint64_t> sleptAfter;
    };
    const std::vector<sCase> cases = {
        {"due in 2.5 ms", true, 2500, 2500, {1000, 2000, 2500}},
        {"due in 5 ms", true, 5000, 0, {}},
        {"due in 0.4 ms", true, 400, 400, {400}},
        {"none due", false, 0, 0, {}},
        {"due in 1 ms", true, 1000, 1000, {1000}},
    };
    for (const sCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        clock.now += 5000;
        const uint64_t drawnAt = clock.now;
        FillFrame({0.5f, 0, 0});
        SetNextStepTick(testCase.isStepDue ? drawnAt + testCase.dueIn : 0);
        ASSERT_EQ(SignalSubmissionComplete(), Results::Success);
        EXPECT_EQ(RenderFrame(), Results::Success);
        clock.sleptUntil.clear();
        bool isHandedBack = false;
        for (int call = 0; call < 20 && !isHandedBack; ++call)
        {
            EXPECT_EQ(RenderFrame(), Results::Success);
            isHandedBack = WaitUntilSubmittable(0) == Results::Success;
        }
        ASSERT_TRUE(isHandedBack);
        EXPECT_EQ(clock.now, drawnAt + testCase.handedBackAfter);
        std::vector<uint64_t> expectedSleeps;
        for (const uint64_t after : testCase.sleptAfter)
        {
            expectedSleeps.push_back(drawnAt + after);
        }
        EXPECT_EQ(clock.sleptUntil, expectedSleeps);
    }
    Time::SetTickSource(nullptr);
}

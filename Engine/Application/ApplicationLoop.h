#pragma once

#include <Application/iApplication.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Application
{
    // The loop's side of the frame hand-over; the program uses the renderer's.
    struct sRendererHandOver
    {
        cResult (*waitUntilSubmittable)(uint32_t timeLimitInMilliseconds);
        void (*setElapsedTimes)(float systemSeconds, float simulationSeconds);
        cResult (*signalSubmissionComplete)();
        // The reading at which the loop's next step is due, or 0 when no step is to come; written into the
        // buffer being filled, before it is handed over.
        void (*setNextStepTick)(uint64_t tickCount);
    };

    sRendererHandOver GetGraphicsHandOver();

    // Test seam: while set, the loop thread that StartApplication starts hands frames over through it.
    void SetRendererHandOverOverride(const sRendererHandOver* handOver);

    // The loop thread's entry; its argument is the application.
    void LoopThreadEntry(void* application);

    // The body of the application loop thread; returns when isExiting is set or the renderer can no longer
    // take frames (then it has told the user and asked the main window to close).
    void RunApplicationLoop(iApplication& application, const sRendererHandOver& renderer);

    // The loop's arithmetic, kept apart so that it can be checked tick by tick.
    struct sLoopClock
    {
        uint64_t periodTicks = 0;
        uint64_t maxTicks = 0;
        uint64_t previous = 0;
        uint64_t totalTicks = 0;
        uint64_t pendingTicks = 0;

        static sLoopClock Start(float periodSeconds, uint64_t ticksPerSecond, uint64_t now);
        // Counts the ticks since the previous reading, at most maxTicks, and gives them unscaled.
        uint64_t Advance(uint64_t now, float timeScale);
        // The first reading from which Advance() leaves at least a period pending: previous when that already
        // holds, 0 when no step comes within maxTicks (the time scale stops the simulation or nearly so).
        uint64_t NextStepTick(float timeScale) const;
    };

    inline constexpr uint32_t kMaxStepsPerIteration = 5;
    inline constexpr uint32_t kRendererWaitSliceInMilliseconds = 250;
}

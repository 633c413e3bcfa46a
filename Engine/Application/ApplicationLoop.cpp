#include "ApplicationLoop.h"

#include <Application/MainWindow.h>
#include <Logging/Logging.h>
#include <Time/Time.h>
#include <UserOutput/UserOutput.h>

#include <cmath>

namespace tevrak::Application
{
    sLoopClock sLoopClock::Start(float periodSeconds, uint64_t ticksPerSecond, uint64_t now)
    {
        sLoopClock clock;
        clock.periodTicks =
            static_cast<uint64_t>(static_cast<double>(periodSeconds) * static_cast<double>(ticksPerSecond) + 0.5);
        clock.maxTicks = static_cast<uint64_t>(static_cast<double>(ticksPerSecond) * 0.5 + 0.5);
        clock.previous = now;
        return clock;
    }

    uint64_t sLoopClock::Advance(uint64_t now, float timeScale)
    {
        // A reading below the previous one wraps to a huge difference, which the clamp turns into half a second.
        uint64_t elapsed = now - previous;
        if (elapsed > maxTicks)
        {
            elapsed = maxTicks;
        }
        previous = now;
        totalTicks += elapsed;
        pendingTicks += static_cast<uint64_t>(static_cast<float>(elapsed) * timeScale);
        return elapsed;
    }

    uint64_t sLoopClock::NextStepTick(const float timeScale) const
    {
        if (pendingTicks >= periodTicks)
        {
            return previous;
        }
        if (!(timeScale > 0.0f))
        {
            return 0;
        }
        const uint64_t missing = periodTicks - pendingTicks;
        auto scaled = [timeScale](const uint64_t ticks) {
            return static_cast<uint64_t>(static_cast<float>(ticks) * timeScale);
        };
        // Advance() scales in single precision and truncates: the quotient is moved to the first tick count that
        // scales to enough, which is at most a few ticks away.
        auto elapsed = static_cast<uint64_t>(std::ceil(static_cast<double>(missing) / static_cast<double>(timeScale)));
        while (elapsed > 0 && scaled(elapsed - 1) >= missing)
        {
            --elapsed;
        }
        while (scaled(elapsed) < missing && elapsed <= maxTicks)
        {
            ++elapsed;
        }
        return elapsed <= maxTicks ? previous + elapsed : 0;
    }

    void RunApplicationLoop(iApplication& application, const sRendererHandOver& renderer)
    {
        const uint64_t start = Time::GetCurrentTickCount();
        const float period = application.GetSimulationPeriod();
        sLoopClock clock = sLoopClock::Start(period, Time::GetTicksPerSecond(), start);
        uint64_t nextFrameStart = start;

        while (!application.isExiting.load())
        {
            // The game's input may change the cap from one frame to the next.
            const uint64_t capTicks =
                application.maxFrameRate > 0 ? Time::GetTicksPerSecond() / application.maxFrameRate : 0;
            // The renderer is waited for first, so that nothing the frame reads (the keys above all) ages while
            // the frame before it is drawn.
            cResult result = renderer.waitUntilSubmittable(kRendererWaitSliceInMilliseconds);
            while (result == Results::TimeOut && !application.isExiting.load())
            {
                result = renderer.waitUntilSubmittable(kRendererWaitSliceInMilliseconds);
            }
            if (result.IsFailure())
            {
                if (!application.isExiting.load())
                {
                    Logging::WriteError("Failed to wait for graphics data for a new frame to be submittable");
                    UserOutput::ShowMessage(
                        "Something unexpected went wrong and rendering can't continue (the application will now exit)");
                    // Nothing else would end the program: the main thread would go on waiting for frames.
                    CloseMainWindow(application.mainWindow.load());
                }
                return;
            }
            if (capTicks > 0)
            {
                // The wait comes before the frame reads its input, so what it shows is as fresh as can be. A frame
                // that starts late sets the pace from there instead of hurrying the ones after it.
                const uint64_t now = Time::GetCurrentTickCount();
                if (now < nextFrameStart)
                {
                    Time::SleepUntil(nextFrameStart);
                    nextFrameStart += capTicks;
                }
                else
                {
                    nextFrameStart = now + capTicks;
                }
            }
            const uint64_t elapsed = clock.Advance(Time::GetCurrentTickCount(), application.timeScale);
            application.OnFrameTime(Time::ConvertTicksToSeconds(elapsed));
            application.OnFrameInput();

            uint32_t stepCount = 0;
            while (clock.pendingTicks >= clock.periodTicks && stepCount < kMaxStepsPerIteration)
            {
                application.OnSimulationStep(period);
                ++stepCount;
                application.simulatedTickCount += clock.periodTicks;
                clock.pendingTicks -= clock.periodTicks;
            }
            if (stepCount > 0)
            {
                application.OnStepsDone();
            }

            const float systemSeconds = Time::ConvertTicksToSeconds(clock.totalTicks);
            application.OnSubmitFrame(systemSeconds, Time::ConvertTicksToSeconds(clock.pendingTicks));
            renderer.setNextStepTick(clock.NextStepTick(application.timeScale));
            renderer.setElapsedTimes(
                systemSeconds, Time::ConvertTicksToSeconds(application.simulatedTickCount + clock.pendingTicks));
            renderer.signalSubmissionComplete();
        }
    }
}

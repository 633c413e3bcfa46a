/*
 * Passes time queries to the chosen tick source and converts ticks to seconds with the rate stored
 * by Initialize(). Changing the source doesn't refresh that rate, so Initialize() has to follow
 * SetTickSource() whenever the rates differ.
 */
#include "Time.h"

#include <Logging/Logging.h>

namespace tevrak::Time
{
    namespace
    {
        iTickSource* s_source = nullptr;
        uint64_t s_ticksPerSecond = 0;

        iTickSource& Source()
        {
            return s_source != nullptr ? *s_source : GetSystemTickSource();
        }
    }

    void SetTickSource(iTickSource* source)
    {
        s_source = source;
    }

    cResult Initialize()
    {
        uint64_t ticksPerSecond = 0;
        if (const cResult result = Source().QueryTicksPerSecond(ticksPerSecond); result.IsFailure())
        {
            return Results::Failure;
        }
        if (ticksPerSecond == 0)
        {
            Logging::WriteMessage("This hardware doesn't support high resolution performance counters!");
            return Results::Failure;
        }
        // Stored only after both checks, so a failed repeat call keeps the earlier rate.
        s_ticksPerSecond = ticksPerSecond;
        Logging::WriteMessage("Initialized time");
        return Results::Success;
    }

    uint64_t GetTicksPerSecond()
    {
        return s_ticksPerSecond;
    }

    uint64_t GetCurrentTickCount()
    {
        return Source().ReadTicks();
    }

    void SleepUntil(const uint64_t ticks)
    {
        Source().SleepUntil(ticks);
    }

    float ConvertTicksToSeconds(uint64_t ticks)
    {
        if (s_ticksPerSecond == 0)
        {
            return 0.0f;
        }
        // Dividing in double keeps precision that float would lose on large counts; 15,000,000
        // ticks at 10,000,000 per second give 1.5.
        return static_cast<float>(static_cast<double>(ticks) / static_cast<double>(s_ticksPerSecond));
    }
}

#pragma once

#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Time
{
    // A monotonic counter with a fixed rate: where the clock's ticks come from.
    class iTickSource
    {
    public:
        virtual ~iTickSource() = default;
        // Logs its own failure; a rate of 0 is a success that Initialize() refuses.
        virtual cResult QueryTicksPerSecond(uint64_t& ticksPerSecond) = 0;
        virtual uint64_t ReadTicks() = 0;
        // Blocks the calling thread until the counter reads at least ticks; a source that is no clock may move
        // its counter there instead.
        virtual void SleepUntil(uint64_t ticks) = 0;
    };

    // The system's monotonic clock.
    iTickSource& GetSystemTickSource();

    // Main thread, before any reader starts. Later readers use the source that was set then.
    // Null goes back to the system's clock.
    void SetTickSource(iTickSource* source);

    // Takes the tick rate of the current source; ticksPerSecond stays 0 until this succeeds.
    cResult Initialize();

    uint64_t GetTicksPerSecond();
    uint64_t GetCurrentTickCount();
    // Sleeps until the current source reads at least ticks.
    void SleepUntil(uint64_t ticks);
    // Both as unsigned values in double, divided, rounded to float; 0 while there is no rate.
    float ConvertTicksToSeconds(uint64_t ticks);
}

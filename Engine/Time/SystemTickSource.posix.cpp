/*
 * Supplies ticks from the POSIX monotonic clock, one tick per nanosecond. Rate, readings and sleep
 * deadlines share that unit, so a reading plus a number of nanoseconds can be passed straight to
 * SleepUntil().
 */
#include "Time.h"

#include <Logging/Logging.h>
#include <Platform/Text.h>

#include <cerrno>
#include <ctime>

namespace tevrak::Time
{
    namespace
    {
        constexpr uint64_t kNanosecondsPerSecond = 1000000000u;

        // CLOCK_MONOTONIC counts nanoseconds whatever its resolution, so its rate is known and fixed.
        class cMonotonicClock final : public iTickSource
        {
        public:
            cResult QueryTicksPerSecond(uint64_t& ticksPerSecond) override
            {
                // The reading itself is dropped; the call only proves that the clock works before
                // a rate is reported.
                timespec now{};
                if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
                {
                    // Saved at once, because later calls may overwrite errno.
                    const int errorCode = errno;
                    Logging::WriteMessage("The system failed to query performance frequency: %s",
                        Platform::GetSystemErrorText(static_cast<uint32_t>(errorCode)).c_str());
                    return Results::Failure;
                }
                ticksPerSecond = kNanosecondsPerSecond;
                return Results::Success;
            }

            uint64_t ReadTicks() override
            {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                // Seconds are widened before the multiplication: 2 s and 5 ns give 2000000005.
                return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
            }

            void SleepUntil(const uint64_t ticks) override
            {
                // The ticks are the clock's own nanoseconds, so the sleep ends at that very reading.
                timespec until{};
                until.tv_sec = static_cast<time_t>(ticks / kNanosecondsPerSecond);
                // The nanosecond part must stay below one second, so 2500000000 ticks become 2 s
                // and 500000000 ns.
                until.tv_nsec = static_cast<long>(ticks % kNanosecondsPerSecond);
                // The deadline is absolute, so a sleep cut short by a signal restarts with the
                // same value and gains no extra time. A deadline already past returns at once.
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR)
                {
                }
            }
        };
    }

    iTickSource& GetSystemTickSource()
    {
        static cMonotonicClock s_clock;
        return s_clock;
    }
}

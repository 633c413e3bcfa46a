/*
 * Supplies ticks from the Windows performance counter, whose rate is asked of the system. Sleeping
 * turns the distance to the target reading into a relative timer wait, with a plain timer and then
 * Sleep() as fallbacks.
 */
#include "Time.h"

#include <Logging/Logging.h>
#include <Platform/Text.h>

#include <windows.h>

namespace tevrak::Time
{
    namespace
    {
        // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10, version 1803), newer than the compiler's headers.
        constexpr DWORD kHighResolutionTimer = 0x00000002;

        class cPerformanceCounter final : public iTickSource
        {
        public:
            cResult QueryTicksPerSecond(uint64_t& ticksPerSecond) override
            {
                LARGE_INTEGER frequency{};
                if (!QueryPerformanceFrequency(&frequency))
                {
                    // Read before any other call can replace the thread's last error.
                    const DWORD errorCode = GetLastError();
                    Logging::WriteMessage("Windows failed to query performance frequency: %s",
                        Platform::GetSystemErrorText(errorCode).c_str());
                    return Results::Failure;
                }
                ticksPerSecond = static_cast<uint64_t>(frequency.QuadPart);
                return Results::Success;
            }

            uint64_t ReadTicks() override
            {
                LARGE_INTEGER now{};
                QueryPerformanceCounter(&now);
                return static_cast<uint64_t>(now.QuadPart);
            }

            void SleepUntil(const uint64_t ticks) override
            {
                const uint64_t now = ReadTicks();
                LARGE_INTEGER frequency{};
                // A target already reached must leave here, since the unsigned subtraction below
                // would wrap to a huge wait. The frequency check protects the division.
                if (ticks <= now || !QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0)
                {
                    return;
                }
                // In the timer's 100-nanosecond units; negative means "from now". A high-resolution timer ends
                // within a fraction of a millisecond, where Sleep would round up to the system's 15.6 ms tick.
                const auto hundredNanoseconds =
                    static_cast<LONGLONG>((ticks - now) * 10'000'000.0 / static_cast<double>(frequency.QuadPart));
                // Windows versions that don't know the flag refuse it and return null, so an
                // ordinary timer is tried next.
                HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
                if (timer == nullptr)
                {
                    timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
                }
                LARGE_INTEGER due{};
                // With a frequency of 10,000,000 and a target 50,000 ticks ahead, this is -50,000,
                // which is 5 ms from now.
                due.QuadPart = -hundredNanoseconds;
                // A period of 0 makes the timer fire once. Sleep() takes over both when no timer
                // could be created and when one couldn't be set.
                if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
                {
                    WaitForSingleObject(timer, INFINITE);
                }
                else
                {
                    // One millisecond is 10,000 units, so 50,000 units become Sleep(5).
                    Sleep(static_cast<DWORD>(hundredNanoseconds / 10'000));
                }
                if (timer != nullptr)
                {
                    // Each call creates its own timer, so a handle left open here would leak on
                    // every sleep.
                    CloseHandle(timer);
                }
            }
        };
    }

    iTickSource& GetSystemTickSource()
    {
        static cPerformanceCounter s_counter;
        return s_counter;
    }
}

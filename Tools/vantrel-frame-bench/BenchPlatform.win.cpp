/*
 * Answers the benchmark's platform questions through the Windows API. CPU times arrive as kernel
 * and user durations that are added up, and text is converted between the benchmark's UTF-8 and
 * the system's UTF-16. A time or memory count that can't be read comes back as zero, and a path
 * that can't be read as an empty string.
 */
#include "BenchPlatform.h"

#include <Application/StartupArguments.win.h>
#include <Platform/Text.h>

#include <windows.h>
#include <psapi.h>

#include <cstdlib>
#include <vector>

namespace tevrak::bench
{
    namespace
    {
        // FILETIME durations count 100-nanosecond ticks.
        double ToSeconds(const FILETIME& time)
        {
            // The two 32-bit halves make one count: a high half of 1 and a low half of 0 are
            // 4294967296 ticks, about 429.5 seconds.
            const uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
            return static_cast<double>(ticks) / 1e7;
        }
    }

    double ReadThreadCpuSeconds()
    {
        FILETIME creation{}, exit{}, kernel{}, user{};
        if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user))
        {
            return 0.0;
        }
        return ToSeconds(kernel) + ToSeconds(user);
    }

    double ReadProcessCpuSeconds()
    {
        FILETIME creation{}, exit{}, kernel{}, user{};
        if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user))
        {
            return 0.0;
        }
        return ToSeconds(kernel) + ToSeconds(user);
    }

    uint64_t ReadPeakResidentBytes()
    {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof(counters);
        if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        {
            return 0;
        }
        return counters.PeakWorkingSetSize;
    }

    std::string GetOwnProgramPath()
    {
        // The buffer grows until the whole path fits: a cut path is reported as a full one.
        std::vector<wchar_t> path(MAX_PATH);
        for (;;)
        {
            const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (length == 0)
            {
                return std::string();
            }
            // For a cut path the returned length equals the buffer's size, so a smaller length
            // means that the path and its terminating zero both fit.
            if (length < path.size())
            {
                return Platform::Utf16ToUtf8(reinterpret_cast<const char16_t*>(path.data()));
            }
            // From MAX_PATH (260) the buffer doubles up to 33280, the first size to reach this
            // bound; the search then ends instead of growing on.
            if (path.size() >= 32768)
            {
                return std::string();
            }
            path.resize(path.size() * 2);
        }
    }

    void SetEnvironment(const char* const name, const char* const value)
    {
        const std::u16string wideName = Platform::Utf8ToUtf16(name);
        const std::u16string wideValue = Platform::Utf8ToUtf16(value);
        SetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(wideName.c_str()),
                                reinterpret_cast<const wchar_t*>(wideValue.c_str()));
    }

    Application::sStartupArguments GetStartupArguments()
    {
        return Application::MakeStartupArguments(GetModuleHandleW(nullptr), "", SW_SHOWNORMAL);
    }
}

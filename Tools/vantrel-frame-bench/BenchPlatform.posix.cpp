/*
 * Reads the benchmark's clocks and memory counts from POSIX calls and Linux's /proc, and converts
 * them to the seconds and bytes the measurement works in.
 */
#include "BenchPlatform.h"

#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>

namespace tevrak::bench
{
    namespace
    {
        double ToSeconds(const timeval& time)
        {
            return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
        }
    }

    double ReadThreadCpuSeconds()
    {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    }

    double ReadProcessCpuSeconds()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // User and system time are added, so time the kernel spends on the process's behalf counts
        // as well.
        return ToSeconds(usage.ru_utime) + ToSeconds(usage.ru_stime);
    }

    uint64_t ReadPeakResidentBytes()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<uint64_t>(usage.ru_maxrss) * 1024u;  // Linux counts it in KiB
    }

    std::string GetOwnProgramPath()
    {
        char path[PATH_MAX] = {};
        const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
        // readlink doesn't end the text with a zero, so its length makes the string; a failure
        // (-1) gives an empty path.
        return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
    }

    void SetEnvironment(const char* const name, const char* const value)
    {
        setenv(name, value, 1);
    }

    Application::sStartupArguments GetStartupArguments()
    {
        return {};
    }
}

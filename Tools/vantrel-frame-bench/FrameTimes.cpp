/*
 * Takes timestamps, turns them into statistics and carries results between child and parent as
 * text. A run's stamps go through GetIntervalPercentiles and its figures are printed with
 * FormatResults; the parent gets them back with ParseResults and takes medians over the rounds
 * with GetMedian.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tevrak::bench
{
    void cFrameClock::Stamp()
    {
        // A full vector is left alone, since growing it would allocate and copy in the middle of
        // the timing.
        if (m_stamps.size() < m_stamps.capacity())
        {
            m_stamps.push_back(ReadSharedClockNanoseconds());
        }
    }

    uint64_t ReadSharedClockNanoseconds()
    {
        // The steady clock is the system's monotonic clock on Linux and the performance counter on Windows:
        // both are one clock for every process.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    }

    sPercentiles GetIntervalPercentiles(const std::vector<uint64_t>& stamps)
    {
        std::vector<double> intervals;
        for (size_t i = 1; i < stamps.size(); ++i)
        {
            intervals.push_back(static_cast<double>(stamps[i] - stamps[i - 1]) / 1e6);
        }
        if (intervals.empty())
        {
            return {};
        }
        std::sort(intervals.begin(), intervals.end());
        const auto at = [&](const double fraction) {
            // The nearest rank, counted from 1, less one: of 150 intervals the 0.99 point is
            // 148.5, rounded up to 149, so index 148. Of an even number the 0.5 point is the lower
            // middle value, not the mean that GetMedian gives.
            const auto index = static_cast<size_t>(std::ceil(fraction * static_cast<double>(intervals.size()))) - 1;
            return intervals[std::min(index, intervals.size() - 1)];
        };
        return {at(0.5), at(0.99), intervals.back()};
    }

    double GetMedian(std::vector<double> values)
    {
        if (values.empty())
        {
            return 0.0;
        }
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
    }

    std::string FormatResults(const tResults& results)
    {
        std::string line = "results";
        for (const auto& [name, value] : results)
        {
            char text[64];
            // Seventeen significant digits bring a double back unchanged when strtod reads it.
            std::snprintf(text, sizeof(text), " %s=%.17g", name.c_str(), value);
            line += text;
        }
        return line;
    }

    bool ParseResults(const std::string& output, tResults& results)
    {
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line))
        {
            // Other output before the results line is skipped, and the first line that matches
            // decides the answer.
            if (line.rfind("results ", 0) != 0)
            {
                continue;
            }
            std::istringstream pairs(line.substr(8));
            std::string pair;
            while (pairs >> pair)
            {
                const size_t equals = pair.find('=');
                if (equals == std::string::npos)
                {
                    return false;
                }
                results[pair.substr(0, equals)] = std::strtod(pair.c_str() + equals + 1, nullptr);
            }
            return true;
        }
        return false;
    }
}

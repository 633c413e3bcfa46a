/*
 * Turns a run's raw timings into a printed table. Each list of milliseconds is reduced to a
 * median, a 90th percentile and a maximum, and the rows show these in milliseconds or in 60 Hz
 * frames. The median drawing time also feeds the limit printed under the table, against which the
 * latencies can be read.
 */
#include "LatencyFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevrak::bench
{
    namespace
    {
        constexpr double kFrameMs = 1000.0 / 60.0;

        double AtRank(const std::vector<double>& sorted, const double fraction)
        {
            // Nearest rank, counted from 1: of 5 values the median is ceil(2.5) = 3, at index 2,
            // and of 4 it is the second, with no averaging. The list must be sorted and not empty.
            const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
            return sorted[std::max<size_t>(rank, 1) - 1];
        }

        // The unit is a divisor: 25 ms prints as 25.000 with a unit of 1.0 and as 1.500 with
        // kFrameMs.
        void PrintRow(const char* const label, const sSpread& spread, const double unitMs)
        {
            std::printf("%-40s %9.3f %9.3f %9.3f\n", label, spread.median / unitMs, spread.p90 / unitMs,
                        spread.max / unitMs);
        }
    }

    sSpread Summarize(std::vector<double> values)
    {
        if (values.empty())
        {
            return {};
        }
        // The values came in by copy, so sorting leaves the run's own lists in the order of the
        // presses.
        std::sort(values.begin(), values.end());
        return {AtRank(values, 0.5), AtRank(values, 0.9), values.back()};
    }

    void PrintLatencyFigures(const sLatencyOptions& options, const sLatencyRun& run)
    {
        const sSpread latency = Summarize(run.latencyMilliseconds);
        const sSpread onScreen = Summarize(run.screenLatencyMilliseconds);
        const sSpread drawing = Summarize(run.drawMilliseconds);
        // With a median drawing time of 2 ms this is 8.333 + 2 = 10.333 ms, or 0.620 frames.
        const double limit = kFrameMs / 2.0 + drawing.median;
        char cap[32] = "none";
        if (run.maxFrameRate != 0)
        {
            std::snprintf(cap, sizeof(cap), "%u frames a second", run.maxFrameRate);
        }
        std::printf("Key-to-picture latency: %zu presses of the light attack through the system's own input path, "
                    "%u x %u, frame-rate cap: %s, seed %u\n",
                    run.latencyMilliseconds.size(), run.width, run.height, cap, options.seed);
        std::printf("%-40s %9s %9s %9s\n", "", "median", "p90", "max");
        PrintRow("press to picture (ms)", latency, 1.0);
        PrintRow("press to picture (60 Hz frames)", latency, kFrameMs);
        PrintRow("press to window's pixels (ms)", onScreen, 1.0);
        PrintRow("drawing one frame (ms)", drawing, 1.0);
        std::printf("limit, half a step and one frame's drawing (ms) %.3f (%.3f frames)\n", limit, limit / kFrameMs);
        std::printf("presses left out: %u not shown within half a second, %u held back by a hit; "
                    "%u shown but not read in the window while the key was held\n",
                    run.missedPresses, run.disturbedPresses, run.unseenOnScreen);
    }
}

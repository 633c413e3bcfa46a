#pragma once

#include "LatencyRun.h"

#include <vector>

namespace tevrak::bench
{
    struct sSpread
    {
        double median = 0.0;
        double p90 = 0.0;
        double max = 0.0;
    };

    // Nearest-rank percentiles; all zero for no values.
    sSpread Summarize(std::vector<double> values);

    // Prints the run's figures, each in milliseconds and in 60 Hz frames, beside the limit: half a simulation
    // period plus the median time to draw one frame.
    void PrintLatencyFigures(const sLatencyOptions& options, const sLatencyRun& run);
}

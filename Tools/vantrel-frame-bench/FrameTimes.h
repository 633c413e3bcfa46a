#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tevrak::bench
{
    // Timestamps taken on one thread, once per frame, into storage reserved before the run.
    class cFrameClock
    {
    public:
        explicit cFrameClock(uint32_t frameCount) { m_stamps.reserve(frameCount + 1u); }
        // Keeps the time of this frame until the storage is full.
        void Stamp();
        const std::vector<uint64_t>& GetStamps() const { return m_stamps; }

    private:
        std::vector<uint64_t> m_stamps;
    };

    // Nanoseconds of a clock that all processes on the machine share, so that a child's stamp can be compared
    // with the time its parent started it.
    uint64_t ReadSharedClockNanoseconds();

    struct sPercentiles
    {
        double median = 0.0;
        double p99 = 0.0;
        double max = 0.0;
    };
    // Of the intervals between consecutive stamps, in milliseconds.
    sPercentiles GetIntervalPercentiles(const std::vector<uint64_t>& stamps);
    double GetMedian(std::vector<double> values);

    // A child's results: one line of "name=value" pairs that its parent reads back.
    using tResults = std::map<std::string, double>;
    std::string FormatResults(const tResults& results);
    // Finds the line that starts with "results " among the child's output.
    bool ParseResults(const std::string& output, tResults& results);
}

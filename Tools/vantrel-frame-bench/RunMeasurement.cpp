/*
 * Times a run from the calls made after each presented and each submitted frame. Both threads pass
 * through Count, each with a window of its own, so neither touches the other's counters. The
 * presenting thread also reads the first frame's time and the process's CPU time, and marks the
 * run as done. GetResults then turns the windows into named figures; the windows have no lock, so
 * it belongs after both threads have stopped counting.
 */
#include "RunMeasurement.h"

#include "BenchPlatform.h"

namespace tevrak::bench
{
    cRunMeasurement::cRunMeasurement(const sRunOptions& options)
        : m_options(options), m_presented(options.measuredFrames), m_submitted(options.measuredFrames)
    {
    }

    bool cRunMeasurement::Count(sThreadWindow& window) const
    {
        ++window.frameCount;
        const uint32_t first = m_options.warmUpFrames;
        const uint32_t last = m_options.warmUpFrames + m_options.measuredFrames;
        // With 60 warm-up and 1500 measured frames, frames 60 to 1560 are stamped: 1501 stamps,
        // which bound 1500 intervals. The last warm-up frame's stamp opens the first interval.
        if (window.frameCount < first || window.frameCount > last)
        {
            return false;
        }
        window.clock.Stamp();
        if (window.frameCount == first)
        {
            window.threadCpuAtStart = ReadThreadCpuSeconds();
        }
        if (window.frameCount == last)
        {
            window.threadCpuAtEnd = ReadThreadCpuSeconds();
        }
        return true;
    }

    void cRunMeasurement::OnPresented()
    {
        if (m_presented.frameCount == 0)
        {
            m_firstPresentedAt = ReadSharedClockNanoseconds();
        }
        if (Count(m_presented))
        {
            if (m_presented.frameCount == m_options.warmUpFrames)
            {
                m_processCpuAtStart = ReadProcessCpuSeconds();
            }
            if (m_presented.frameCount == m_options.warmUpFrames + m_options.measuredFrames)
            {
                m_processCpuAtEnd = ReadProcessCpuSeconds();
                // Set last, with release order, so a thread that sees it through IsDone also sees
                // the end readings stored before it.
                m_isDone.store(true, std::memory_order_release);
            }
        }
    }

    void cRunMeasurement::OnSubmitted()
    {
        Count(m_submitted);
    }

    tResults cRunMeasurement::GetResults() const
    {
        tResults results;
        const auto& stamps = m_presented.clock.GetStamps();
        const double frames = static_cast<double>(m_options.measuredFrames);
        if (stamps.size() >= 2)
        {
            // Intervals, not stamps, are counted: 1501 stamps spread over 7.5 seconds give 1500 /
            // 7.5 = 200 frames per second.
            results["fps"] = static_cast<double>(stamps.size() - 1) /
                             (static_cast<double>(stamps.back() - stamps.front()) / 1e9);
        }
        const sPercentiles main = GetIntervalPercentiles(stamps);
        results["main_median_ms"] = main.median;
        results["main_p99_ms"] = main.p99;
        results["main_max_ms"] = main.max;
        results["main_cpu_ms"] = (m_presented.threadCpuAtEnd - m_presented.threadCpuAtStart) * 1e3 / frames;
        // A run in which OnSubmitted stamped nothing gets no loop_ figures at all, rather than
        // zeros.
        if (!m_submitted.clock.GetStamps().empty())
        {
            const sPercentiles loop = GetIntervalPercentiles(m_submitted.clock.GetStamps());
            results["loop_median_ms"] = loop.median;
            results["loop_p99_ms"] = loop.p99;
            results["loop_max_ms"] = loop.max;
            results["loop_cpu_ms"] =
                (m_submitted.threadCpuAtEnd - m_submitted.threadCpuAtStart) * 1e3 / frames;
        }
        results["process_cpu_ms"] = (m_processCpuAtEnd - m_processCpuAtStart) * 1e3 / frames;
        results["first_frame_at_ns"] = static_cast<double>(m_firstPresentedAt);
        results["peak_rss_mib"] = static_cast<double>(ReadPeakResidentBytes()) / (1024.0 * 1024.0);
        results["width"] = m_options.width;
        results["height"] = m_options.height;
        return results;
    }
}

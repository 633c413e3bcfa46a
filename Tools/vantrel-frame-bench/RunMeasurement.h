#pragma once

#include "FrameTimes.h"

#include <atomic>
#include <cstdint>

namespace tevrak::bench
{
    struct sRunOptions
    {
        uint32_t warmUpFrames = 60;
        uint32_t measuredFrames = 1500;
        uint16_t width = 1280;
        uint16_t height = 960;
    };

    // What one run of a renderer measures: the first frame, then the frames after the warm-up, on the thread
    // that presents and (for the engine) on the thread that submits.
    class cRunMeasurement
    {
    public:
        explicit cRunMeasurement(const sRunOptions& options);

        // The presenting thread, right after each frame is presented.
        void OnPresented();
        // The submitting thread, right after each frame is submitted.
        void OnSubmitted();
        // True once every measured frame has been presented.
        bool IsDone() const { return m_isDone.load(std::memory_order_acquire); }

        tResults GetResults() const;

    private:
        struct sThreadWindow
        {
            explicit sThreadWindow(uint32_t capacity) : clock(capacity) {}
            uint32_t frameCount = 0;
            cFrameClock clock;
            double threadCpuAtStart = 0.0;
            double threadCpuAtEnd = 0.0;
        };
        // Counts a frame; returns true on the first frame of the measured window and while inside it.
        bool Count(sThreadWindow& window) const;

        sRunOptions m_options;
        sThreadWindow m_presented;
        sThreadWindow m_submitted;
        uint64_t m_firstPresentedAt = 0;
        double m_processCpuAtStart = 0.0;
        double m_processCpuAtEnd = 0.0;
        std::atomic<bool> m_isDone{false};
    };
}

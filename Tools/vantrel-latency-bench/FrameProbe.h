#pragma once

#include <array>
#include <cstdint>

namespace tevrak::bench
{
    using sProbePixel = std::array<uint8_t, 4>;  // red, green, blue, alpha

    // A small box of a frame, from the frame's top left corner; it must lie inside the frame.
    struct sProbeBox
    {
        int left = 0;
        int top = 0;
        static constexpr int kWidth = 24;
        static constexpr int kHeight = 6;
    };
    using tProbePixels = std::array<sProbePixel, sProbeBox::kWidth * sProbeBox::kHeight>;

    // Main thread only, from the frame-drawn observer: the box of the frame that has just been drawn and is
    // about to be presented.
    void ReadDrawnFrame(const sProbeBox& box, int frameHeight, tProbePixels& pixels);
}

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

    // Whether the box shows the player's attacking arm: most of it the blue of the player's limbs.
    bool ShowsArm(const tProbePixels& pixels);

    // Main thread only, from the frame-drawn observer: asks the device to copy the box of the frame that has
    // just been drawn, without waiting for the drawing to finish, so that the present being timed comes as soon
    // as it would without the benchmark.
    void StartReadingDrawnFrame(const sProbeBox& box, int frameHeight);
    // Main thread only, once the frame's present has been asked for: the box the last start asked for, waiting
    // for the drawing only if the device has not finished it yet; all zero when it could not be read.
    void FinishReadingFrame(tProbePixels& pixels);
}

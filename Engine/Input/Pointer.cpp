/*
 * Passes the pointer's place between threads as one packed atomic word, and turns pixel positions
 * into the fractions that are packed.
 */
#include "Pointer.h"

#include <atomic>
#include <cmath>

namespace tevrak::Input
{
    namespace
    {
        constexpr float kScale = 65535.0f;
        // Bits 0 to 15 hold x and bits 16 to 31 hold y; this bit tells a pointer in the top left
        // corner from none.
        constexpr uint64_t kInWindowBit = uint64_t{1} << 32;

        // One word, so a reader never sees x of one event and y of another.
        std::atomic<uint64_t> s_pointer{0};
    }

    void PublishPointer(const sPointer& pointer)
    {
        uint64_t word = 0;
        if (pointer.isInWindow)
        {
            // Needs a fraction from 0 to 1, as more would spill into the next field; 0.5 becomes
            // 32768.
            const auto x = static_cast<uint64_t>(std::lround(pointer.x * kScale));
            const auto y = static_cast<uint64_t>(std::lround(pointer.y * kScale));
            word = kInWindowBit | (y << 16) | x;
        }
        s_pointer.store(word, std::memory_order_relaxed);
    }

    sPointer ReadPublishedPointer()
    {
        const uint64_t word = s_pointer.load(std::memory_order_relaxed);
        if ((word & kInWindowBit) == 0)
        {
            return {};
        }
        return {static_cast<float>(word & 0xFFFF) / kScale, static_cast<float>((word >> 16) & 0xFFFF) / kScale, true};
    }

    sPointer MakePointer(const int32_t x, const int32_t y, const int32_t width, const int32_t height)
    {
        if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height)
        {
            return {};
        }
        // Pixel 320 of 640 gives 0.5.
        return {static_cast<float>(x) / static_cast<float>(width), static_cast<float>(y) / static_cast<float>(height),
                true};
    }
}

#pragma once

#include "iKeyStateSource.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

namespace tevrak::Input
{
    // The presses the main thread counts between two looks of the loop thread's: added on one thread, all
    // taken on the other, each key's count stopping at 255. Taking them acquires what was released with them.
    class cHandedPresses
    {
    public:
        static uint8_t Sum(const uint8_t count, const uint8_t more)
        {
            return static_cast<uint8_t>(std::min(255, count + more));
        }

        void Add(const unsigned key, const uint8_t presses)
        {
            std::atomic<uint8_t>& handed = m_counts[key];
            uint8_t old = handed.load(std::memory_order_relaxed);
            while (!handed.compare_exchange_weak(old, Sum(old, presses), std::memory_order_release,
                                                 std::memory_order_relaxed))
            {
            }
        }

        sKeyPresses TakeAll()
        {
            sKeyPresses presses;
            for (unsigned key = 0; key < kKeyCount; ++key)
            {
                presses.counts[key] = m_counts[key].exchange(0, std::memory_order_acquire);
            }
            return presses;
        }

    private:
        std::array<std::atomic<uint8_t>, kKeyCount> m_counts = {};
    };
}

#pragma once

#include "cMixer.h"

#include <atomic>
#include <cstdint>

namespace tevrak::Audio
{
    // Play requests from one thread (the loop) to one other (the device's callback), without a lock: each side
    // moves only its own index, and a request is published by the release of the index that follows it.
    class cPlayQueue
    {
    public:
        static constexpr uint32_t kCapacity = 64;

        // False when the queue is full: the request is dropped, as a sound the mixer could not start would be.
        bool Push(const sPlayRequest& request)
        {
            const uint32_t tail = m_tail.load(std::memory_order_relaxed);
            if (tail - m_head.load(std::memory_order_acquire) == kCapacity)
            {
                return false;
            }
            m_requests[tail % kCapacity] = request;
            m_tail.store(tail + 1, std::memory_order_release);
            return true;
        }

        bool Pop(sPlayRequest& request)
        {
            const uint32_t head = m_head.load(std::memory_order_relaxed);
            if (head == m_tail.load(std::memory_order_acquire))
            {
                return false;
            }
            request = m_requests[head % kCapacity];
            m_head.store(head + 1, std::memory_order_release);
            return true;
        }

    private:
        sPlayRequest m_requests[kCapacity];
        // Apart, so the two threads don't share a cache line.
        alignas(64) std::atomic<uint32_t> m_head{0};
        alignas(64) std::atomic<uint32_t> m_tail{0};
    };

    // What a device's callback does with each buffer: starts the voices asked for since the last one, then
    // mixes. Allocates nothing, takes no lock and never waits.
    inline void PlayAndMix(cPlayQueue& requests, cMixer& mixer, int16_t* const output, const uint32_t frameCount)
    {
        sPlayRequest request;
        while (requests.Pop(request))
        {
            mixer.Play(request);
        }
        mixer.Mix(output, frameCount);
    }
}

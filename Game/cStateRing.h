#pragma once

#include "sDuelState.h"

#include <Results/Results.h>

#include <cstdint>
#include <memory>

namespace tevrak
{
    // The duel's latest states, newest last, in room set aside once: pushing past the capacity drops the
    // oldest, so keeping the recent past costs one copy a step and never an allocation.
    class cStateRing
    {
    public:
        // Sets aside room for capacity states (at least one), dropping any kept before.
        cResult SetUp(uint32_t capacity);

        void Push(const sDuelState& state);
        // Takes the newest state out into state; false (and state untouched) when there is none.
        bool Pop(sDuelState& state);
        // Copies the newest state into state, keeping it; false (and state untouched) when there is none.
        bool Peek(sDuelState& state) const;
        void Clear() { m_count = 0; }

        uint32_t GetCount() const { return m_count; }
        uint32_t GetCapacity() const { return m_capacity; }

    private:
        std::unique_ptr<sDuelState[]> m_states;
        uint32_t m_capacity = 0;
        uint32_t m_newest = 0;  // the index the next push writes
        uint32_t m_count = 0;
    };
}

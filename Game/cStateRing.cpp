/*
 * Keeps the latest states in one fixed array used as a circle. m_newest is the slot the next Push
 * writes, so the latest state sits just behind it, and m_count tells how many states can still be
 * taken back. Until SetUp succeeds, Push does nothing and Pop and Peek return false.
 */
#include "cStateRing.h"

#include <Logging/Logging.h>

#include <new>

namespace tevrak
{
    cResult cStateRing::SetUp(const uint32_t capacity)
    {
        m_states.reset();
        m_capacity = 0;
        m_newest = 0;
        m_count = 0;
        if (capacity == 0)
        {
            return Results::Failure;
        }
        m_states.reset(new (std::nothrow) sDuelState[capacity]);
        if (m_states == nullptr)
        {
            Logging::WriteError("There isn't enough memory to keep %u steps of the duel",
                                static_cast<unsigned>(capacity));
            return Results::OutOfMemory;
        }
        m_capacity = capacity;
        return Results::Success;
    }

    void cStateRing::Push(const sDuelState& state)
    {
        if (m_capacity == 0)
        {
            return;
        }
        m_states[m_newest] = state;
        m_newest = m_newest + 1 == m_capacity ? 0 : m_newest + 1;
        if (m_count < m_capacity)
        {
            ++m_count;
        }
    }

    bool cStateRing::Peek(sDuelState& state) const
    {
        if (m_count == 0)
        {
            return false;
        }
        // The slot before m_newest, wrapping at the start: with capacity 3 and m_newest 0 it is
        // slot 2.
        state = m_states[m_newest == 0 ? m_capacity - 1 : m_newest - 1];
        return true;
    }

    bool cStateRing::Pop(sDuelState& state)
    {
        if (m_count == 0)
        {
            return false;
        }
        m_newest = m_newest == 0 ? m_capacity - 1 : m_newest - 1;
        --m_count;
        state = m_states[m_newest];
        return true;
    }
}

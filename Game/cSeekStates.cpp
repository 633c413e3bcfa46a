/*
 * Stores snapshots of a replay's run in slots, one for each 60th step. Reserve sizes the slots,
 * Keep fills one when its step is first reached, and FindAtOrBefore walks back to the closest
 * filled one, with m_isKept telling which hold a state.
 */
#include "cSeekStates.h"

#include <Logging/Logging.h>

#include <new>

namespace tevrak
{
    cResult cSeekStates::Reserve(const uint32_t stepCount)
    {
        // The extra slot is for step 0: 150 steps need three, for 0, 60 and 120.
        m_count = stepCount / kStepsApart + 1;
        m_states.reset(new (std::nothrow) sSeekState[m_count]);
        m_isKept.reset(new (std::nothrow) bool[m_count]());
        if (m_states == nullptr || m_isKept == nullptr)
        {
            m_states.reset();
            m_isKept.reset();
            m_count = 0;
            Logging::WriteError("There isn't enough memory to seek in the replay");
            return Results::OutOfMemory;
        }
        return Results::Success;
    }

    void cSeekStates::Keep(const sDuelState& state, const sReplayCursor& cursor)
    {
        const uint32_t step = cursor.stepIndex;
        const uint32_t index = step / kStepsApart;
        if (step % kStepsApart != 0 || index >= m_count || m_isKept[index])
        {
            return;
        }
        m_states[index] = {state, cursor};
        m_isKept[index] = true;
    }

    const sSeekState* cSeekStates::FindAtOrBefore(const uint32_t step) const
    {
        if (m_count == 0)
        {
            return nullptr;
        }
        // Steps past the end begin at the last slot. The index is unsigned, so 0 must be caught
        // before it is lowered.
        for (uint32_t index = step / kStepsApart < m_count ? step / kStepsApart : m_count - 1;; --index)
        {
            if (m_isKept[index])
            {
                return &m_states[index];
            }
            if (index == 0)
            {
                return nullptr;
            }
        }
    }
}

#pragma once

#include "cReplayPlayer.h"
#include "sDuelState.h"

#include <Results/Results.h>

#include <cstdint>
#include <memory>

namespace tevrak
{
    // A replay's run as it stood at a step: the duel's state and where the replay was.
    struct sSeekState
    {
        sDuelState state;
        sReplayCursor cursor;
    };

    // The states a watched replay passed through, one every kStepsApart steps from its first, so that a jump
    // back restores the nearest one and runs on from it rather than from the start. Room for the whole replay
    // is set aside when it is loaded: keeping a state allocates nothing.
    class cSeekStates
    {
    public:
        static constexpr uint32_t kStepsApart = 60;

        // Room for a replay of stepCount steps; forgets every state kept before. Fails only for want of memory,
        // having logged it.
        cResult Reserve(uint32_t stepCount);
        // Keeps the run as it stands before step `step` (steps run so far), if that step is one kept and it isn't
        // kept yet: the replay's steps are the same every time, so a state once kept holds.
        void Keep(const sDuelState& state, const sReplayCursor& cursor);
        // The kept state nearest at or before the step; null when none is kept there.
        const sSeekState* FindAtOrBefore(uint32_t step) const;

    private:
        std::unique_ptr<sSeekState[]> m_states;
        std::unique_ptr<bool[]> m_isKept;
        uint32_t m_count = 0;
    };
}

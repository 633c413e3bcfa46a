#pragma once

#include "DuelState.h"
#include "Replay.h"

#include <Results/Results.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tevrak
{
    class cDuel;

    // Plays a replay into the duel one simulation step at a time, as the headless runner delivers a script:
    // before each step the held movement is cleared and that step's events are delivered in file order
    // (layout swaps and quits in a file change nothing: they are not the duel's). After the recorded
    // number of steps no further step runs, and the duel is compared with the recorded end.
    class cReplayPlayer
    {
    public:
        // Takes the replay and sets aside room for the comparison at its end.
        cResult Start(sReplay&& replay);

        // Before a step: false, and nothing delivered, once the replay's steps have all run.
        bool BeginStep(cDuel& duel);
        // After a step.
        void EndStep() { ++m_stepIndex; }

        bool HasEnded() const { return m_stepIndex >= m_replay.stepCount; }
        const sReplay& GetReplay() const { return m_replay; }
        uint32_t GetStepIndex() const { return m_stepIndex; }

        // Once the replay has ended: true when the duel is as recorded; else difference names the first field
        // that differs. A replay without an end line has nothing to compare (check GetReplay().hasEnd first).
        // Allocates nothing.
        bool IsAsRecorded(const cDuel& duel, sStateDifference& difference);

    private:
        sReplay m_replay;
        size_t m_nextEvent = 0;
        uint32_t m_stepIndex = 0;
        std::unique_ptr<char[]> m_state;
        size_t m_stateCapacity = 0;
    };
}

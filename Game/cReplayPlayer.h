#pragma once

#include "DuelChecksum.h"
#include "DuelState.h"
#include "Replay.h"

#include <Results/Results.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tevrak
{
    class cDuel;

    // How a replay's run compares with its recording.
    struct sReplayVerdict
    {
        bool isAsRecorded = true;
        // When a check found it: the first checked step that differs, and every field that differs there.
        uint32_t checkedStep = 0;  // 0 when every check matched or there were none
        sFieldDifference fields[kDuelStateFieldCount];
        uint32_t fieldCount = 0;
        // When the state there is as recorded but the chain is not: the first step the chain took in since the
        // check before (the duel went another way somewhere from it up to checkedStep, then joined up again).
        uint32_t chainFirstStep = 0;
        // Otherwise the end line's first field that differs.
        sStateDifference endDifference;
    };

    // Where a replay's run stands between two steps: kept with the duel's state, it lets the run go on from
    // there later.
    struct sReplayCursor
    {
        size_t nextEvent = 0;
        size_t nextCheck = 0;
        uint32_t stepIndex = 0;
        uint64_t chain = kDuelChainStart;
        uint32_t lastCheckedStep = 0;
    };

    // What a check found different: the fields, "player.x is -1.5 in the replay and -1.25 here, ...", or, when
    // only the chain differs, "the duel went another way in steps 121 to 180, though its state after them is as
    // recorded"; cut to the capacity (which includes the final zero).
    void WriteCheckDifference(const sReplayVerdict& verdict, char* text, size_t capacity);

    // Plays a replay into the duel one simulation step at a time, as the headless runner delivers a script:
    // before each step the held movement is cleared and that step's events are delivered in file order
    // (layout swaps and quits in a file change nothing: they are not the duel's). After each step the state's
    // checksum goes into the chain, and at each step that has a check the duel's whole state and the chain are
    // compared with the recorded ones; after the recorded number of steps no further step runs, and the duel
    // is compared with the recorded end.
    class cReplayPlayer
    {
    public:
        // Takes the replay and sets aside room for the comparison at its end.
        cResult Start(sReplay&& replay);

        // Before a step: false, and nothing delivered, once the replay's steps have all run. Before the first,
        // the duel is put in the replay's start state, when it has one.
        bool BeginStep(cDuel& duel);
        // The duel as the replay starts: in its start state, when it has one (else the duel is left as it is,
        // a new duel being the start). For a picture of the start before the first step runs.
        void RestoreStart(cDuel& duel) const;
        // After a step, while checks are left and every one before matched: folds the state into the chain and
        // compares the duel and the chain with the step's check, if it has one. Allocates nothing.
        void EndStep(const cDuel& duel);

        bool HasEnded() const { return m_stepIndex >= m_replay.stepCount; }
        const sReplay& GetReplay() const { return m_replay; }
        uint32_t GetStepIndex() const { return m_stepIndex; }
        sReplayCursor GetCursor() const { return {m_nextEvent, m_nextCheck, m_stepIndex, m_chain, m_lastCheckedStep}; }
        // Goes on from where the cursor was taken; the duel's state must be restored with it. A verdict found
        // stays: the same steps run again find it again.
        void SetCursor(const sReplayCursor& cursor);

        // Once the replay has ended: true when every check and the end line match; else the verdict says where
        // the duel first differed. A replay without an end line has nothing to compare (check
        // GetReplay().hasEnd first). Allocates nothing.
        bool Judge(const cDuel& duel, sReplayVerdict& verdict);

    private:
        sReplay m_replay;
        size_t m_nextEvent = 0;
        size_t m_nextCheck = 0;
        uint32_t m_stepIndex = 0;
        uint64_t m_chain = kDuelChainStart;
        uint32_t m_lastCheckedStep = 0;
        sReplayVerdict m_verdict;
        sDuelState m_recordedState;
        std::unique_ptr<char[]> m_state;
        size_t m_stateCapacity = 0;
    };
}

/*
 * Plays a recorded duel step by step and finds out whether it goes as it did when recorded. Start
 * takes the replay and resets the run; then each step needs BeginStep, the simulation of the step,
 * and EndStep, in that order, because events and checks are both matched against m_stepIndex,
 * which EndStep advances. The first check that fails is kept in m_verdict and ends further
 * checking. Judge returns that finding or, if there is none, compares the end states as text, and
 * WriteCheckDifference puts a failed check into words.
 */
#include "cReplayPlayer.h"

#include "cDuel.h"

#include <Logging/Logging.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <new>
#include <utility>

namespace tevrak
{
    namespace
    {
        // A view of a buffer owned elsewhere; size stays at or below capacity, and no final zero
        // is written.
        struct sStateText
        {
            char* text;
            size_t capacity;
            size_t size;
        };

        // A state longer than the room differs from the recorded one anyway; it is cut, not overrun.
        void WriteToStateText(void* const context, const char* const text, const size_t size)
        {
            auto& state = *static_cast<sStateText*>(context);
            const size_t room = state.capacity - state.size;
            const size_t taken = size < room ? size : room;
            std::memcpy(state.text + state.size, text, taken);
            state.size += taken;
        }
    }

    cResult cReplayPlayer::Start(sReplay&& replay)
    {
        m_replay = std::move(replay);
        m_nextEvent = 0;
        m_nextCheck = 0;
        m_stepIndex = 0;
        m_chain = kDuelChainStart;
        m_lastCheckedStep = 0;
        m_verdict = {};
        // The spare 4096 characters let a state somewhat longer than the recorded one be compared
        // whole: a recorded end of 600 characters gets 4696. Setting it aside here spares Judge an
        // allocation.
        m_stateCapacity = m_replay.finalState.size() + 4096;
        m_state.reset(new (std::nothrow) char[m_stateCapacity]);
        if (m_state == nullptr)
        {
            Logging::WriteError("There isn't enough memory to play the replay");
            return Results::OutOfMemory;
        }
        return Results::Success;
    }

    // The fields belong together: a chain or check position from another step would make the next
    // check fail though the duel went right.
    void cReplayPlayer::SetCursor(const sReplayCursor& cursor)
    {
        m_nextEvent = cursor.nextEvent;
        m_nextCheck = cursor.nextCheck;
        m_stepIndex = cursor.stepIndex;
        m_chain = cursor.chain;
        m_lastCheckedStep = cursor.lastCheckedStep;
    }

    bool cReplayPlayer::BeginStep(cDuel& duel)
    {
        if (HasEnded())
        {
            return false;
        }
        // This has to come before the events below, or the start state would wipe out what they
        // did.
        if (m_stepIndex == 0)
        {
            RestoreStart(duel);
        }
        duel.state.isMoveLeftHeld = false;
        duel.state.isMoveRightHeld = false;
        const std::vector<sScriptEvent>& events = m_replay.events;
        // The events must be in order of firstFrame, since only the next one is looked at. With
        // events at 0, 0 and 3, step 0 delivers two, steps 1 and 2 none, and step 3 the last.
        for (; m_nextEvent < events.size() && events[m_nextEvent].firstFrame == m_stepIndex; ++m_nextEvent)
        {
            duel.ApplyAction(events[m_nextEvent].action, events[m_nextEvent].event);
        }
        return true;
    }

    void cReplayPlayer::RestoreStart(cDuel& duel) const
    {
        if (m_replay.hasStart)
        {
            duel.state = m_replay.startState;
        }
    }

    void cReplayPlayer::EndStep(const cDuel& duel)
    {
        // Counted first, so that m_stepIndex is the number of steps run, which is how the recorder
        // numbers its checks.
        ++m_stepIndex;
        if (m_nextCheck >= m_replay.checks.size() || !m_verdict.isAsRecorded)
        {
            return;
        }
        const uint64_t checksum = GetDuelChecksum(duel.state);
        // The recorded chain covers every step, so the state is folded in even where no check is
        // due.
        m_chain = ChainDuelChecksum(m_chain, checksum);
        const sReplayCheck& check = m_replay.checks[m_nextCheck];
        if (check.step != m_stepIndex)
        {
            return;
        }
        ++m_nextCheck;
        // For checks at 120 and 180 the span reported at the second starts at step 121.
        const uint32_t firstStep = m_lastCheckedStep + 1;
        m_lastCheckedStep = check.step;
        if (checksum == check.checksum)
        {
            // The same state with another chain means that an earlier step differed and the duel
            // came back together since. The nonzero chainFirstStep marks this case, and fieldCount
            // stays 0.
            if (m_chain != check.chain)
            {
                m_verdict.isAsRecorded = false;
                m_verdict.checkedStep = check.step;
                m_verdict.chainFirstStep = firstStep;
            }
            return;
        }
        // The recorded form was read once on loading: it reads again.
        ReadDuelStateBytes({m_replay.checkBytes.data() + check.offset, check.size}, m_recordedState);
        m_verdict.isAsRecorded = false;
        m_verdict.checkedStep = check.step;
        m_verdict.fieldCount =
            FindDuelStateDifferences(m_recordedState, duel.state, duel.inputBuffer, m_verdict.fields);
    }

    bool cReplayPlayer::Judge(const cDuel& duel, sReplayVerdict& verdict)
    {
        // The end comparison works on the caller's copy, so m_verdict keeps only what the checks
        // found.
        verdict = m_verdict;
        if (!verdict.isAsRecorded)
        {
            return false;
        }
        sStateDifference& difference = verdict.endDifference;
        sStateText state{m_state.get(), m_stateCapacity, 0};
        WriteDuelState(sTextSink{&WriteToStateText, &state}, m_stepIndex, duel);
        const std::string_view actual(state.text, state.size);
        if (!CompareDuelStates(m_replay.finalState, actual, difference))
        {
            // Only a state cut for want of room can fail to read: the recorded one was checked on loading.
            std::snprintf(difference.field, sizeof(difference.field), "%s", "queue");
            difference.expected = m_replay.finalState;
            difference.actual = actual;
            verdict.isAsRecorded = false;
            return false;
        }
        // An empty field name means that the comparison found no difference.
        verdict.isAsRecorded = difference.field[0] == '\0';
        return verdict.isAsRecorded;
    }

    void WriteCheckDifference(const sReplayVerdict& verdict, char* const text, const size_t capacity)
    {
        if (verdict.chainFirstStep != 0)
        {
            std::snprintf(text, capacity, "the duel went another way in steps %u to %u, though its state after them "
                                          "is as recorded",
                          static_cast<unsigned>(verdict.chainFirstStep), static_cast<unsigned>(verdict.checkedStep));
            return;
        }
        // An entry goes in only if the dots and the final zero would still fit after it. With a
        // capacity of 64 and 40 used, an entry of 20 is left out, as 40 + 20 + 5 reaches 65, and
        // the dots are put at 40 instead.
        constexpr std::string_view kMore = ", ...";
        size_t used = 0;
        text[0] = '\0';
        for (uint32_t i = 0; i < verdict.fieldCount && i < kDuelStateFieldCount; ++i)
        {
            const sFieldDifference& field = verdict.fields[i];
            char entry[256];
            const int length = std::snprintf(entry, sizeof(entry), "%s%s is %s in the replay and %s here",
                                             i == 0 ? "" : ", ", field.field, field.expected, field.actual);
            const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
            // Whole fields only: what doesn't fit is told by the dots.
            if (used + size + kMore.size() >= capacity)
            {
                if (used + kMore.size() < capacity)
                {
                    std::memcpy(text + used, kMore.data(), kMore.size() + 1);
                }
                return;
            }
            // The extra character is the final zero, so the text is complete after each entry, and
            // the next one overwrites it.
            std::memcpy(text + used, entry, size + 1);
            used += size;
        }
    }
}

#include "cReplayPlayer.h"

#include "cDuel.h"

#include <Logging/Logging.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace tevrak
{
    namespace
    {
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
        m_stepIndex = 0;
        m_stateCapacity = m_replay.finalState.size() + 4096;
        m_state.reset(new (std::nothrow) char[m_stateCapacity]);
        if (m_state == nullptr)
        {
            Logging::WriteError("There isn't enough memory to play the replay");
            return Results::OutOfMemory;
        }
        return Results::Success;
    }

    bool cReplayPlayer::BeginStep(cDuel& duel)
    {
        if (HasEnded())
        {
            return false;
        }
        duel.state.isMoveLeftHeld = false;
        duel.state.isMoveRightHeld = false;
        const std::vector<sScriptEvent>& events = m_replay.events;
        for (; m_nextEvent < events.size() && events[m_nextEvent].firstFrame == m_stepIndex; ++m_nextEvent)
        {
            duel.ApplyAction(events[m_nextEvent].action, events[m_nextEvent].event);
        }
        return true;
    }

    bool cReplayPlayer::IsAsRecorded(const cDuel& duel, sStateDifference& difference)
    {
        sStateText state{m_state.get(), m_stateCapacity, 0};
        WriteDuelState(sTextSink{&WriteToStateText, &state}, m_stepIndex, duel);
        const std::string_view actual(state.text, state.size);
        if (!CompareDuelStates(m_replay.finalState, actual, difference))
        {
            // Only a state cut for want of room can fail to read: the recorded one was checked on loading.
            std::snprintf(difference.field, sizeof(difference.field), "%s", "queue");
            difference.expected = m_replay.finalState;
            difference.actual = actual;
            return false;
        }
        return difference.field[0] == '\0';
    }
}

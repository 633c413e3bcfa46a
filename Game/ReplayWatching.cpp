/*
 * Lets the player move about in a replay that is being watched. TakeReplayControl turns key events
 * into requests, held flags and a speed; apart from TakeOver it leaves the run itself alone.
 * StepWatched then acts on them: a requested seek goes first, then the paused case, then running
 * at the chosen speed. RequestSeek only notes a target, and SeekTo does the work.
 */
#include "cDuelSession.h"

#include <Logging/Logging.h>

#include <utility>

namespace tevrak
{
    namespace
    {
        constexpr uint32_t kJumpSteps = 5 * 60;
    }

    void cDuelSession::RequestSeek(const uint32_t step)
    {
        const uint32_t last = m_replayPlayer.GetReplay().stepCount;
        m_seekStep = step < last ? step : last;
        m_isSeekRequested = true;
    }

    bool cDuelSession::TakeReplayControl(const eAction action, const Input::eEvent event)
    {
        if (!m_isPlayingReplay)
        {
            return IsReplayControl(action);
        }
        const bool isPress = event == Input::eEvent::Pressed;
        // A target still waiting counts as the present place, so quick presses add up: at step
        // 1000, two forward jumps of 300 before the next StepWatched ask for 1300 and then 1600.
        const uint32_t step = m_isSeekRequested ? m_seekStep : m_replayPlayer.GetStepIndex();
        switch (action)
        {
        case eAction::StepBack:
            m_isStepBackHeld |= event == Input::eEvent::Held;
            if (isPress && m_isPaused && step > 0)
            {
                RequestSeek(step - 1);
            }
            return true;
        case eAction::FrameStep:
            m_isStepForwardHeld |= event == Input::eEvent::Held;
            return !isPress;
        case eAction::SeekBack:
            if (isPress)
            {
                // The steps are unsigned, so 200 less 300 would wrap around to a huge number; it
                // goes to 0 instead.
                RequestSeek(step > kJumpSteps ? step - kJumpSteps : 0);
            }
            return true;
        case eAction::SeekForward:
            if (isPress)
            {
                RequestSeek(step + kJumpSteps);
            }
            return true;
        case eAction::SeekStart:
            if (isPress)
            {
                RequestSeek(0);
            }
            return true;
        case eAction::SlowDown:
            if (isPress && m_speedShift > kSlowestSpeedShift)
            {
                --m_speedShift;
            }
            return true;
        case eAction::SpeedUp:
            if (isPress && m_speedShift < kFastestSpeedShift)
            {
                ++m_speedShift;
            }
            return true;
        case eAction::TakeOver:
            if (isPress)
            {
                TakeOver();
            }
            return true;
        default:
            return IsReplayControl(action);
        }
    }

    bool cDuelSession::StepWatched(const float periodSeconds, sStepOutcome& outcome)
    {
        // Holding both directions cancels out, and the count starts again from 0.
        const bool isScrubHeld = m_isPaused && m_isStepBackHeld != m_isStepForwardHeld;
        m_scrubHeldSteps = isScrubHeld ? m_scrubHeldSteps + 1 : 0;
        if (std::exchange(m_isSeekRequested, false))
        {
            SeekTo(m_seekStep, periodSeconds);
            outcome = {};
            return true;
        }
        if (m_isPaused)
        {
            return StepScrubbed(periodSeconds, outcome);
        }
        if (m_speedShift < 0)
        {
            // At a shift of -2 the limit would be 1 << 2 = 4, so three calls return false and the
            // fourth runs a step.
            if (++m_slowStepWait < 1u << -m_speedShift)
            {
                return false;
            }
            m_slowStepWait = 0;
        }
        // A shift of 1 gives 1 << 1 = 2 steps in one call, fewer if RunStep fails. Their sounds
        // and events are merged, so the last step doesn't hide those of the steps before it.
        const uint32_t stepCount = m_speedShift > 0 ? 1u << m_speedShift : 1u;
        outcome = {};
        bool hasStepped = false;
        for (uint32_t i = 0; i < stepCount; ++i)
        {
            sStepOutcome stepOutcome;
            if (!RunStep(periodSeconds, stepOutcome))
            {
                break;
            }
            hasStepped = true;
            outcome.sounds |= stepOutcome.sounds;
            outcome.events |= stepOutcome.events;
            outcome.hasScoreChanged |= stepOutcome.hasScoreChanged;
        }
        return hasStepped;
    }

    bool cDuelSession::StepScrubbed(const float periodSeconds, sStepOutcome& outcome)
    {
        const bool isScrubbing = m_scrubHeldSteps > kStepsBeforeStepBackRepeats;
        if (isScrubbing && m_isStepBackHeld)
        {
            const uint32_t step = m_replayPlayer.GetStepIndex();
            if (step == 0)
            {
                return false;
            }
            SeekTo(step - 1, periodSeconds);
            outcome = {};
            return true;
        }
        // The exchange stands first so that a waiting frame step is used up even while scrubbing;
        // the other way round, it would stay and run after the key is let go.
        if (std::exchange(m_isFrameStepRequested, false) || isScrubbing)
        {
            return RunStep(periodSeconds, outcome);
        }
        return false;
    }

    void cDuelSession::SeekTo(const uint32_t step, const float periodSeconds)
    {
        const uint32_t current = m_replayPlayer.GetStepIndex();
        const sSeekState* const from = m_seekStates.FindAtOrBefore(step);
        // Forward, from where the run stands unless a state kept on the way is nearer.
        if (from != nullptr && (step < current || from->cursor.stepIndex > current))
        {
            // State and cursor go back together, or the events played next would not belong to the
            // state. From step 500 to 900, a state kept at 840 saves running 340 steps, while one
            // kept at 480 is passed over.
            m_duel.state = from->state;
            m_replayPlayer.SetCursor(from->cursor);
        }
        m_isSeeking = true;
        for (sStepOutcome outcome; m_replayPlayer.GetStepIndex() < step && RunStep(periodSeconds, outcome);)
        {
        }
        m_isSeeking = false;
        // The score may differ from the one before the jump, even when no step ran after the
        // restore.
        m_hasScoreChanged = true;
    }

    void cDuelSession::TakeOver()
    {
        m_isPlayingReplay = false;
        m_isSeekRequested = false;
        m_speedShift = 0;
        m_slowStepWait = 0;
        // The player's fighter is the player's now, whoever played it in the replay; what was watched is no
        // timeline of this run's to step back into.
        m_duel.isDemoMode = false;
        m_pastStates.Clear();
        Logging::WriteMessage("Took over the replay at step %u", static_cast<unsigned>(m_replayPlayer.GetStepIndex()));
        StartRecording(&m_duel.state);
    }
}

#include "cDuelSession.h"

#include <utility>

namespace tevrak
{
    void cDuelSession::ApplyStepBackAction(const Input::eEvent event)
    {
        // Watching a replay, the file's events drive the duel.
        if (m_isPlayingReplay)
        {
            return;
        }
        if (event == Input::eEvent::Pressed)
        {
            m_isStepBackRequested = true;
            m_stepBackHeldSteps = 0;
        }
        else if (event == Input::eEvent::Held)
        {
            m_isStepBackHeld = true;
        }
    }

    // The duel as it stands before its first step or press is the oldest a step back goes back to.
    void cDuelSession::KeepFirstState()
    {
        if (m_pastStates.GetCount() == 0)
        {
            m_pastStates.Push(m_duel.state);
        }
    }

    // Playing, the duel runs backwards while the key is held; paused, a press steps back once and holding it
    // on steps back at play speed after a moment.
    bool cDuelSession::IsStepBackDue()
    {
        const bool isRequested = std::exchange(m_isStepBackRequested, false);
        if (!m_isPaused)
        {
            return isRequested || m_isStepBackHeld;
        }
        if (!m_isStepBackHeld)
        {
            return isRequested;
        }
        return isRequested || ++m_stepBackHeldSteps > kStepsBeforeStepBackRepeats;
    }

    bool cDuelSession::StepBack()
    {
        if (m_pastStates.GetCount() < 2)
        {
            return false;
        }
        sDuelState last;
        m_pastStates.Pop(last);
        // A step forward from here takes the keys held now, not those the step taken back took.
        const bool isMoveLeftHeld = m_duel.state.isMoveLeftHeld;
        const bool isMoveRightHeld = m_duel.state.isMoveRightHeld;
        m_pastStates.Peek(m_duel.state);
        m_duel.state.isMoveLeftHeld = isMoveLeftHeld;
        m_duel.state.isMoveRightHeld = isMoveRightHeld;
        m_replayRecorder.DropLastStep();
        return true;
    }
}

#include "cDuelSession.h"

namespace tevrak
{
    namespace
    {
        bool IsPracticeTool(const eAction action)
        {
            return action == eAction::Pause || action == eAction::FrameStep || action == eAction::FrameData;
        }

        // The layout swap and quit are the application's, in every mode.
        bool IsWindowAction(const eAction action)
        {
            return action == eAction::SwapLayout || action == eAction::Quit;
        }
    }

    void cDuelSession::BeginFrameInput()
    {
        // Set again by this frame's Held events (and later by the demo player); a replay's steps hold what the
        // file holds, and the state stands as its last step left it.
        if (!m_isPlayingReplay)
        {
            m_duel.state.isMoveLeftHeld = false;
            m_duel.state.isMoveRightHeld = false;
        }
        m_isStepBackHeld = false;
        m_isStepForwardHeld = false;
    }

    eScreenRequest cDuelSession::OnAction(const eAction action, const Input::eEvent event)
    {
        const bool isPress = event == Input::eEvent::Pressed;
        if (TakeReplayControl(action, event))
        {
            return eScreenRequest::None;
        }
        if (IsStateAction(action))
        {
            if (isPress)
            {
                ApplyStateAction(action);
            }
            return eScreenRequest::None;
        }
        if (action == eAction::StepBack)
        {
            ApplyStepBackAction(event);
            return eScreenRequest::None;
        }
        if (IsPracticeTool(action))
        {
            if (isPress)
            {
                ApplyPracticeAction(action);
            }
            return eScreenRequest::None;
        }
        if (m_isPlayingReplay)
        {
            // The file's events drive the duel.
            return IsWindowAction(action) ? Deliver(action, event) : eScreenRequest::None;
        }
        if (m_isPaused && isPress && !IsWindowAction(action))
        {
            // A paused duel takes no presses; restarting it goes on with the new round.
            if (action != eAction::Restart)
            {
                return eScreenRequest::None;
            }
            m_isPaused = false;
            m_isFrameStepRequested = false;
        }
        return Deliver(action, event);
    }

    eScreenRequest cDuelSession::Deliver(const eAction action, const Input::eEvent event)
    {
        if (event != Input::eEvent::Pressed)
        {
            m_duel.ApplyAction(action, event);
            return eScreenRequest::None;
        }
        // Recorded before it happens: the press changes the duel at once.
        KeepFirstState();
        m_replayRecorder.RecordPress(m_duel, action);
        switch (action)
        {
        case eAction::SwapLayout:
            return eScreenRequest::SwapLayout;
        case eAction::Quit:
            return eScreenRequest::Quit;
        default:
            m_duel.ApplyAction(action, event);
            return eScreenRequest::None;
        }
    }

    void cDuelSession::ApplyPracticeAction(const eAction action)
    {
        switch (action)
        {
        case eAction::Pause:
            m_isPaused = !m_isPaused;
            m_isFrameStepRequested = false;
            break;
        case eAction::FrameStep:
            m_isFrameStepRequested = m_isPaused;
            break;
        case eAction::FrameData:
            m_isFrameDataShown = !m_isFrameDataShown;
            break;
        default:
            break;
        }
    }
}

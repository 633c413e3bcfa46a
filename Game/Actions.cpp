/*
 * Takes the input events of the game and passes them through a fixed order of checks: practice
 * actions, then what a running replay or a pause blocks, then recording, then delivery. Duel
 * actions reach the duel at once, while a layout swap or a quit just sets a flag on the game
 * object.
 */
#include "cVantrel.h"

#include "InputData.h"
#include "KeyLayouts.h"

namespace tevrak
{
    cResult cVantrel::LoadInputData(const char* const dataDirectory)
    {
        // OnAction gets this object back through userData, so it must stay at its address while
        // the bindings can call it.
        return tevrak::LoadInputData(dataDirectory, duel, keyBindings, &OnAction, this);
    }

    void cVantrel::OnAction(const int32_t actionId, const Input::eEvent event, void* const userData)
    {
        auto& game = *static_cast<cVantrel*>(userData);
        const auto action = static_cast<eAction>(actionId);
        // These return ahead of the replay check and the recorder, so they also work during a
        // replay and are not recorded here.
        if (action == eAction::Pause || action == eAction::FrameStep || action == eAction::FrameData)
        {
            if (event == Input::eEvent::Pressed)
            {
                game.ApplyPracticeAction(action);
            }
            return;
        }
        // Keeps live input from disturbing the replayed duel. Restart is dropped as well, even
        // while paused.
        if (game.isPlayingReplay && action != eAction::SwapLayout && action != eAction::Quit)
        {
            return;
        }
        // A paused duel takes no presses; restarting it goes on with the new round.
        if (game.isPaused && event == Input::eEvent::Pressed && action != eAction::SwapLayout &&
            action != eAction::Quit)
        {
            if (action != eAction::Restart)
            {
                return;
            }
            // No return here: the Restart press goes on to be recorded and to reach the duel.
            game.isPaused = false;
            game.isFrameStepRequested = false;
        }
        if (event != Input::eEvent::Pressed)
        {
            game.duel.ApplyAction(action, event);
            return;
        }
        // Recorded before it happens: the press changes the duel at once.
        game.replayRecorder.RecordPress(game.duel, action);
        if (action == eAction::SwapLayout)
        {
            game.isLayoutSwapRequested = true;
        }
        else if (action == eAction::Quit)
        {
            game.isQuitRequested = true;
        }
        else
        {
            game.duel.ApplyAction(action, event);
        }
    }

    void cVantrel::ApplyPracticeAction(const eAction action)
    {
        switch (action)
        {
        case eAction::Pause:
            isPaused = !isPaused;
            // Drops a step still waiting, so that it cannot carry over into the next pause.
            isFrameStepRequested = false;
            break;
        case eAction::FrameStep:
            // Outside a pause this stores false, so no step is left waiting for a later one.
            isFrameStepRequested = isPaused;
            break;
        case eAction::FrameData:
            isFrameDataShown = !isFrameDataShown;
            break;
        default:
            break;
        }
    }

    void cVantrel::SwapKeyLayout()
    {
        if (tevrak::SwapKeyLayout(keyBindings, isLayoutB))
        {
            PlaySound(kLayoutSwapSound);
            isTitleDirty = true;
        }
    }
}

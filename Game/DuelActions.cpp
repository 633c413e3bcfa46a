/*
 * Turns action events into changes of the duel state: movement sets held flags, while attacks,
 * dodge and jump are pushed into the input queue. ApplyAction pushes the input ids that FindInputs
 * looked up by name, so FindInputs has to run first.
 */
#include "cDuel.h"

namespace tevrak
{
    void cDuel::FindInputs()
    {
        // The names must match those the input buffer knows; the demo player pushes these same
        // ids.
        lightAttackInput = inputBuffer.FindInput("LightAttack");
        heavyAttackInput = inputBuffer.FindInput("HeavyAttack");
        dodgeInput = inputBuffer.FindInput("Dodge");
        jumpInput = inputBuffer.FindInput("Jump");
    }

    void cDuel::ApplyAction(const eAction action, const Input::eEvent event)
    {
        // Held counts for movement alone, so an attack that is held adds no further presses to the
        // queue.
        if (event == Input::eEvent::Held)
        {
            if (action == eAction::MoveLeft)
            {
                state.isMoveLeftHeld = true;
            }
            else if (action == eAction::MoveRight)
            {
                state.isMoveRightHeld = true;
            }
            return;
        }
        if (event != Input::eEvent::Pressed)
        {
            return;
        }
        switch (action)
        {
        case eAction::LightAttack:
            inputBuffer.Push(state.queue, lightAttackInput);
            break;
        case eAction::HeavyAttack:
            inputBuffer.Push(state.queue, heavyAttackInput);
            break;
        case eAction::Dodge:
            inputBuffer.Push(state.queue, dodgeInput);
            break;
        case eAction::Jump:
            inputBuffer.Push(state.queue, jumpInput);
            break;
        case eAction::Restart:
            // Only a request: the duel isn't reset here.
            state.isRestartRequested = true;
            break;
        // Named one by one without a default, so a compiler that checks enum switches can point
        // out a new action.
        case eAction::MoveLeft:
        case eAction::MoveRight:
        case eAction::SwapLayout:
        case eAction::Quit:
        case eAction::Pause:
        case eAction::FrameStep:
        case eAction::FrameData:
        case eAction::StepBack:
        case eAction::SaveState:
        case eAction::LoadState:
        case eAction::PreviousStateSlot:
        case eAction::NextStateSlot:
        case eAction::MenuUp:
        case eAction::MenuDown:
        case eAction::MenuLeft:
        case eAction::MenuRight:
        case eAction::MenuChoose:
        case eAction::MenuBack:
        case eAction::SeekBack:
        case eAction::SeekForward:
        case eAction::SeekStart:
        case eAction::SlowDown:
        case eAction::SpeedUp:
        case eAction::TakeOver:
            break;
        }
    }
}

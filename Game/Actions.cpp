#include "cVantrel.h"

#include <Logging/Logging.h>

#include <new>
#include <string>

namespace tevrak
{
    namespace
    {
        constexpr const char* kActionNames[kActionCount] = {
            "MoveLeft", "MoveRight", "LightAttack", "HeavyAttack", "Dodge", "Jump", "Restart", "SwapLayout", "Quit",
        };
    }

    const char* GetActionName(const eAction action)
    {
        const auto id = static_cast<int32_t>(action);
        return id >= 0 && id < kActionCount ? kActionNames[id] : "";
    }

    cResult cVantrel::LoadInputData(const char* const dataDirectory)
    {
        std::string inputBufferPath;
        std::string bindingsPath;
        try
        {
            const std::string directory = dataDirectory;
            inputBufferPath = directory + "/InputBuffers/combat.inputbuffer";
            bindingsPath = directory + "/Input/duel.input";
        }
        catch (const std::bad_alloc&)
        {
            Logging::WriteError("There isn't enough memory for the paths of the input data");
            return Results::OutOfMemory;
        }

        if (const cResult result = inputBuffer.Load(inputBufferPath.c_str()); result.IsFailure())
        {
            return result;
        }
        // A missing input is not a failure: its action simply never happens.
        lightAttackInput = inputBuffer.FindInput("LightAttack");
        heavyAttackInput = inputBuffer.FindInput("HeavyAttack");
        dodgeInput = inputBuffer.FindInput("Dodge");
        jumpInput = inputBuffer.FindInput("Jump");

        for (int32_t id = 0; id < kActionCount; ++id)
        {
            if (const cResult result = keyBindings.RegisterAction(kActionNames[id], id, &OnAction, this);
                result.IsFailure())
            {
                return result;
            }
        }

        std::string errorMessage;
        const cResult result = keyBindings.LoadBindings(bindingsPath.c_str(), &errorMessage);
        if (result.IsFailure())
        {
            Logging::WriteError("The key bindings couldn't be loaded: %s", errorMessage.c_str());
        }
        return result;
    }

    void cVantrel::OnAction(const int32_t actionId, const Input::eEvent event, void* const userData)
    {
        auto& game = *static_cast<cVantrel*>(userData);
        const auto action = static_cast<eAction>(actionId);
        if (game.isPlayingReplay && action != eAction::SwapLayout && action != eAction::Quit)
        {
            return;
        }
        // Recorded before it happens: the press changes the duel at once.
        if (event == Input::eEvent::Pressed)
        {
            game.replayRecorder.RecordPress(game, action);
        }
        game.ApplyAction(action, event);
    }

    void cVantrel::ApplyAction(const eAction action, const Input::eEvent event)
    {
        if (event == Input::eEvent::Held)
        {
            if (action == eAction::MoveLeft)
            {
                isMoveLeftHeld = true;
            }
            else if (action == eAction::MoveRight)
            {
                isMoveRightHeld = true;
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
            inputBuffer.Push(lightAttackInput);
            break;
        case eAction::HeavyAttack:
            inputBuffer.Push(heavyAttackInput);
            break;
        case eAction::Dodge:
            inputBuffer.Push(dodgeInput);
            break;
        case eAction::Jump:
            inputBuffer.Push(jumpInput);
            break;
        case eAction::Restart:
            isRestartRequested = true;
            break;
        case eAction::SwapLayout:
            isLayoutSwapRequested = true;
            break;
        case eAction::Quit:
            isQuitRequested = true;
            break;
        case eAction::MoveLeft:
        case eAction::MoveRight:
            break;
        }
    }
}

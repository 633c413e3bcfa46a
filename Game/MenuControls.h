#pragma once

#include "eAction.h"

#include <Input/GamepadTypes.h>
#include <Input/cKeyBindings.h>
#include <Results/Results.h>

#include <cstdint>
#include <span>

namespace tevrak
{
    // Registers the menus' actions with the key bindings, each on its fixed keys (Up/W, Down/S, Left/A, Right/D,
    // Enter/Space, Backspace), the actions going to callback with userData. Stops at the first failure, which
    // has been logged.
    cResult RegisterMenuActions(Input::cKeyBindings& keyBindings, Input::ActionCallback callback, void* userData);

    // An action of the game's own on keys that no layout changes.
    struct sFixedKeys
    {
        eAction action;
        std::span<const Input::sKeyCombo> keys;
    };
    // Registers each action on its keys, as RegisterMenuActions does; `kind` names them in the log ("menu").
    cResult RegisterFixedKeys(Input::cKeyBindings& keyBindings, std::span<const sFixedKeys> actions, const char* kind,
                              Input::ActionCallback callback, void* userData);

    // The menus' actions on the gamepad: the D-pad and the left stick move and change, A chooses, B goes back.
    // The gamepad mapping is the duel's; these controls are the menus' whatever it says.
    class cMenuGamepad
    {
    public:
        // Takes this frame's down controls (none while the window is in the background) and calls
        // callback(action, userData) for each menu action a control went down for since the last call.
        template <typename tCallback>
        void Update(const uint32_t downControls, tCallback&& callback)
        {
            const uint32_t pressed = downControls & ~m_downControls;
            m_downControls = downControls;
            m_pressedControls = pressed;
            for (const sControl& control : kControls)
            {
                if ((pressed & Input::GamepadControlBit(control.control)) != 0)
                {
                    callback(control.action);
                }
            }
        }

        // The controls that went down at the last Update.
        uint32_t GetPressedControls() const { return m_pressedControls; }

    private:
        struct sControl
        {
            Input::eGamepadControl control;
            eAction action;
        };
        static constexpr sControl kControls[] = {
            {Input::eGamepadControl::DPadUp, eAction::MenuUp},
            {Input::eGamepadControl::LeftStickUp, eAction::MenuUp},
            {Input::eGamepadControl::DPadDown, eAction::MenuDown},
            {Input::eGamepadControl::LeftStickDown, eAction::MenuDown},
            {Input::eGamepadControl::DPadLeft, eAction::MenuLeft},
            {Input::eGamepadControl::LeftStickLeft, eAction::MenuLeft},
            {Input::eGamepadControl::DPadRight, eAction::MenuRight},
            {Input::eGamepadControl::LeftStickRight, eAction::MenuRight},
            {Input::eGamepadControl::A, eAction::MenuChoose},
            {Input::eGamepadControl::B, eAction::MenuBack},
        };

        uint32_t m_downControls = 0;
        uint32_t m_pressedControls = 0;
    };
}

/*
 * Translates between gamepad controls and their names in both directions, through one table that
 * the two functions share.
 */
#include "GamepadTypes.h"

#include "NamedCodes.h"

#include <array>

namespace tevrak::Input
{
    namespace
    {
        // Indexed by the control's code, so the order must follow eGamepadControl: LeftTrigger is
        // 18 and comes last.
        constexpr std::array<const char*, kGamepadControlCount> kControlNames = {
            "A", "B", "X", "Y", "Back", "Start", "LeftStickPress", "RightStickPress", "LeftShoulder",
            "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
            "LeftStickLeft", "LeftStickRight", "LeftStickUp", "LeftStickDown", "LeftTrigger",
        };
    }

    const char* GetGamepadControlName(const eGamepadControl control)
    {
        return NamedCodes::GetName(kControlNames, control);
    }

    eGamepadControl FindGamepadControl(const std::string_view name)
    {
        return NamedCodes::Find<eGamepadControl>(kControlNames, name);
    }
}

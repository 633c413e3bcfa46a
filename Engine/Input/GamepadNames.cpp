/*
 * Translates gamepad controls to their mapping names and back through one table indexed by control
 * code.
 */
#include "GamepadTypes.h"

#include <array>

namespace tevrak::Input
{
    namespace
    {
        // Must follow the order of eGamepadControl. A missing entry would leave a null pointer at
        // the end, which FindGamepadControl can't compare.
        constexpr std::array<const char*, kGamepadControlCount> kControlNames = {
            "A", "B", "X", "Y", "Back", "Start", "LeftStickPress", "RightStickPress", "LeftShoulder",
            "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
            "LeftStickLeft", "LeftStickRight", "LeftStickUp", "LeftStickDown",
        };
    }

    const char* GetGamepadControlName(eGamepadControl control)
    {
        const auto code = static_cast<uint8_t>(control);
        return code < kGamepadControlCount ? kControlNames[code] : "";
    }

    eGamepadControl FindGamepadControl(std::string_view name)
    {
        for (unsigned code = 0; code < kGamepadControlCount; ++code)
        {
            if (name == kControlNames[code])
            {
                return static_cast<eGamepadControl>(code);
            }
        }
        // Count is one past the last control, so callers must test for it before using the result
        // as a code.
        return eGamepadControl::Count;
    }
}

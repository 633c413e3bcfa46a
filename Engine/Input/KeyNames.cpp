/*
 * Translates between key codes and their names, in both directions, through one table indexed by
 * the code.
 */
#include "KeyNames.h"

#include "NamedCodes.h"

#include <array>

namespace tevrak::Input
{
    namespace
    {
        // The order must follow eKey, as a name's index is its key code: "Digit0" at index 27 is
        // eKey::Digit0. Too few names would still compile and leave null entries at the end.
        constexpr std::array<const char*, kKeyCount> kKeyNames = {
            "Space",
            "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
            "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
            "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
            "Escape", "Enter", "Tab", "Left", "Right", "Up", "Down",
            "MouseLeft", "MouseRight", "MouseMiddle",
            "Control", "Shift", "Alt",
            "Period", "F1", "Backspace",
            "Comma", "PageUp", "PageDown", "Home", "LeftBracket", "RightBracket",
            "F5", "F6", "F7", "F9",
        };
    }

    const char* GetKeyName(const eKey key)
    {
        return NamedCodes::GetName(kKeyNames, key);
    }

    eKey FindKey(const std::string_view name)
    {
        return NamedCodes::Find<eKey>(kKeyNames, name);
    }
}

#include "KeySnapshot.win.h"

#include "iKeyStateSource.h"

#include <windows.h>

#include <array>

namespace tevrak::Input
{
    namespace
    {
        // Letters and digits are the virtual keys of their characters; Control, Shift and Alt mean either key
        // of the pair, as the unsided virtual keys do.
        constexpr std::array<uint8_t, kKeyCount> kVirtualKeys = {
            VK_SPACE,
            'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
            'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z',
            '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
            VK_ESCAPE, VK_RETURN, VK_TAB, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN,
            VK_LBUTTON, VK_RBUTTON, VK_MBUTTON,
            VK_CONTROL, VK_SHIFT, VK_MENU,
            VK_OEM_PERIOD, VK_F1, VK_BACK,
        };

        class cAsyncKeyStates final : public iKeyStateSource
        {
        public:
            bool IsKeyDown(eKey key) const override
            {
                if (static_cast<unsigned>(key) >= kKeyCount)
                {
                    return false;
                }
                return IsAsyncKeyStateDown(static_cast<uint16_t>(GetAsyncKeyState(GetVirtualKeyCode(key))));
            }
        };
    }

    uint8_t GetVirtualKeyCode(eKey key)
    {
        return kVirtualKeys[static_cast<unsigned>(key)];
    }

    bool IsAsyncKeyStateDown(uint16_t state)
    {
        return (state & 0xFFFEu) != 0;
    }

    const iKeyStateSource& GetSystemKeyStates()
    {
        static const cAsyncKeyStates s_keyStates;
        return s_keyStates;
    }
}

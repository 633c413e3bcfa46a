#include "KeySnapshot.win.h"

#include "Pointer.h"
#include "cHandedPresses.h"
#include "iKeyStateSource.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>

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
            VK_OEM_COMMA, VK_PRIOR, VK_NEXT, VK_HOME, VK_OEM_4, VK_OEM_6,
            VK_F5, VK_F6, VK_F7, VK_F9,
        };

        // Counted by the window's thread as it handles its messages; the loop thread takes them.
        cHandedPresses s_presses;

        class cAsyncKeyStates final : public iKeyStateSource
        {
        public:
            bool IsKeyDown(eKey key) const override
            {
                // Has to come before the lookup, because GetVirtualKeyCode indexes its table
                // without a check.
                if (static_cast<unsigned>(key) >= kKeyCount)
                {
                    return false;
                }
                return IsAsyncKeyStateDown(static_cast<uint16_t>(GetAsyncKeyState(GetVirtualKeyCode(key))));
            }

            // Windows changes its key states before the message of the change is handled; Wine's can lag the
            // message by a few frames. The key bindings allow for both.
            sKeyPresses TakePresses() const override { return s_presses.TakeAll(); }

            sPointer GetPointer() const override { return ReadPublishedPointer(); }
        };

        eKey FindKeyOfMessage(UINT message, WPARAM wParam, LPARAM lParam)
        {
            switch (message)
            {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
            {
                // Bit 30: the key was down before, so this is the keyboard's repeat.
                if ((lParam & (LPARAM{1} << 30)) != 0 || wParam == 0 || wParam > 0xFF)
                {
                    return eKey::Count;
                }
                const auto found = std::find(kVirtualKeys.begin(), kVirtualKeys.end(), static_cast<uint8_t>(wParam));
                return static_cast<eKey>(found - kVirtualKeys.begin());
            }
            case WM_LBUTTONDOWN:
                return eKey::MouseLeft;
            case WM_RBUTTONDOWN:
                return eKey::MouseRight;
            case WM_MBUTTONDOWN:
                return eKey::MouseMiddle;
            default:
                return eKey::Count;
            }
        }
    }

    void CountKeyMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        const eKey key = FindKeyOfMessage(message, wParam, lParam);
        if (key == eKey::Count)
        {
            return;
        }
        s_presses.Add(static_cast<unsigned>(key), 1);
    }

    void TrackPointerMessage(const HWND window, const UINT message, const LPARAM lParam)
    {
        if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN &&
            message != WM_MBUTTONDOWN)
        {
            return;
        }
        RECT client = {};
        if (GetClientRect(window, &client) == 0)
        {
            return;
        }
        // The position's words are signed: a captured mouse may be left of or above the window.
        const auto x = static_cast<int16_t>(LOWORD(lParam));
        const auto y = static_cast<int16_t>(HIWORD(lParam));
        PublishPointer(MakePointer(x, y, client.right - client.left, client.bottom - client.top));
    }

    // The key must be a valid code, below kKeyCount.
    uint8_t GetVirtualKeyCode(eKey key)
    {
        return kVirtualKeys[static_cast<unsigned>(key)];
    }

    bool IsAsyncKeyStateDown(uint16_t state)
    {
        // Clears the lowest bit and tests the rest: 0x8000 (down) gives true, 0x0001 (only pressed
        // earlier) gives false.
        return (state & 0xFFFEu) != 0;
    }

    const iKeyStateSource& GetSystemKeyStates()
    {
        static const cAsyncKeyStates s_keyStates;
        return s_keyStates;
    }
}

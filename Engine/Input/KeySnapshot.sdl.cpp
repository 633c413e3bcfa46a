/*
 * Gathers keyboard, mouse button and pointer input from SDL on the main thread and offers it to
 * the loop thread as an iKeyStateSource. CountKeyPress tallies the presses of single events and
 * publishes the pointer as they come in. RefreshKeySnapshot then polls which keys are down, stores
 * them as one bit mask and hands over the tallied presses, in that order. The reader sees the
 * mask, the handed-over presses and the published pointer, but not the main thread's own tally.
 */
#include "KeySnapshot.sdl.h"

#include "Pointer.h"
#include "cHandedPresses.h"
#include "iKeyStateSource.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace tevrak::Input
{
    namespace
    {
        // Where SDL reports one of our keys: up to two scancodes (Control, Shift and Alt mean either key of
        // the pair) or a mouse button.
        struct sSdlKey
        {
            // SDL_SCANCODE_UNKNOWN stands for "no scancode" in both fields, so code that compares
            // them has to rule it out first.
            SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
            SDL_Scancode otherScancode = SDL_SCANCODE_UNKNOWN;
            // Zero for keyboard keys, which therefore never match a mouse button.
            uint32_t mouseButtonMask = 0;
        };

        // Letters and digits are taken by their position on the keyboard, as SDL advises for game controls.
        constexpr std::array<sSdlKey, kKeyCount> kSdlKeys = {{
            {SDL_SCANCODE_SPACE},
            {SDL_SCANCODE_A}, {SDL_SCANCODE_B}, {SDL_SCANCODE_C}, {SDL_SCANCODE_D}, {SDL_SCANCODE_E},
            {SDL_SCANCODE_F}, {SDL_SCANCODE_G}, {SDL_SCANCODE_H}, {SDL_SCANCODE_I}, {SDL_SCANCODE_J},
            {SDL_SCANCODE_K}, {SDL_SCANCODE_L}, {SDL_SCANCODE_M}, {SDL_SCANCODE_N}, {SDL_SCANCODE_O},
            {SDL_SCANCODE_P}, {SDL_SCANCODE_Q}, {SDL_SCANCODE_R}, {SDL_SCANCODE_S}, {SDL_SCANCODE_T},
            {SDL_SCANCODE_U}, {SDL_SCANCODE_V}, {SDL_SCANCODE_W}, {SDL_SCANCODE_X}, {SDL_SCANCODE_Y},
            {SDL_SCANCODE_Z},
            {SDL_SCANCODE_0}, {SDL_SCANCODE_1}, {SDL_SCANCODE_2}, {SDL_SCANCODE_3}, {SDL_SCANCODE_4},
            {SDL_SCANCODE_5}, {SDL_SCANCODE_6}, {SDL_SCANCODE_7}, {SDL_SCANCODE_8}, {SDL_SCANCODE_9},
            {SDL_SCANCODE_ESCAPE},
            {SDL_SCANCODE_RETURN},
            {SDL_SCANCODE_TAB},
            {SDL_SCANCODE_LEFT},
            {SDL_SCANCODE_RIGHT},
            {SDL_SCANCODE_UP},
            {SDL_SCANCODE_DOWN},
            {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_LMASK},
            {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_RMASK},
            {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_MMASK},
            {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
            {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
            {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
            {SDL_SCANCODE_PERIOD, SDL_SCANCODE_KP_PERIOD},
            {SDL_SCANCODE_F1},
            {SDL_SCANCODE_BACKSPACE},
            {SDL_SCANCODE_COMMA},
            {SDL_SCANCODE_PAGEUP},
            {SDL_SCANCODE_PAGEDOWN},
            {SDL_SCANCODE_HOME},
            {SDL_SCANCODE_LEFTBRACKET},
            {SDL_SCANCODE_RIGHTBRACKET},
            {SDL_SCANCODE_F5},
            {SDL_SCANCODE_F6},
            {SDL_SCANCODE_F7},
            {SDL_SCANCODE_F9},
        }};

        // One word, so the loop thread never sees half of a refresh.
        std::atomic<uint64_t> s_keyMask{0};
        // Counted by the main thread since its last refresh, then handed over; the loop thread takes them.
        std::array<uint8_t, kKeyCount> s_countedPresses = {};
        // Filled by RefreshKeySnapshot and emptied by TakePresses.
        cHandedPresses s_handedPresses;

        class cSnapshotKeyStates final : public iKeyStateSource
        {
        public:
            bool IsKeyDown(eKey key) const override
            {
                // The shift binds tighter than the &, so the key's own bit is tested at bit 0.
                // Codes must be below 64; eKey::Count reads bit 63, which is never set, and so is
                // not down.
                return (s_keyMask.load(std::memory_order_relaxed) >> static_cast<unsigned>(key) & 1u) != 0;
            }

            // Acquired, so the states read after it are at least those of the refresh that handed them over.
            sKeyPresses TakePresses() const override { return s_handedPresses.TakeAll(); }

            sPointer GetPointer() const override { return ReadPublishedPointer(); }
        };

        void PublishPointerOfWindow(const uint32_t windowId, const int32_t x, const int32_t y)
        {
            // Both stay zero when the window no longer exists, which MakePointer turns into a
            // pointer outside the window.
            int width = 0;
            int height = 0;
            if (SDL_Window* const window = SDL_GetWindowFromID(windowId); window != nullptr)
            {
                SDL_GetWindowSize(window, &width, &height);
            }
            PublishPointer(MakePointer(x, y, width, height));
        }

        bool IsScancodeDown(const uint8_t* keyboardState, int scancodeCount, SDL_Scancode scancode)
        {
            // The bounds test precedes the array access, as SDL's array holds only scancodeCount
            // entries.
            return scancode != SDL_SCANCODE_UNKNOWN && scancode < scancodeCount && keyboardState[scancode] != 0;
        }
    }

    uint64_t MakeKeyMask(const uint8_t* keyboardState, int scancodeCount, uint32_t mouseButtons)
    {
        uint64_t mask = 0;
        for (unsigned key = 0; key < kKeyCount; ++key)
        {
            const sSdlKey& sdlKey = kSdlKeys[key];
            // Either scancode of a pair is enough: the right Shift key alone sets bit 48,
            // eKey::Shift. A null keyboard array leaves just the mouse buttons to count.
            const bool isDown = (keyboardState != nullptr &&
                                 (IsScancodeDown(keyboardState, scancodeCount, sdlKey.scancode) ||
                                  IsScancodeDown(keyboardState, scancodeCount, sdlKey.otherScancode))) ||
                                (mouseButtons & sdlKey.mouseButtonMask) != 0;
            if (isDown)
            {
                // The one has to be 64 bits wide, since the codes run up to 62.
                mask |= uint64_t{1} << key;
            }
        }
        return mask;
    }

    eKey FindKeyOfScancode(SDL_Scancode scancode)
    {
        // Most entries have an unknown second scancode, so without this test the search would stop
        // at the first of them and report Space.
        if (scancode == SDL_SCANCODE_UNKNOWN)
        {
            return eKey::Count;
        }
        const auto found = std::find_if(kSdlKeys.begin(), kSdlKeys.end(), [scancode](const sSdlKey& key) {
            return key.scancode == scancode || key.otherScancode == scancode;
        });
        // When nothing matches, the distance to the end is kKeyCount, which is eKey::Count.
        return static_cast<eKey>(found - kSdlKeys.begin());
    }

    eKey FindKeyOfMouseButton(uint8_t button)
    {
        // SDL_BUTTON shifts 1 by button - 1, so only 1 to 32 give a valid shift in 32 bits.
        // Further buttons pass this test but match no entry, such as button 4 with mask 8, and end
        // as eKey::Count.
        if (button == 0 || button > 32)
        {
            return eKey::Count;
        }
        const uint32_t mask = SDL_BUTTON(button);
        const auto found = std::find_if(kSdlKeys.begin(), kSdlKeys.end(),
                                        [mask](const sSdlKey& key) { return key.mouseButtonMask == mask; });
        return static_cast<eKey>(found - kSdlKeys.begin());
    }

    void CountKeyPress(const SDL_Event& event)
    {
        if (event.type == SDL_MOUSEMOTION)
        {
            PublishPointerOfWindow(event.motion.windowID, event.motion.x, event.motion.y);
        }
        else if (event.type == SDL_MOUSEBUTTONDOWN)
        {
            // A press carries its own position, so the pointer is up to date for a click even
            // without a motion event before it.
            PublishPointerOfWindow(event.button.windowID, event.button.x, event.button.y);
        }
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE)
        {
            // A default pointer is one outside the window.
            PublishPointer({});
        }
        eKey key = eKey::Count;
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0)
        {
            key = FindKeyOfScancode(event.key.keysym.scancode);
        }
        else if (event.type == SDL_MOUSEBUTTONDOWN)
        {
            key = FindKeyOfMouseButton(event.button.button);
        }
        if (key != eKey::Count)
        {
            // A key pressed and released between two refreshes never shows in the mask; this count
            // is what still reports it.
            uint8_t& count = s_countedPresses[static_cast<unsigned>(key)];
            count = cHandedPresses::Sum(count, 1);
        }
    }

    void RefreshKeySnapshot()
    {
        int scancodeCount = 0;
        const uint8_t* keyboardState = SDL_GetKeyboardState(&scancodeCount);
        const uint32_t mouseButtons = SDL_GetMouseState(nullptr, nullptr);
        // Relaxed order is enough for the word itself. A reader that wants states matching the
        // presses has to take the presses first and read the mask afterwards.
        s_keyMask.store(MakeKeyMask(keyboardState, scancodeCount, mouseButtons), std::memory_order_relaxed);
        // After the states: presses taken with them never come before the states that show them.
        for (unsigned key = 0; key < kKeyCount; ++key)
        {
            // The exchange resets the tally, so that each press is handed over once.
            if (const uint8_t presses = std::exchange(s_countedPresses[key], uint8_t{0}); presses != 0)
            {
                s_handedPresses.Add(key, presses);
            }
        }
    }

    const iKeyStateSource& GetSystemKeyStates()
    {
        // The object has no data of its own; what it reports lives in the variables above.
        static const cSnapshotKeyStates s_keyStates;
        return s_keyStates;
    }
}

#include <Input/KeySnapshot.sdl.h>
#include <Input/iKeyStateSource.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace tevrak;
using Input::eKey;

namespace
{
    uint64_t Bit(eKey key) { return uint64_t{1} << static_cast<unsigned>(key); }
}

TEST(KeySnapshot, SdlKeysAndButtonsMapToTheirKeyCodes)
{
    struct sCase
    {
        SDL_Scancode scancode;
        uint32_t mouseButtons;
        uint64_t expected;
    };
    const std::vector<sCase> cases = {
        {SDL_SCANCODE_SPACE, 0, Bit(eKey::Space)},
        {SDL_SCANCODE_A, 0, Bit(eKey::A)},
        {SDL_SCANCODE_Z, 0, Bit(eKey::Z)},
        {SDL_SCANCODE_0, 0, Bit(eKey::Digit0)},
        {SDL_SCANCODE_1, 0, Bit(eKey::Digit1)},
        {SDL_SCANCODE_9, 0, Bit(eKey::Digit9)},
        {SDL_SCANCODE_RETURN, 0, Bit(eKey::Enter)},
        {SDL_SCANCODE_ESCAPE, 0, Bit(eKey::Escape)},
        {SDL_SCANCODE_TAB, 0, Bit(eKey::Tab)},
        {SDL_SCANCODE_DOWN, 0, Bit(eKey::Down)},
        // Control, Shift and Alt mean either key of the pair.
        {SDL_SCANCODE_LCTRL, 0, Bit(eKey::Control)},
        {SDL_SCANCODE_RCTRL, 0, Bit(eKey::Control)},
        {SDL_SCANCODE_RSHIFT, 0, Bit(eKey::Shift)},
        {SDL_SCANCODE_LALT, 0, Bit(eKey::Alt)},
        {SDL_SCANCODE_RALT, 0, Bit(eKey::Alt)},
        {SDL_SCANCODE_PERIOD, 0, Bit(eKey::Period)},
        {SDL_SCANCODE_KP_PERIOD, 0, Bit(eKey::Period)},
        {SDL_SCANCODE_F1, 0, Bit(eKey::F1)},
        {SDL_SCANCODE_BACKSPACE, 0, Bit(eKey::Backspace)},
        // Keys outside the 53 are never down.
        {SDL_SCANCODE_F2, 0, 0},
        {SDL_SCANCODE_KP_1, 0, 0},
        {SDL_SCANCODE_UNKNOWN, SDL_BUTTON_LMASK, Bit(eKey::MouseLeft)},
        {SDL_SCANCODE_UNKNOWN, SDL_BUTTON_RMASK | SDL_BUTTON_MMASK, Bit(eKey::MouseRight) | Bit(eKey::MouseMiddle)},
        {SDL_SCANCODE_UNKNOWN, SDL_BUTTON_X1MASK, 0},
    };
    for (const auto& testCase : cases)
    {
        std::array<uint8_t, SDL_NUM_SCANCODES> state = {};
        state[testCase.scancode] = testCase.scancode != SDL_SCANCODE_UNKNOWN ? 1 : 0;
        EXPECT_EQ(Input::MakeKeyMask(state.data(), SDL_NUM_SCANCODES, testCase.mouseButtons), testCase.expected)
            << SDL_GetScancodeName(testCase.scancode) << " with mouse buttons " << testCase.mouseButtons;
    }
}

TEST(KeySnapshot, AShortKeyboardArrayIsNotReadPastItsEnd)
{
    // Only the first 8 scancodes exist here (A to E are 4 to 8, so E is just outside).
    std::array<uint8_t, 8> state = {};
    state[SDL_SCANCODE_A] = 1;
    EXPECT_EQ(Input::MakeKeyMask(state.data(), static_cast<int>(state.size()), 0), Bit(eKey::A));
    EXPECT_EQ(Input::MakeKeyMask(nullptr, 0, SDL_BUTTON_LMASK), Bit(eKey::MouseLeft));
}

/*
 * Feeds made-up keyboard arrays, button masks and SDL events straight to the snapshot functions,
 * so no window, focus or real input is needed. The mask tests compare MakeKeyMask's result with a
 * 64-bit value that has one bit for each key code. The press test follows the counts from
 * CountKeyPress through RefreshKeySnapshot to TakePresses. Those counts belong to one key state
 * source shared by the whole process, so that test first takes whatever is left over.
 */
#include <Input/KeySnapshot.sdl.h>
#include <Input/iKeyStateSource.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

using namespace tevrak;
using Input::eKey;

namespace
{
    // The 1 is widened to 64 bits before the shift, because key codes go beyond 31 and shifting a
    // plain int that far is undefined. Code 40, for example, gives bit 40.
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
    // Rows with the unknown scancode test the mouse buttons alone. An expected 0 means that the
    // input belongs to no key code and must leave the mask empty.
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
        {SDL_SCANCODE_COMMA, 0, Bit(eKey::Comma)},
        {SDL_SCANCODE_PAGEDOWN, 0, Bit(eKey::PageDown)},
        {SDL_SCANCODE_RIGHTBRACKET, 0, Bit(eKey::RightBracket)},
        {SDL_SCANCODE_F5, 0, Bit(eKey::F5)},
        {SDL_SCANCODE_F9, 0, Bit(eKey::F9)},
        // Keys outside the 63 are never down.
        {SDL_SCANCODE_F2, 0, 0},
        {SDL_SCANCODE_F8, 0, 0},
        {SDL_SCANCODE_KP_1, 0, 0},
        {SDL_SCANCODE_UNKNOWN, SDL_BUTTON_LMASK, Bit(eKey::MouseLeft)},
        {SDL_SCANCODE_UNKNOWN, SDL_BUTTON_RMASK | SDL_BUTTON_MMASK, Bit(eKey::MouseRight) | Bit(eKey::MouseMiddle)},
        {SDL_SCANCODE_UNKNOWN, SDL_BUTTON_X1MASK, 0},
    };
    for (const auto& testCase : cases)
    {
        // A new zeroed array for each case, so the key of the row before can't add its bit.
        std::array<uint8_t, SDL_NUM_SCANCODES> state = {};
        // The unknown scancode is 0, which is a valid index. Its entry stays 0, so the button rows
        // really have no key down.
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
    // The length passed is 8, so index 4 for A is read, while mapped keys with higher scancodes,
    // such as Space at 44, have to count as up.
    EXPECT_EQ(Input::MakeKeyMask(state.data(), static_cast<int>(state.size()), 0), Bit(eKey::A));
    // With length 0 there is no entry to read, so a null array is allowed, and the mouse buttons
    // still reach the mask.
    EXPECT_EQ(Input::MakeKeyMask(nullptr, 0, SDL_BUTTON_LMASK), Bit(eKey::MouseLeft));
}

TEST(KeySnapshot, PressesAreCountedFromKeyAndButtonEventsAndRepeatsAreNone)
{
    // The event is zeroed first, then only the type, scancode and repeat flag are filled in, which
    // is what tells a press from a repeat or a release here.
    const auto keyEvent = [](Uint32 type, SDL_Scancode scancode, Uint8 repeat) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        event.key.repeat = repeat;
        return event;
    };
    const auto buttonEvent = [](Uint32 type, Uint8 button) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        return event;
    };
    const SDL_Event events[] = {
        keyEvent(SDL_KEYDOWN, SDL_SCANCODE_J, 0),      keyEvent(SDL_KEYDOWN, SDL_SCANCODE_J, 1),
        keyEvent(SDL_KEYUP, SDL_SCANCODE_J, 0),        keyEvent(SDL_KEYDOWN, SDL_SCANCODE_J, 0),
        keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, 0), keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F2, 0),
        buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT),
        buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1),
    };
    const auto& keys = Input::GetSystemKeyStates();
    // Throws away presses that were handed over earlier but not yet taken, which would otherwise
    // be added to the counts below.
    keys.TakePresses();
    for (const SDL_Event& event : events)
    {
        Input::CountKeyPress(event);
    }
    // All zero at first: the events are counted by now, but without a refresh the reader gets none
    // of them. Asking too early must not lose them either, as the same presses are expected after
    // the refresh.
    uint8_t expected[Input::kKeyCount] = {};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), keys.TakePresses().counts))
        << "handed over only with the snapshot";

    Input::RefreshKeySnapshot();
    // J has four events: a press, a repeat, a release and another press. Only the two presses
    // count, so 2.
    expected[static_cast<unsigned>(eKey::J)] = 2;
    expected[static_cast<unsigned>(eKey::Shift)] = 1;
    expected[static_cast<unsigned>(eKey::MouseRight)] = 1;
    const Input::sKeyPresses presses = keys.TakePresses();
    // Goes through all the keys, so a press booked under a wrong key fails too. F2 and the X1
    // button were pressed above and must show up nowhere.
    for (unsigned key = 0; key < Input::kKeyCount; ++key)
    {
        EXPECT_EQ(presses.counts[key], expected[key]) << "key " << key;
    }
    EXPECT_EQ(keys.TakePresses().counts[static_cast<unsigned>(eKey::J)], 0) << "taken once";
}

#pragma once

#include "InputTypes.h"

#include <SDL_events.h>

#include <cstdint>

namespace tevrak::Input
{
    // Counts a key's or mouse button's press (a repeat is none), and keeps the pointer's place from the mouse's
    // motion and buttons and the window's leaving, on the main thread as the message pump handles the window's
    // events; ignores every other event. The count reaches the loop thread with the
    // next snapshot.
    void CountKeyPress(const SDL_Event& event);

    // Takes the current keyboard and mouse button state from SDL into the snapshot that the key bindings
    // read, then hands over the presses counted since the last refresh. Called on the main thread by the
    // message pump after it has handled the window's events; the loop thread reads the snapshot at any time.
    void RefreshKeySnapshot();

    // The key SDL reports by this scancode or mouse button (SDL_BUTTON_LEFT, ...); eKey::Count for none.
    eKey FindKeyOfScancode(SDL_Scancode scancode);
    eKey FindKeyOfMouseButton(uint8_t button);

    // The 52 keys as a bit mask (bit k is key code k), from SDL's keyboard state array (indexed by scancode,
    // scancodeCount entries) and its mouse button mask.
    uint64_t MakeKeyMask(const uint8_t* keyboardState, int scancodeCount, uint32_t mouseButtons);
}

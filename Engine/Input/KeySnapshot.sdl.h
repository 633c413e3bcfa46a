#pragma once

#include <cstdint>

namespace tevrak::Input
{
    // Takes the current keyboard and mouse button state from SDL into the snapshot that the key bindings
    // read. Called on the main thread by the message pump after it has handled the window's events; the
    // loop thread reads the snapshot at any time.
    void RefreshKeySnapshot();

    // The 52 keys as a bit mask (bit k is key code k), from SDL's keyboard state array (indexed by scancode,
    // scancodeCount entries) and its mouse button mask.
    uint64_t MakeKeyMask(const uint8_t* keyboardState, int scancodeCount, uint32_t mouseButtons);
}

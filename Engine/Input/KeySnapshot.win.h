#pragma once

#include "InputTypes.h"

#include <windows.h>

#include <cstdint>

namespace tevrak::Input
{
    // On Windows the key bindings query the keys' states directly on the thread that updates them; only the
    // presses are kept, counted from the window's messages.

    // Counts the press of a key or mouse button that a window message reports (a repeat is none), on the
    // thread of the window; ignores every other message. The loop thread takes the count with its next look.
    void CountKeyMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Keeps the pointer's place from a mouse message of the window (its motion and buttons, in client pixels),
    // on the thread of the window; ignores every other message.
    void TrackPointerMessage(HWND window, UINT message, LPARAM lParam);

    // The virtual-key code that Windows reports one of the 52 keys by.
    uint8_t GetVirtualKeyCode(eKey key);

    // Whether a result of GetAsyncKeyState says the key is down now. Its lowest bit only says that the key was
    // pressed since an earlier query, which does not make it down.
    bool IsAsyncKeyStateDown(uint16_t state);
}

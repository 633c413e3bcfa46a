#pragma once

#include "InputTypes.h"

#include <cstdint>

namespace tevrak::Input
{
    // On Windows the key bindings query the keys directly on the thread that updates them; nothing is kept.

    // The virtual-key code that Windows reports one of the 52 keys by.
    uint8_t GetVirtualKeyCode(eKey key);

    // Whether a result of GetAsyncKeyState says the key is down now. Its lowest bit only says that the key was
    // pressed since an earlier query, which does not make it down.
    bool IsAsyncKeyStateDown(uint16_t state);
}

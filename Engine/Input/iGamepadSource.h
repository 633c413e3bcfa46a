#pragma once

#include "GamepadTypes.h"

namespace tevrak::Input
{
    // Where the game learns the state of the gamepad that plays, once per frame on the loop thread.
    class iGamepadSource
    {
    public:
        virtual ~iGamepadSource() = default;

        // The state now; not connected when no gamepad plays. Allocates nothing once a gamepad is connected.
        virtual sGamepadState Sample() = 0;
    };

    // The back end's source: SDL's game controllers on Linux, XInput on Windows.
    iGamepadSource& GetSystemGamepad();
}

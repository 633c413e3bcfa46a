#pragma once

#include "GamepadTypes.h"

#include <SDL_events.h>

namespace tevrak::Input
{
    // SDL's game controllers, handled on the main thread beside the window's events; the loop thread only
    // reads the snapshot that RefreshGamepadSnapshot publishes. The first connected controller plays.

    // Starts SDL's game controller support and opens the first controller already connected. A failure only
    // turns gamepads off (and says so in the log): the keyboard still plays. Calls nest with StopGamepads.
    void StartGamepads();
    // Drops the controller that plays and stops SDL's game controller support; safe when never started.
    void StopGamepads();

    // Opens a controller plugged in while none plays; on the unplugging of the one that plays, drops it and
    // opens the next one still connected, if any. Counts the presses of the buttons of the one that plays.
    // Ignores every other event.
    void HandleGamepadEvent(const SDL_Event& event);

    // Takes the state of the controller that plays, and the presses counted since, into the snapshot. Call
    // after the events are handled.
    void RefreshGamepadSnapshot();
}

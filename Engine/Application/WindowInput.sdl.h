#pragma once

#include <SDL_events.h>

namespace tevrak::Application
{
    // The keyboard and the gamepads beside the main window: read through the window's SDL by the message pump
    // on the main thread, and published as snapshots for the loop thread.

    // Starts the gamepads with the window's SDL; without them the keyboard still plays. Calls nest with
    // StopWindowInput.
    void StartWindowInput();
    void StopWindowInput();

    // Counts the presses of keys and buttons and takes a controller's coming or going; ignores every other
    // event.
    void HandleWindowInputEvent(const SDL_Event& event);

    // Once every waiting event has been handled: the keys' and the gamepad's state for the loop thread.
    void PublishWindowInput();
}

/*
 * Hands the message pump's calls on to the keyboard and gamepad code: both are offered each event,
 * and both snapshots are refreshed in one call.
 */
#include "WindowInput.sdl.h"

#include <Input/Gamepad.sdl.h>
#include <Input/KeySnapshot.sdl.h>

namespace tevrak::Application
{
    void StartWindowInput()
    {
        Input::StartGamepads();
    }

    void StopWindowInput()
    {
        Input::StopGamepads();
    }

    void HandleWindowInputEvent(const SDL_Event& event)
    {
        Input::CountKeyPress(event);
        Input::HandleGamepadEvent(event);
    }

    void PublishWindowInput()
    {
        Input::RefreshKeySnapshot();
        Input::RefreshGamepadSnapshot();
    }
}

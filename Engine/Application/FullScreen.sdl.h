#pragma once

#include <Results/Results.h>

#include <SDL_events.h>
#include <SDL_video.h>

namespace tevrak::Application
{
    // The main window's full screen on the main thread: SDL's desktop full screen, which takes the monitor at
    // its own mode and gives the window back its size and place when it ends.

    cResult SetFullScreen(SDL_Window* window, bool isFullScreen);
    // F11, or Return with Alt held, pressed (not repeated) on the window: true when the event was that press
    // and was handled.
    bool TakeFullScreenToggle(const SDL_Event& event, SDL_Window* window);
    // The mouse pointer shows when it moves over a full-screen window and hides once it has rested a while.
    void WatchPointer(const SDL_Event& event);
    void HidePointerAtRest();
    // The window is going: the pointer shows again and the state is forgotten.
    void ForgetFullScreen(SDL_Window* window);
}

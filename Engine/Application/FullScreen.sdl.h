#pragma once

#include <Results/Results.h>

#include <SDL_events.h>
#include <SDL_video.h>

namespace tevrak::Application
{
    // The main window's full screen on the main thread: SDL's desktop full screen, which takes the monitor at
    // its own mode and gives the window back its size and place when it ends. The window manager is only asked:
    // the window is full screen once it has the display's size, and a request it leaves unanswered a while is
    // taken back, the window staying a window.

    cResult SetFullScreen(SDL_Window* window, bool isFullScreen);
    // Once every waiting message has been handled: a request the desktop has granted, or left unanswered too
    // long, is settled and the log says which.
    void SettleFullScreenRequest();
    // F11, or Return with Alt held, pressed (not repeated) on the window: true when the event was that press
    // and was handled.
    bool TakeFullScreenToggle(const SDL_Event& event, SDL_Window* window);
    // The mouse pointer shows when it moves over a full-screen window and hides once it has rested a while.
    void WatchPointer(const SDL_Event& event);
    void HidePointerAtRest();
    // The window is going: the pointer shows again and the state is forgotten.
    void ForgetFullScreen(SDL_Window* window);
}

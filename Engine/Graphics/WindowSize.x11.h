#pragma once

#include <SDL_video.h>

// The size a window really has on the X display. SDL takes a window it has asked to go full screen to have the
// display's size at once, whether or not the window manager makes it so (and without a window manager nothing
// does), so its own size can be the display's while the window is still the size it was. The X server's reports
// of the window's size, which reach SDL's message pump as system events, are what the window has.
namespace tevrak::Graphics::WindowSize
{
    // Reads the window's size from the X server once, then takes each report of a new size as the main thread's
    // message pump meets it; only one window at a time. A window that isn't on X (under Wayland) isn't followed.
    void Follow(SDL_Window* window);
    // The size the window had at the last report; false when the window isn't followed.
    bool Get(SDL_Window* window, int& width, int& height);
    void StopFollowing(SDL_Window* window);
}

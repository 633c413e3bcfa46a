#pragma once

#include <SDL_video.h>

namespace tevrak::Application
{
    // When the connection to the X server breaks (the server ended, a remote session cut off), Xlib ends the
    // process on the spot: no replay finished, no last log line, and the graphics' own checks crashing at exit.
    // Watching the window's display turns that into a flag instead. Xlib's calls on the dead display then do
    // nothing, and the message loop ends the program as the close button would, with exit code 1.
    void WatchDisplayOf(SDL_Window* window);

    // True once the connection has broken.
    bool IsDisplayLost();
}

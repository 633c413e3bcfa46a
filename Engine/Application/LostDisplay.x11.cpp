#include "LostDisplay.x11.h"

#include <Graphics/Graphics.h>
#include <Logging/Logging.h>

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace tevrak::Application
{
    namespace
    {
        std::atomic<bool> s_isDisplayLost{false};

        int OnConnectionBroken(Display* const display)
        {
            // Often this runs inside an OpenGL call of a frame's: the frame stops there.
            Graphics::StopDrawingForLostDisplay();
            if (!s_isDisplayLost.exchange(true))
            {
                Logging::WriteError("The connection to the X display \"%s\" was lost (the X server ended or the "
                                    "session was cut off), so the game ends",
                                    DisplayString(display));
            }
            return 0;
        }

        // Xlib would exit the process here. Returning instead leaves the display marked dead, and every later call
        // on it returns at once.
        void KeepRunning(Display* /*display*/, void* /*userData*/) {}
    }

    void WatchDisplayOf(SDL_Window* const window)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        {
            return;
        }
        XSetIOErrorHandler(&OnConnectionBroken);
        XSetIOErrorExitHandler(info.info.x11.display, &KeepRunning, nullptr);
    }

    bool IsDisplayLost()
    {
        return s_isDisplayLost.load();
    }
}

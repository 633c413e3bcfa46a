#include "WindowSize.x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace tevrak::Graphics::WindowSize
{
    namespace
    {
        struct sFollowed
        {
            SDL_Window* window = nullptr;
            Window xWindow = 0;
            int width = 0;
            int height = 0;
        };
        // Main thread only: the X server's events reach SDL's queue from the main thread's pump. The loop thread
        // pushes events of its own through the watch, which looks only at their type.
        sFollowed s_followed;

        int TakeSizeReport(void* /*userData*/, SDL_Event* const event)
        {
            if (event->type != SDL_SYSWMEVENT || event->syswm.msg->subsystem != SDL_SYSWM_X11)
            {
                return 0;
            }
            const XEvent& report = event->syswm.msg->msg.x11.event;
            if (report.type == ConfigureNotify && s_followed.window != nullptr &&
                report.xconfigure.window == s_followed.xWindow)
            {
                s_followed.width = report.xconfigure.width;
                s_followed.height = report.xconfigure.height;
            }
            return 0;
        }
    }

    void Follow(SDL_Window* const window)
    {
        if (s_followed.window == window)
        {
            return;
        }
        StopFollowing(s_followed.window);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        XWindowAttributes attributes{};
        if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
            XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0)
        {
            return;
        }
        s_followed = {window, info.info.x11.window, attributes.width, attributes.height};
        // SDL passes on every X event once its system events are on; the watch keeps the sizes and the pump
        // drops the rest with the other events it doesn't handle.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        SDL_AddEventWatch(&TakeSizeReport, nullptr);
    }

    bool Get(SDL_Window* const window, int& width, int& height)
    {
        if (window == nullptr || s_followed.window != window)
        {
            return false;
        }
        width = s_followed.width;
        height = s_followed.height;
        return true;
    }

    void StopFollowing(SDL_Window* const window)
    {
        if (window == nullptr || s_followed.window != window)
        {
            return;
        }
        SDL_DelEventWatch(&TakeSizeReport, nullptr);
        SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
        s_followed = {};
    }
}

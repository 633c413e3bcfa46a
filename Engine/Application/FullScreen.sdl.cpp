#include "FullScreen.sdl.h"
#include "FullScreen.h"

#include <Graphics/Context.sdl.h>
#include <Logging/Logging.h>

#include <SDL.h>

#include <utility>

namespace tevrak::Application
{
    namespace
    {
        constexpr uint64_t kPointerRestInMilliseconds = 2000;
        // A window manager answers within a few frames; one that is busy may take a while. Nothing is drawn wrong
        // meanwhile (the picture follows the window's real size), so a long wait costs only a late log line.
        constexpr uint64_t kGrantTimeLimitInMilliseconds = 2000;

        // A request the desktop has not answered yet: SDL already takes the window to be full screen.
        struct sRequest
        {
            SDL_Window* window = nullptr;
            sWindowSize display;
            uint64_t madeAt = 0;
        };

        // Main thread only.
        sRequest s_request;
        // Main thread only.
        SDL_Window* s_fullScreenWindow = nullptr;
        bool s_isPointerShown = true;
        uint64_t s_pointerMovedAt = 0;

        // The flag mirrors SDL's cursor state, so all showing and hiding here goes through this
        // function.
        void ShowPointer(const bool isShown)
        {
            if (s_isPointerShown != isShown)
            {
                SDL_ShowCursor(isShown ? SDL_ENABLE : SDL_DISABLE);
                s_isPointerShown = isShown;
            }
        }

        // The window's drawable is what the renderer sees; it follows the window only once the renderer has
        // made its context on it.
        bool GetRealSize(sWindowSize& size)
        {
            if (!Graphics::Context::IsCreated())
            {
                return false;
            }
            Graphics::Context::GetDrawableSize(size.width, size.height);
            return true;
        }

        // Logs whether the desktop has made the window, now of this size, full screen. One it has not is a window
        // again for SDL, so that SDL's size is the window's and the next toggle asks again. True when it has.
        bool Settle(const sWindowSize& size)
        {
            const sRequest request = std::exchange(s_request, {});
            if (!ReportFullScreen(request.display, size))
            {
                SDL_SetWindowFullscreen(request.window, 0);
                return false;
            }
            s_fullScreenWindow = request.window;
            s_pointerMovedAt = SDL_GetTicks64();
            return true;
        }
    }

    cResult SetFullScreen(SDL_Window* const window, const bool isFullScreen)
    {
        // Taken back before the desktop answered: what it has done so far settles the request.
        if (sWindowSize size; !isFullScreen && s_request.window == window && GetRealSize(size) && !Settle(size))
        {
            return Results::Success;
        }
        if (SDL_SetWindowFullscreen(window, isFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        {
            Logging::WriteError(isFullScreen ? "SDL failed to switch the main window to full screen: %s"
                                             : "SDL failed to switch the main window back from full screen: %s",
                SDL_GetError());
            return Results::Failure;
        }
        if (isFullScreen)
        {
            SDL_Rect bounds{};
            SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds);
            s_request = {window, {bounds.w, bounds.h}, SDL_GetTicks64()};
        }
        else
        {
            ForgetFullScreen(window);
            ReportWindowed();
        }
        return Results::Success;
    }

    void SettleFullScreenRequest()
    {
        sWindowSize size;
        if (s_request.window != nullptr && GetRealSize(size) &&
            (size == s_request.display || SDL_GetTicks64() - s_request.madeAt >= kGrantTimeLimitInMilliseconds))
        {
            Settle(size);
        }
    }

    bool TakeFullScreenToggle(const SDL_Event& event, SDL_Window* const window)
    {
        if (event.type != SDL_KEYDOWN || event.key.repeat != 0 || window == nullptr ||
            event.key.windowID != SDL_GetWindowID(window))
        {
            return false;
        }
        const SDL_Keycode key = event.key.keysym.sym;
        const bool isAltHeld = (event.key.keysym.mod & KMOD_ALT) != 0;
        // F11 counts with or without Alt; a plain Return is left for the game.
        if (key != SDLK_F11 && !((key == SDLK_RETURN || key == SDLK_KP_ENTER) && isAltHeld))
        {
            return false;
        }
        // The desktop flag includes SDL's plain full-screen bit, so either kind of full screen
        // gives a non-zero result.
        const bool isFullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SetFullScreen(window, !isFullScreen);
        return true;
    }

    void WatchPointer(const SDL_Event& event)
    {
        if (event.type == SDL_MOUSEMOTION && s_fullScreenWindow != nullptr)
        {
            s_pointerMovedAt = SDL_GetTicks64();
            ShowPointer(true);
        }
    }

    void HidePointerAtRest()
    {
        if (s_fullScreenWindow != nullptr && s_isPointerShown &&
            SDL_GetTicks64() - s_pointerMovedAt >= kPointerRestInMilliseconds)
        {
            ShowPointer(false);
        }
    }

    void ForgetFullScreen(SDL_Window* const window)
    {
        if (s_request.window == window)
        {
            s_request = {};
        }
        if (s_fullScreenWindow == window)
        {
            s_fullScreenWindow = nullptr;
            ShowPointer(true);
            ReportFullScreenForgotten();
        }
    }
}

/*
 * Switches a window in and out of SDL's desktop full screen and hides the mouse pointer while it
 * rests there. A successful switch sets or clears the remembered window, and the pointer is
 * watched only while one is remembered: motion stamps the time and shows the pointer, and a later
 * check compares the clock with that stamp. No timer runs here, so the check must be called again
 * and again.
 */
#include "FullScreen.sdl.h"

#include <Logging/Logging.h>

#include <SDL.h>

namespace tevrak::Application
{
    namespace
    {
        constexpr uint64_t kPointerRestInMilliseconds = 2000;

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
    }

    cResult SetFullScreen(SDL_Window* const window, const bool isFullScreen)
    {
        if (SDL_SetWindowFullscreen(window, isFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        {
            Logging::WriteError(isFullScreen ? "SDL failed to switch the main window to full screen: %s"
                                             : "SDL failed to switch the main window back from full screen: %s",
                SDL_GetError());
            return Results::Failure;
        }
        if (isFullScreen)
        {
            s_fullScreenWindow = window;
            // Entering counts as a movement: entered at 10000 ms, the pointer can hide from 12000
            // ms on.
            s_pointerMovedAt = SDL_GetTicks64();
            SDL_Rect bounds{};
            SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds);
            Logging::WriteMessage("Switched the main window to full screen on its %d x %d display", bounds.w,
                bounds.h);
        }
        else
        {
            ForgetFullScreen(window);
            Logging::WriteMessage("Switched the main window back from full screen");
        }
        return Results::Success;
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
        // The end of a window that isn't the remembered one changes nothing.
        if (s_fullScreenWindow == window)
        {
            s_fullScreenWindow = nullptr;
            ShowPointer(true);
        }
    }
}

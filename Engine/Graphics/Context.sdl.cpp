/*
 * Keeps the process's one OpenGL context and the window it belongs to, and passes the work on to
 * SDL. RequestWindowAttributes() comes before the window is made, then Create() fills the two
 * shared pointers that the other functions use. Delete() and Abandon() both end by clearing them.
 */
#include "Context.sdl.h"
#include "WindowSize.x11.h"

#include <Logging/Logging.h>
#include <Platform/LoadedLibraries.posix.h>

#include <SDL.h>

namespace tevrak::Graphics::Context
{
    namespace
    {
        SDL_Window* s_window = nullptr;
        SDL_GLContext s_context = nullptr;
    }

    void RequestWindowAttributes()
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    }

    cResult Create(Platform::sWindow* window, const bool isVsyncOn)
    {
        s_window = reinterpret_cast<SDL_Window*>(window);
        // SDL also makes the new context current, which SetVsync() below depends on: the swap
        // interval applies to the current context.
        s_context = SDL_GL_CreateContext(s_window);
        if (s_context == nullptr)
        {
            Logging::WriteError("SDL failed to create an OpenGL context: %s", SDL_GetError());
            return Results::Failure;
        }
        Platform::KeepLoadedLibraries();
        WindowSize::Follow(s_window);
        SetVsync(isVsyncOn);
        return Results::Success;
    }

    void SetVsync(const bool isVsyncOn)
    {
        if (!isVsyncOn)
        {
            SDL_GL_SetSwapInterval(0);
        }
        else if (SDL_GL_SetSwapInterval(-1) == 0)
        {
            // Interval -1 was accepted: a frame that misses the display's refresh is shown at once
            // instead of waiting for the next one.
            Logging::WriteMessage("Frames are presented in step with the display (adaptive vertical sync)");
        }
        else if (SDL_GL_SetSwapInterval(1) == 0)
        {
            Logging::WriteMessage("Frames are presented in step with the display (vertical sync)");
        }
        else
        {
            Logging::WriteMessage("OpenGL can't present in step with this display (%s), so frames are presented "
                                  "without waiting for it",
                                  SDL_GetError());
            SDL_GL_SetSwapInterval(0);
        }
    }

    bool IsCreated()
    {
        return s_context != nullptr;
    }

    bool IsCurrent()
    {
        // Asks about the calling thread, and does not compare the answer with s_context.
        return SDL_GL_GetCurrentContext() != nullptr;
    }

    void MakeCurrent()
    {
        SDL_GL_MakeCurrent(s_window, s_context);
    }

    void GetDrawableSize(int& width, int& height)
    {
        if (!WindowSize::Get(s_window, width, height))
        {
            // Reached when WindowSize has no size to give.
            SDL_GL_GetDrawableSize(s_window, &width, &height);
        }
    }

    void Present()
    {
        SDL_GL_SwapWindow(s_window);
    }

    void Delete()
    {
        if (s_context != nullptr)
        {
            SDL_GL_DeleteContext(s_context);
        }
        // Clears the pointers, so that IsCreated() turns false and a second Delete() finds no
        // context to delete.
        Abandon();
    }

    void Abandon()
    {
        s_context = nullptr;
        // Needs the window, so s_window is cleared after it.
        WindowSize::StopFollowing(s_window);
        s_window = nullptr;
    }
}

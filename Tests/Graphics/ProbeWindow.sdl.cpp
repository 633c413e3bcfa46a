/*
 * Opens a hidden SDL window that OpenGL can draw to, and closes it again together with SDL itself.
 */
#include "ProbeWindow.h"

#include <Graphics/Context.sdl.h>

#include <SDL.h>

#include <cstdio>

namespace tevrak::test
{
    Platform::sWindow* OpenProbeWindow(const int width, const int height)
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
        {
            std::fprintf(stderr, "%s\n", SDL_GetError());
            return nullptr;
        }
        // SDL applies OpenGL attributes when it creates a window, so they must be requested
        // between SDL_Init and SDL_CreateWindow.
        Graphics::Context::RequestWindowAttributes();
        return reinterpret_cast<Platform::sWindow*>(
            SDL_CreateWindow("probe", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    }

    void CloseProbeWindow(Platform::sWindow* const window)
    {
        SDL_DestroyWindow(reinterpret_cast<SDL_Window*>(window));
        SDL_Quit();
    }
}

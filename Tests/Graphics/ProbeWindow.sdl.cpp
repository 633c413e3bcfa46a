#include "ProbeWindow.h"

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
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        // The buffers the game's window asks for, so that frames are drawn straight into the window's.
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        return reinterpret_cast<Platform::sWindow*>(
            SDL_CreateWindow("probe", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    }

    void CloseProbeWindow(Platform::sWindow* const window)
    {
        SDL_DestroyWindow(reinterpret_cast<SDL_Window*>(window));
        SDL_Quit();
    }
}

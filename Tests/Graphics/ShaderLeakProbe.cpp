// Loads the standard effect on a hidden window and ends, either after releasing everything or with the
// effect (and so its shaders) still alive: the process must then end abnormally.

#include <Graphics/Graphics.h>
#include <Graphics/cEffect.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>

using namespace tevrak;

int main(int argumentCount, char** arguments)
{
    const bool isLeaking = argumentCount == 2 && std::strcmp(arguments[1], "leak") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* const window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr ||
        Graphics::Initialize({reinterpret_cast<Platform::sWindow*>(window), 16, 16}).IsFailure())
    {
        return 2;
    }
    auto* const effect = new Graphics::cEffect();
    if (effect->Load().IsFailure())
    {
        return 2;
    }
    if (!isLeaking)
    {
        effect->Release();
    }
    Graphics::CleanUp();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

#include "WindowIcon.sdl.h"

#include <Platform/FileContents.h>

#include <SDL_rwops.h>

#include <cstdint>
#include <cstdio>

namespace tevrak::Application
{
    SDL_Surface* LoadWindowIcon(const uint16_t* resource)
    {
        if (resource == nullptr)
        {
            return nullptr;
        }
        // The engine's own reader takes the file, so a pipe or a folder in its place is refused instead of
        // waited on.
        char path[64];
        std::snprintf(path, sizeof(path), "data/Icons/%u.bmp", static_cast<unsigned>(*resource));
        Platform::sFileContents contents;
        if (Platform::ReadFileContents(path, contents).IsFailure() || contents.size > INT32_MAX)
        {
            contents.Release();
            return nullptr;
        }
        SDL_Surface* const icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(contents.data, static_cast<int>(contents.size)), 1);
        contents.Release();
        return icon;
    }
}

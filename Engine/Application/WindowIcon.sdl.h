#pragma once

#include <SDL_surface.h>

#include <cstdint>

namespace tevrak::Application
{
    // The program's icon resource, a bitmap shipped with its data and named by its id, as an SDL surface; null
    // for no resource or a file that can't be read (the window then has the system's own icon).
    SDL_Surface* LoadWindowIcon(const uint16_t* resource);
}

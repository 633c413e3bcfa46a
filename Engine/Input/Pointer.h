#pragma once

#include "iKeyStateSource.h"

#include <cstdint>

namespace tevrak::Input
{
    // The back ends' pointer: kept by the window's thread as its events arrive, read by any thread. The place is
    // rounded to 1/65535 of the client area.
    void PublishPointer(const sPointer& pointer);
    sPointer ReadPublishedPointer();

    // The pointer's place from a window event's pixel position in a client area of width by height pixels;
    // outside the window for an empty area or a position outside it.
    sPointer MakePointer(int32_t x, int32_t y, int32_t width, int32_t height);
}

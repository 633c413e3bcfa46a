#pragma once

#include "FrameProbe.h"

#include <Results/Results.h>

#include <cstdint>

namespace tevrak::bench
{
    // Reads a box of the game's window as the display shows it, outside the game's own drawing and presenting:
    // the X server's copy of the window on a connection of its own, or the window's pixels through Windows' GDI.
    // A second way to time a press's picture, that slows the game by no more than a small read now and then.
    // One thread only.
    class cScreenWatch
    {
    public:
        cScreenWatch() = default;
        cScreenWatch(const cScreenWatch&) = delete;
        cScreenWatch& operator=(const cScreenWatch&) = delete;
        ~cScreenWatch();

        // Gets ready to read the window (as the key injector found it). Stops at the first failure, which it
        // prints.
        cResult Open(uintptr_t window);
        // The box of the window as it shows now; false when it could not be read.
        bool Read(const sProbeBox& box, tProbePixels& pixels);

    private:
        struct sSystem;
        sSystem* m_system = nullptr;
    };
}

#pragma once

namespace tevrak::Platform
{
    // Keeps every shared library loaded now (the window system's and the OpenGL driver SDL opened among them)
    // until the process ends, however often the code that opened it closes it again. Unloading them at exit
    // gains nothing, and a driver's one-time blocks that were referenced only from its own data would then be
    // reported as leaks by the leak checker, which can neither scan nor name an unloaded library.
    void KeepLoadedLibraries();
}

#include "WindowSystemFailure.h"

#include <stdlib.h>

namespace tevrak::test
{
    // SDL cannot start its video without a driver, whatever the class is called.
    void BreakWindowSystem(const char* /*className*/)
    {
        setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    }

    void RestoreWindowSystem()
    {
        unsetenv("SDL_VIDEODRIVER");
    }
}

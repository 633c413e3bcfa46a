#pragma once

#include <Platform/sWindow.h>

namespace tevrak::test
{
    // A small window of the back end for a probe program to draw to, or null (said on standard error where the
    // back end has words for it).
    Platform::sWindow* OpenProbeWindow(int width, int height);
    // Also ends what opening the window started.
    void CloseProbeWindow(Platform::sWindow* window);
}

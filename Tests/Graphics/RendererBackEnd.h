#pragma once

// What the renderer's tests need of the back end they run on: a window to draw on and the drawn picture.

#include <Platform/sWindow.h>

#include <array>

namespace tevrak::test
{
    using sPixel = std::array<int, 3>;

    // A window with a client area of width × height pixels; null, with a failure added to the running test,
    // when it can't be made.
    Platform::sWindow* OpenRendererWindow(int width, int height);
    void CloseRendererWindow(Platform::sWindow* window);

    // The last drawn frame's pixel at x from the left and y from the top of a target targetHeight pixels high.
    sPixel ReadDrawnPixel(int x, int y, int targetHeight);
}

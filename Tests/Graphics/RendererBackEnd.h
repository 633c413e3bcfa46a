#pragma once

// What the renderer's tests need of the back end they run on: a window to draw on, the drawn picture, and the
// failures the back end reports in its own words.

#include <Platform/sWindow.h>
#include <Results/Results.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tevrak::test
{
    using sPixel = std::array<int, 3>;

    // A window with a client area of width × height pixels; null, with a failure added to the running test,
    // when it can't be made.
    Platform::sWindow* OpenRendererWindow(int width, int height);
    void CloseRendererWindow(Platform::sWindow* window);

    // The last drawn frame's pixel at x from the left and y from the top of a target targetHeight pixels high.
    sPixel ReadDrawnPixel(int x, int y, int targetHeight);

    // Whether the renderer, once cleaned up, holds no device (or context) of the back end any more.
    bool IsDeviceReleased();

    // How the back end's log lines start when the renderer can't start.
    struct sSetUpFailures
    {
        const char* withoutWindow;
        const char* withoutPixels;
        bool endInResultCode;  // then eight hexadecimal digits follow, and a closing bracket where one opened
    };
    extern const sSetUpFailures kSetUpFailures;

    // A shader file of the built data spoiled, what loading it must give and how the last log line starts.
    struct sBrokenShader
    {
        const char* name;
        std::filesystem::path file;
        std::optional<std::string> contents;  // none: the file is missing
        cResult expected;
        std::string messageStart;
    };
    // The device's own rejections of shaders, as this back end meets and words them.
    std::vector<sBrokenShader> GetBrokenShaders();
}

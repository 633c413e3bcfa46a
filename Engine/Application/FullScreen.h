#pragma once

#include <cstdint>

namespace tevrak::Application
{
    // What the log says of the main window's full screen, in the same words on both back ends. A desktop may
    // leave a window asked to go full screen as it was: the window is full screen once it has the display's
    // size, and not before.

    struct sWindowSize
    {
        int32_t width = 0;
        int32_t height = 0;

        bool operator==(const sWindowSize&) const = default;
    };

    // Logs whether the desktop made the window, now of the size given, full screen on the display; true when it
    // did. Each report, and a full-screen window forgotten as it goes, leaves IsMainWindowFullScreen() as the window
    // now is.
    bool ReportFullScreen(const sWindowSize& display, const sWindowSize& window);
    void ReportWindowed();
    void ReportFullScreenForgotten();
}

/*
 * Turns the outcome of each full-screen switch into a log line and one atomic flag, shared by both
 * back ends, so that another thread can ask for the state without touching the window.
 */
#include "FullScreen.h"

#include <Application/MainWindow.h>
#include <Logging/Logging.h>

#include <atomic>

namespace tevrak::Application
{
    namespace
    {
        // Written by the main thread as each switch settles, read by the game's menus on the loop thread.
        std::atomic<bool> s_isFullScreen{false};
    }

    bool ReportFullScreen(const sWindowSize& display, const sWindowSize& window)
    {
        // Width and height must both match exactly: a 1920 x 1050 window on a 1920 x 1080 display
        // counts as refused.
        if (window == display)
        {
            Logging::WriteMessage("Switched the main window to full screen on its %d x %d display",
                static_cast<int>(display.width), static_cast<int>(display.height));
            s_isFullScreen.store(true);
            return true;
        }
        Logging::WriteMessage("The desktop did not make the main window full screen, so it stays a %d x %d window",
            static_cast<int>(window.width), static_cast<int>(window.height));
        s_isFullScreen.store(false);
        return false;
    }

    void ReportWindowed()
    {
        Logging::WriteMessage("Switched the main window back from full screen");
        s_isFullScreen.store(false);
    }

    void ReportFullScreenForgotten()
    {
        // Logs nothing, because leaving full screen comes through here just before
        // ReportWindowed() logs the switch.
        s_isFullScreen.store(false);
    }

    bool IsMainWindowFullScreen()
    {
        return s_isFullScreen.load();
    }
}

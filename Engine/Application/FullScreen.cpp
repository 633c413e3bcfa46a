#include "FullScreen.h"

#include <Logging/Logging.h>

namespace tevrak::Application
{
    bool ReportFullScreen(const sWindowSize& display, const sWindowSize& window)
    {
        if (window == display)
        {
            Logging::WriteMessage("Switched the main window to full screen on its %d x %d display",
                static_cast<int>(display.width), static_cast<int>(display.height));
            return true;
        }
        Logging::WriteMessage("The desktop did not make the main window full screen, so it stays a %d x %d window",
            static_cast<int>(window.width), static_cast<int>(window.height));
        return false;
    }

    void ReportWindowed()
    {
        Logging::WriteMessage("Switched the main window back from full screen");
    }
}

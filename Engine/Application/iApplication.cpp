#include "iApplication.h"

#include <Application/MainWindow.h>

namespace tevrak::Application
{
    // Kept apart from the start and the stop, so that a program that only needs an application's window
    // does not pull in the renderer and the loop thread.
    namespace
    {
        // Replaces whatever of the pair was asked before with the new request.
        void Request(std::atomic<uint8_t>& requests, const uint8_t pair, const uint8_t request)
        {
            uint8_t asked = requests.load();
            while (!requests.compare_exchange_weak(asked, static_cast<uint8_t>((asked & ~pair) | request)))
            {
            }
        }
    }

    void iApplication::RequestFullScreen(const bool isFullScreen)
    {
        Request(displayRequests, DisplayRequests::FullScreenOn | DisplayRequests::FullScreenOff,
                isFullScreen ? DisplayRequests::FullScreenOn : DisplayRequests::FullScreenOff);
    }

    void iApplication::RequestVsync(const bool isVsyncOn)
    {
        Request(displayRequests, DisplayRequests::VsyncOn | DisplayRequests::VsyncOff,
                isVsyncOn ? DisplayRequests::VsyncOn : DisplayRequests::VsyncOff);
    }

    iApplication::~iApplication()
    {
        ReleaseMainWindow(*this);
        if (loopThread.IsHeld())
        {
            loopThread.Close();
        }
    }
}

#include "iApplication.h"

#include <Application/MainWindow.h>

namespace tevrak::Application
{
    // Kept apart from the start and the stop, so that a program that only needs an application's window
    // does not pull in the renderer and the loop thread.
    iApplication::~iApplication()
    {
        ReleaseMainWindow(*this);
        if (loopThread.IsHeld())
        {
            loopThread.Close();
        }
    }
}

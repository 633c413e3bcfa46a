#pragma once

#include <Application/iApplication.h>
#include <Platform/sWindow.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Application
{
    // Main thread: the window class, the main window and their removal.
    cResult RegisterWindowClass(sInstance* instance, const char* className, const uint16_t* largeIconResource,
        const uint16_t* smallIconResource, uint16_t& windowClass);
    // Creates the window, hidden, with a client area of exactly width x height; sets the application's
    // mainWindow. A window that cannot be finished is destroyed again.
    cResult MakeMainWindow(sInstance* instance, const char* title, uint16_t windowClass, uint16_t width,
        uint16_t height, iApplication& application, Platform::sWindow*& window);
    // showCommand is the entry function's show command; a back end without one always shows the window.
    void ShowMainWindow(Platform::sWindow* window, int32_t showCommand);
    cResult DestroyMainWindow(Platform::sWindow*& window);
    // Full screen is the desktop's own: a borderless window over the whole monitor at the monitor's mode, the
    // mouse pointer hidden while it rests; leaving it gives the window back its size and place. F11 and
    // Alt+Enter toggle it from the message loop. A failure is logged and leaves the window as it was.
    cResult SetMainWindowFullScreen(Platform::sWindow* window, bool isFullScreen);
    // Any thread: whether the main window is full screen now, however it got there or back (a key, a request, the
    // start-up setting); a request the desktop refused leaves it false.
    bool IsMainWindowFullScreen();
    // Destroys the window if mainWindow is set, then unregisters the class if windowClass is set.
    cResult ReleaseMainWindow(iApplication& application);

    // Any thread. What the game asks of its window (the application's mainWindow) while it runs on the loop thread.
    // True when the window has the keyboard focus.
    bool IsForegroundWindow(const Platform::sWindow* window);
    // Asks the main thread to close the window, as its close button does, and waits until the window is
    // gone: Results::Success, Results::TimeOut when the main thread did not handle it within
    // kCloseTimeLimitInMilliseconds, Results::Failure when there is no such window.
    cResult CloseMainWindow(Platform::sWindow* window);
    // Asks the main thread to set the title and waits at most timeLimitInMilliseconds for it:
    // Results::Success when it was applied, Results::TimeOut, or Results::Failure when there is no such window.
    cResult SetMainWindowTitle(Platform::sWindow* window, const char* title, uint32_t timeLimitInMilliseconds);

    // Main thread, once the first frame is on the screen: the gamepads, which the first picture does not need
    // (starting the system's controller support takes milliseconds). Until then no gamepad is read.
    void StartGamepadInput();

    // Main thread: what the message loop takes. The quit message comes when a main window has been destroyed
    // and carries its application's exitCode.
    struct sWindowMessage
    {
        bool isQuit = false;
        int32_t exitCode = 0;
    };
    // Takes one pending window message and handles it; false when none was waiting.
    bool TakeAndDispatchWindowMessage(sWindowMessage& message);

    inline constexpr uint32_t kCloseTimeLimitInMilliseconds = 5000;
}

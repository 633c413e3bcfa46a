#pragma once

#include <Results/Results.h>

#include <windows.h>

namespace tevrak::Application
{
    // The main window's full screen on the main thread: a borderless window over its monitor's whole rectangle,
    // the monitor keeping its mode. Leaving it gives the window back its style, size and place.

    cResult SetFullScreen(HWND window, bool isFullScreen);
    bool IsFullScreen(HWND window);
    // The window procedure's part: F11, or Return with Alt held, pressed (not repeated) toggles full screen, and
    // the mouse pointer hides once it has rested a while over the full-screen window. True when the message was
    // handled here, with what the procedure answers.
    bool TakeFullScreenMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);
    // The window is going: the pointer shows again and the state is forgotten.
    void ForgetFullScreen(HWND window);
}

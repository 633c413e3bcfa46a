#pragma once

#include <Platform/sWindow.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak
{
    // What the game asks of its own main window (the application's mainWindow) from the loop thread. The game
    // uses the system's services; tests hand it fakes.
    struct sWindowServices
    {
        // True when the window has the keyboard.
        bool (*IsForegroundWindow)(const Platform::sWindow* window);
        // Returns once the main thread has handled the close (or gave up).
        cResult (*CloseMainWindow)(Platform::sWindow* window);
        // Success only when the title was applied within the time limit.
        cResult (*SetMainWindowTitle)(Platform::sWindow* window, const char* title, uint32_t timeLimitInMilliseconds);
        // True when the window is full screen now, whether the menus, a key or the start-up setting made it so.
        bool (*IsMainWindowFullScreen)();
    };

    // The services of the application framework's main window.
    const sWindowServices& GetSystemWindowServices();
}

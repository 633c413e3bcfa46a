#include "MainWindow.h"
#include "MainWindowState.sdl.h"
#include "FullScreen.sdl.h"
#include "LostDisplay.x11.h"
#include "WindowIcon.sdl.h"
#include "WindowInput.sdl.h"

#include <Graphics/Context.sdl.h>
#include <Logging/Logging.h>
#include <Platform/LoadedLibraries.posix.h>

#include <SDL.h>

#include <new>
#include <utility>

namespace tevrak::Application
{
    cResult RegisterWindowClass(sInstance* /*instance*/, const char* className, const uint16_t* largeIconResource,
        const uint16_t* smallIconResource, uint16_t& windowClass)
    {
        windowClass = 0;
        {
            std::lock_guard lock(s_mutex);
            if (s_state.windowClass != 0)
            {
                Logging::WriteError("The system failed to register the main window class: %s",
                    s_state.className == className ? "A window class of that name is already registered"
                                                   : "This program's window class is already registered");
                return Results::Failure;
            }
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            Logging::WriteError("SDL failed to register the main window class: %s", SDL_GetError());
            return Results::Failure;
        }
        if (s_requestEventType.load() == 0)
        {
            const uint32_t eventType = SDL_RegisterEvents(1);
            if (eventType == static_cast<uint32_t>(-1))
            {
                Logging::WriteError("SDL failed to register the main window class: %s", SDL_GetError());
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                return Results::Failure;
            }
            s_requestEventType.store(eventType);
        }

        // SDL windows carry one icon: the large one, else the small one; with neither, the system's own.
        SDL_Surface* icon = LoadWindowIcon(largeIconResource != nullptr ? largeIconResource : smallIconResource);
        try
        {
            std::lock_guard lock(s_mutex);
            s_state.className = className;
            s_state.icon = icon;
            s_state.windowClass = ++s_state.lastWindowClass;
            windowClass = s_state.windowClass;
        }
        catch (const std::bad_alloc&)
        {
            Logging::WriteError("The system failed to register the main window class: Out of memory");
            SDL_FreeSurface(icon);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return Results::OutOfMemory;
        }
        Logging::WriteMessage("Registered main window class \"%s\"", className);
        return Results::Success;
    }

    cResult MakeMainWindow(sInstance* /*instance*/, const char* title, uint16_t windowClass, uint16_t width,
        uint16_t height, iApplication& application, Platform::sWindow*& window)
    {
        window = nullptr;
        SDL_Surface* icon = nullptr;
        {
            std::lock_guard lock(s_mutex);
            if (windowClass == 0 || s_state.windowClass != windowClass)
            {
                Logging::WriteError("SDL failed to create the main window: There is no window class %u",
                    static_cast<unsigned>(windowClass));
                return Results::Failure;
            }
            if (s_state.window != nullptr)
            {
                Logging::WriteError("SDL failed to create the main window: %s", "This program has its main window");
                return Results::Failure;
            }
            icon = s_state.icon;
        }

        // The renderer makes its OpenGL context on this window.
        Graphics::Context::RequestWindowAttributes();

        // Without SDL_WINDOW_RESIZABLE the window has a fixed size: no sizing border and no maximise.
        SDL_Window* created = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (created == nullptr)
        {
            Logging::WriteError("SDL failed to create the main window: %s", SDL_GetError());
            return Results::Failure;
        }
        // An OpenGL window has its driver loaded by now.
        Platform::KeepLoadedLibraries();
        WatchDisplayOf(created);
        {
            std::lock_guard lock(s_mutex);
            s_state.window = created;
            s_state.windowId = SDL_GetWindowID(created);
            s_state.application = &application;
            s_state.titleRequested = 0;
            s_state.titleApplied = 0;
        }
        window = AsPlatform(created);
        application.mainWindow.store(window);
        Logging::WriteMessage("Created main window \"%s\"", title);

        if (icon != nullptr)
        {
            SDL_SetWindowIcon(created, icon);
        }

        // SDL's size is the client area; the frame around it is the window manager's and keeps its own size.
        SDL_SetWindowSize(created, width, height);
        int clientWidth = 0;
        int clientHeight = 0;
        SDL_GetWindowSize(created, &clientWidth, &clientHeight);
        if (clientWidth != width || clientHeight != height)
        {
            Logging::WriteError("SDL failed to set the main window's client area to %u x %u (it is %d x %d): %s",
                static_cast<unsigned>(width), static_cast<unsigned>(height), clientWidth, clientHeight,
                SDL_GetError());
            DestroyMainWindow(window);
            return Results::Failure;
        }
        Logging::WriteMessage(
            "Set main window resolution to %u x %u", static_cast<unsigned>(width), static_cast<unsigned>(height));
        return Results::Success;
    }

    void StartGamepadInput()
    {
        StartWindowInput();
    }

    void ShowMainWindow(Platform::sWindow* window, int32_t /*showCommand*/)
    {
        SDL_ShowWindow(AsSdl(window));
    }

    cResult SetMainWindowFullScreen(Platform::sWindow* window, const bool isFullScreen)
    {
        {
            std::lock_guard lock(s_mutex);
            if (!IsMainWindow(AsSdl(window)))
            {
                return Results::Failure;
            }
        }
        return SetFullScreen(AsSdl(window), isFullScreen);
    }

    cResult DestroyMainWindow(Platform::sWindow*& window)
    {
        SDL_Window* const sdlWindow = AsSdl(window);
        iApplication* application = nullptr;
        SDL_Window* earlierRetired = nullptr;
        {
            std::lock_guard lock(s_mutex);
            if (!IsMainWindow(sdlWindow))
            {
                Logging::WriteError("SDL failed to destroy the main window: %s", "It isn't a window of this program");
                return Results::Failure;
            }
            application = s_state.application;
            s_state.window = nullptr;
            s_state.windowId = 0;
            s_state.application = nullptr;
            // The renderer's OpenGL context lives on this native window and stops being current when the
            // native window goes, yet the renderer cleans up only after the message loop has ended. So the
            // window is hidden and forgotten now, and its native window is freed with its class, after the
            // renderer's clean-up.
            earlierRetired = s_state.retiredWindow;
            s_state.retiredWindow = sdlWindow;
        }
        // Whoever waits for this window's close or title stops waiting now.
        s_changed.notify_all();

        ForgetFullScreen(sdlWindow);
        // On a display that has gone, the window went with it: SDL's hiding would wait for the server's answer
        // forever, so SDL keeps its record of the window until the process ends.
        if (!IsDisplayLost())
        {
            SDL_HideWindow(sdlWindow);
            if (earlierRetired != nullptr)
            {
                SDL_DestroyWindow(earlierRetired);
            }
        }
        SDL_Window* focused = sdlWindow;
        s_keyboardFocus.compare_exchange_strong(focused, nullptr);
        Logging::WriteMessage("Destroyed main window");
        window = nullptr;

        int32_t exitCode = 0;
        if (application != nullptr)
        {
            Platform::sWindow* expected = AsPlatform(sdlWindow);
            application->mainWindow.compare_exchange_strong(expected, nullptr);
            exitCode = application->exitCode.load();
        }
        PushRequest(QuitMessage, 0, exitCode);
        return Results::Success;
    }

    cResult ReleaseMainWindow(iApplication& application)
    {
        cResult result = Results::Success;
        if (Platform::sWindow* window = application.mainWindow.load())
        {
            result = DestroyMainWindow(window);
        }
        if (application.windowClass == 0)
        {
            return result;
        }
        const char* failure = nullptr;
        SDL_Surface* icon = nullptr;
        SDL_Window* retiredWindow = nullptr;
        {
            std::lock_guard lock(s_mutex);
            if (s_state.windowClass == 0 || s_state.windowClass != application.windowClass)
            {
                failure = "There is no such window class";
            }
            else if (s_state.window != nullptr)
            {
                failure = "A window of the class still exists";
            }
            else
            {
                icon = std::exchange(s_state.icon, nullptr);
                retiredWindow = std::exchange(s_state.retiredWindow, nullptr);
                s_state.windowClass = 0;
                s_state.className.clear();
            }
        }
        if (failure != nullptr)
        {
            Logging::WriteError("The system failed to unregister the main window class: %s", failure);
            return result.IsSuccess() ? Results::Failure : result;
        }
        if (retiredWindow != nullptr && !IsDisplayLost())
        {
            SDL_DestroyWindow(retiredWindow);
        }
        SDL_FreeSurface(icon);
        StopWindowInput();
        // SDL keeps a second connection to the display, beyond Xlib's handling of this one: closed after the
        // display went away, it would end the process inside Xlib. Both go with the process instead.
        if (!IsDisplayLost())
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        Logging::WriteMessage("Unregistered main window class");
        application.windowClass = 0;
        return result;
    }

    bool IsForegroundWindow(const Platform::sWindow* window)
    {
        return window != nullptr && s_keyboardFocus.load() == AsSdl(window);
    }
}

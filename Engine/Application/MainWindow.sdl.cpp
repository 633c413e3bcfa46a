#include "MainWindow.h"
#include "FullScreen.sdl.h"
#include "LostDisplay.x11.h"
#include "TerminateSignals.posix.h"
#include "WindowIcon.sdl.h"
#include "WindowInput.sdl.h"

#include <Graphics/Context.sdl.h>
#include <Logging/Logging.h>
#include <Platform/LoadedLibraries.posix.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <utility>

namespace tevrak::Application
{
    namespace
    {
        // Requests that other threads push to the main thread, and the quit message the window's end posts.
        enum eRequest : int32_t
        {
            CloseRequest = 1,
            SetTitleRequest = 2,
            QuitMessage = 3,
        };

        constexpr size_t kMaxTitleSize = 512;
        // SDL numbers windows from 1: a close for this id takes whichever main window there is.
        constexpr uint32_t kAnyWindow = 0;

        // The process's one window class and one main window. The loop thread reads it to queue its requests.
        struct sMainWindowState
        {
            // The class, registered while windowClass isn't 0; each registration gets a new number, so a stale
            // one names no class.
            uint16_t windowClass = 0;
            uint16_t lastWindowClass = 0;
            std::string className;
            SDL_Surface* icon = nullptr;
            // A destroyed window whose native window is kept until the class goes (see DestroyMainWindow).
            SDL_Window* retiredWindow = nullptr;

            SDL_Window* window = nullptr;
            uint32_t windowId = 0;
            iApplication* application = nullptr;
            uint64_t titleRequested = 0;
            uint64_t titleApplied = 0;
            char pendingTitle[kMaxTitleSize] = {};
        };

        // Guards s_state; s_changed tells the loop thread's waits that the window or its title changed.
        std::mutex s_mutex;
        std::condition_variable s_changed;
        sMainWindowState s_state;
        std::atomic<uint32_t> s_requestEventType{0};
        std::atomic<SDL_Window*> s_keyboardFocus{nullptr};
        // Main thread only.
        bool s_isDisplayLossHandled = false;

        SDL_Window* AsSdl(const Platform::sWindow* window)
        {
            return reinterpret_cast<SDL_Window*>(const_cast<Platform::sWindow*>(window));
        }

        Platform::sWindow* AsPlatform(SDL_Window* window)
        {
            return reinterpret_cast<Platform::sWindow*>(window);
        }

        // Callers hold s_mutex.
        bool IsMainWindow(SDL_Window* window)
        {
            return window != nullptr && s_state.window == window;
        }

        bool PushRequest(eRequest request, uint32_t windowId, int32_t value = 0)
        {
            SDL_Event event{};
            event.type = s_requestEventType.load();
            event.user.windowID = windowId;
            event.user.code = request;
            event.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(value));
            return SDL_PushEvent(&event) == 1;
        }

        // A request queued for a window that has gone since finds none.
        void CloseWindowById(uint32_t windowId)
        {
            SDL_Window* window = nullptr;
            {
                std::lock_guard lock(s_mutex);
                if (s_state.window != nullptr && (windowId == kAnyWindow || s_state.windowId == windowId))
                {
                    window = s_state.window;
                }
            }
            if (window != nullptr)
            {
                Platform::sWindow* handle = AsPlatform(window);
                DestroyMainWindow(handle);
            }
        }

        // The main window when it has this id; a window that has gone since takes nothing.
        SDL_Window* MainWindowOf(const uint32_t windowId)
        {
            std::lock_guard lock(s_mutex);
            return s_state.window != nullptr && s_state.windowId == windowId ? s_state.window : nullptr;
        }

        void ApplyTitle(uint32_t windowId)
        {
            char title[kMaxTitleSize];
            SDL_Window* window = nullptr;
            uint64_t request = 0;
            {
                std::lock_guard lock(s_mutex);
                if (s_state.window == nullptr || s_state.windowId != windowId)
                {
                    return;
                }
                window = s_state.window;
                request = s_state.titleRequested;
                std::memcpy(title, s_state.pendingTitle, sizeof(title));
            }
            SDL_SetWindowTitle(window, title);
            {
                std::lock_guard lock(s_mutex);
                if (s_state.window == window)
                {
                    s_state.titleApplied = std::max(s_state.titleApplied, request);
                }
            }
            s_changed.notify_all();
        }
    }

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
        StartWindowInput();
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
        SDL_HideWindow(sdlWindow);
        if (earlierRetired != nullptr)
        {
            SDL_DestroyWindow(earlierRetired);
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
        if (retiredWindow != nullptr)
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

    cResult CloseMainWindow(Platform::sWindow* window)
    {
        SDL_Window* const sdlWindow = AsSdl(window);
        std::unique_lock lock(s_mutex);
        if (!IsMainWindow(sdlWindow))
        {
            return Results::Failure;
        }
        if (!PushRequest(CloseRequest, s_state.windowId))
        {
            Logging::WriteError("SDL failed to send the main window a close request: %s", SDL_GetError());
            return Results::Failure;
        }
        const bool isClosed = s_changed.wait_for(lock, std::chrono::milliseconds(kCloseTimeLimitInMilliseconds),
            [&] { return !IsMainWindow(sdlWindow); });
        return isClosed ? Results::Success : Results::TimeOut;
    }

    cResult SetMainWindowTitle(Platform::sWindow* window, const char* title, uint32_t timeLimitInMilliseconds)
    {
        SDL_Window* const sdlWindow = AsSdl(window);
        std::unique_lock lock(s_mutex);
        if (!IsMainWindow(sdlWindow))
        {
            return Results::Failure;
        }
        std::snprintf(s_state.pendingTitle, sizeof(s_state.pendingTitle), "%s", title);
        const uint64_t request = ++s_state.titleRequested;
        if (!PushRequest(SetTitleRequest, s_state.windowId))
        {
            return Results::Failure;
        }
        bool isGone = false;
        const bool isDone = s_changed.wait_for(lock, std::chrono::milliseconds(timeLimitInMilliseconds), [&] {
            isGone = !IsMainWindow(sdlWindow);
            return isGone || s_state.titleApplied >= request;
        });
        if (isGone)
        {
            return Results::Failure;
        }
        return isDone ? Results::Success : Results::TimeOut;
    }

    bool TakeAndDispatchWindowMessage(sWindowMessage& message)
    {
        message.isQuit = false;
        if (TakeTerminateRequest())
        {
            // An interrupt or terminate signal ends the program as the close button does.
            CloseWindowById(kAnyWindow);
            return true;
        }
        if (IsDisplayLost() && !s_isDisplayLossHandled)
        {
            // Not a fault of the program's, but not an end the player chose either.
            s_isDisplayLossHandled = true;
            {
                std::lock_guard lock(s_mutex);
                if (s_state.application != nullptr)
                {
                    s_state.application->exitCode.store(1);
                }
            }
            CloseWindowById(kAnyWindow);
            return true;
        }
        SDL_Event event;
        if (SDL_PollEvent(&event) == 0)
        {
            // Every waiting event has been handled: publish the state they left for the loop thread.
            s_keyboardFocus.store(SDL_GetKeyboardFocus());
            PublishWindowInput();
            SettleFullScreenRequest();
            HidePointerAtRest();
            return false;
        }
        if (event.type == s_requestEventType.load() && s_requestEventType.load() != 0)
        {
            switch (event.user.code)
            {
            case CloseRequest:
                CloseWindowById(event.user.windowID);
                break;
            case SetTitleRequest:
                ApplyTitle(event.user.windowID);
                break;
            case QuitMessage:
                message.isQuit = true;
                message.exitCode = static_cast<int32_t>(reinterpret_cast<intptr_t>(event.user.data1));
                break;
            default:
                break;
            }
        }
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
        {
            CloseWindowById(event.window.windowID);
        }
        else if (event.type == SDL_QUIT)
        {
            // An interrupt or terminate signal ends the program as the close button does.
            CloseWindowById(kAnyWindow);
        }
        else if (event.type != SDL_KEYDOWN || !TakeFullScreenToggle(event, MainWindowOf(event.key.windowID)))
        {
            WatchPointer(event);
            HandleWindowInputEvent(event);
        }
        return true;
    }
}

/*
 * Carries requests about the main window to the main thread, which takes them from SDL's event
 * queue and does the work. CloseMainWindow and SetMainWindowTitle push an event while holding
 * s_mutex, then sleep on s_changed until the shared s_state shows the outcome or time runs out.
 * TakeAndDispatchWindowMessage is the receiving end: it takes one thing a call, a terminate signal
 * or a lost display ahead of queued events, and turns it into a window change, a quit result or
 * input. Once the queue is empty it publishes the input state.
 */
#include "MainWindow.h"
#include "MainWindowState.sdl.h"
#include "FullScreen.sdl.h"
#include "LostDisplay.x11.h"
#include "TerminateSignals.posix.h"
#include "WindowInput.sdl.h"

#include <Logging/Logging.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace tevrak::Application
{
    namespace
    {
        // Main thread only.
        bool s_isDisplayLossHandled = false;

        // A request queued for a window that has gone since finds none.
        void CloseWindowById(uint32_t windowId)
        {
            SDL_Window* window = nullptr;
            {
                std::lock_guard lock(s_mutex);
                // A real id must match, so a stale request can't close a newer window; kAnyWindow
                // serves the ends that name none, such as a signal.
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

        // Sets the newest pending title, not one per request. If two calls raise titleRequested to
        // 1 and then 2 before the first event is handled, that event sets the second title and
        // titleApplied becomes 2, which ends both waits.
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
                // The lock was free during the SDL call, so the window is compared again before
                // its count changes.
                if (s_state.window == window)
                {
                    s_state.titleApplied = std::max(s_state.titleApplied, request);
                }
            }
            s_changed.notify_all();
        }
    }

    // Must not run on the thread that pumps messages: the wait would hold up the very event it
    // waits for. A time-out doesn't withdraw the request, so the window may still close later.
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
        // A title too long for the buffer is cut short but still ends in a null.
        std::snprintf(s_state.pendingTitle, sizeof(s_state.pendingTitle), "%s", title);
        const uint64_t request = ++s_state.titleRequested;
        if (!PushRequest(SetTitleRequest, s_state.windowId))
        {
            return Results::Failure;
        }
        bool isGone = false;
        // A newer title ends the wait too: request 3 is done when titleApplied reads 4.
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
        // Without the flag, a display that stays lost would end each call here and the queue would
        // never be read.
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
                // The exit code travels as a number inside the pointer, which is never
                // dereferenced; going through intptr_t keeps a negative code such as -1.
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
            // A key press taken as the full-screen toggle never gets here, so it isn't counted as
            // game input. Other events skip that test, as event.key holds nothing for them.
            WatchPointer(event);
            HandleWindowInputEvent(event);
        }
        return true;
    }
}

/*
 * Keeps the program's window on SDL: the main thread creates, destroys and pumps, while other
 * threads reach it through user events in SDL's queue. Records under one mutex tie each window to
 * its class, application and pending title, and waiting threads sleep until a record is gone or
 * its title number is reached. A close request, the close button and a terminate signal all end in
 * the same destruction, which queues a quit message with the exit code. The order is class,
 * window, messages until the quit, then release, which frees the native windows kept until then.
 */
#include "MainWindow.h"
#include "TerminateSignals.posix.h"

#include <Input/Gamepad.posix.h>
#include <Input/KeySnapshot.posix.h>
#include <Logging/Logging.h>
#include <Platform/FileContents.h>
#include <Platform/LoadedLibraries.posix.h>

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace tevrak::Application
{
    namespace
    {
        // Requests that other threads push to the main thread, and the quit message the window's end posts.
        enum eRequest : int32_t
        {
            // These values travel in the user event's code, and the message loop chooses its
            // action by them.
            CloseRequest = 1,
            SetTitleRequest = 2,
            // Sent with window ID 0, since its window's record is already gone, and with the exit
            // code in data1.
            QuitMessage = 3,
        };

        // Counts the terminating zero, so a title keeps at most 511 bytes.
        constexpr size_t kMaxTitleSize = 512;

        // Stands in for a system window class. The raw pointers have no destructor behind them:
        // ReleaseMainWindow frees the icon and the retired windows when it removes the record.
        struct sClassRecord
        {
            // The counter is raised before use, so the first class gets 1 and 0 can mean that
            // there is none.
            uint16_t atom = 0;
            std::string name;
            SDL_Surface* icon = nullptr;
            // Windows of the class that have been destroyed but whose native window is kept (see below).
            std::vector<SDL_Window*> retiredWindows;
        };

        // One live window. The record is on the heap and belongs to s_windows until
        // DestroyMainWindow takes it out under the mutex and deletes it.
        struct sWindowRecord
        {
            SDL_Window* window = nullptr;
            uint32_t id = 0;
            uint16_t windowClass = 0;
            iApplication* application = nullptr;
            // Each title request takes the next number, and applying a title records the newest
            // number it covered. If requests 4 and 5 are queued before the main thread acts, the
            // first event applies the text of 5 and sets titleApplied to 5, which releases both
            // waiters; the second event sets the same text again.
            uint64_t titleRequested = 0;
            uint64_t titleApplied = 0;
            char pendingTitle[kMaxTitleSize] = {};
        };

        // Guards the records, which the loop thread reads to find the window and to queue its requests.
        std::mutex s_mutex;
        // Shared by those who wait for a close and those who wait for a title, so it is signalled
        // with notify_all and each waiter tests its own condition.
        std::condition_variable s_changed;
        std::vector<sClassRecord> s_classes;
        std::vector<sWindowRecord*> s_windows;
        uint16_t s_lastAtom = 0;
        // 0 until the first class is registered. SDL hands out user event types from a higher
        // range, so 0 can't be a registered one.
        std::atomic<uint32_t> s_requestEventType{0};
        // A copy of SDL's answer, published by the message loop so that other threads can ask
        // about the focus without calling SDL.
        std::atomic<SDL_Window*> s_keyboardFocus{nullptr};
        // Set by the terminate handler, which may run at any moment on any thread: lock-free, nothing more.
        std::atomic<bool> s_isTerminateRequested{false};
        static_assert(std::atomic<bool>::is_always_lock_free);

        // The platform handle is the SDL pointer under another type, so both conversions only
        // change the type and null stays null.
        SDL_Window* AsSdl(const Platform::sWindow* window)
        {
            return reinterpret_cast<SDL_Window*>(const_cast<Platform::sWindow*>(window));
        }

        Platform::sWindow* AsPlatform(SDL_Window* window)
        {
            return reinterpret_cast<Platform::sWindow*>(window);
        }

        // Callers hold s_mutex.
        sWindowRecord* FindRecord(SDL_Window* window)
        {
            for (sWindowRecord* record : s_windows)
            {
                if (record->window == window)
                {
                    return record;
                }
            }
            return nullptr;
        }

        // Callers hold s_mutex here too. Events carry the ID and not the pointer, so a request
        // that arrives after its window's end finds no record and is dropped.
        sWindowRecord* FindRecordById(uint32_t id)
        {
            for (sWindowRecord* record : s_windows)
            {
                if (record->id == id)
                {
                    return record;
                }
            }
            return nullptr;
        }

        // Callers hold s_mutex and keep it while they use the result: it points into the vector,
        // and adding or removing a class can move the elements.
        sClassRecord* FindClass(uint16_t atom)
        {
            for (sClassRecord& windowClass : s_classes)
            {
                if (windowClass.atom == atom)
                {
                    return &windowClass;
                }
            }
            return nullptr;
        }

        // SDL's queue may be pushed to from any thread, which is what makes this the way over to
        // the main thread.
        bool PushRequest(eRequest request, uint32_t windowId, int32_t value = 0)
        {
            SDL_Event event{};
            event.type = s_requestEventType.load();
            event.user.windowID = windowId;
            event.user.code = request;
            // The number itself is stored in the pointer, widened with its sign first, so an exit
            // code of -1 comes back as -1 when the message loop reverses the casts.
            event.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(value));
            // SDL answers 1 when the event was queued, 0 when a filter dropped it and a negative
            // number on an error; just the first means that the request will be seen.
            return SDL_PushEvent(&event) == 1;
        }

        SDL_Surface* LoadIcon(const uint16_t* resource)
        {
            if (resource == nullptr)
            {
                return nullptr;
            }
            // The program's icon resources are bitmaps shipped with its data, named by their id. The engine's own
            // reader takes the file, so a pipe or a folder in its place is refused instead of waited on.
            char path[64];
            // Resource 101 becomes data/Icons/101.bmp, relative to the working directory.
            std::snprintf(path, sizeof(path), "data/Icons/%u.bmp", static_cast<unsigned>(*resource));
            Platform::sFileContents contents;
            // SDL takes the size as an int, so a larger file is refused before the cast could
            // change its size. Each failure gives null, and the window then keeps the system's
            // icon.
            if (Platform::ReadFileContents(path, contents).IsFailure() || contents.size > INT32_MAX)
            {
                contents.Release();
                return nullptr;
            }
            // The last argument lets SDL close its stream itself. The surface holds its own
            // pixels, so the file's bytes can be released right after.
            SDL_Surface* const icon =
                SDL_LoadBMP_RW(SDL_RWFromConstMem(contents.data, static_cast<int>(contents.size)), 1);
            contents.Release();
            return icon;
        }

        // A signal may interrupt code that holds s_mutex, so the handler just leaves a flag. The
        // message loop picks it up and closes the window on the main thread, outside the handler.
        void OnTerminateSignal(int)
        {
            s_isTerminateRequested.store(true);
        }

        void CloseWindowById(uint32_t windowId)
        {
            SDL_Window* window = nullptr;
            {
                // The lock ends with this block because DestroyMainWindow takes the same mutex,
                // which isn't recursive: calling it from inside would deadlock.
                std::lock_guard lock(s_mutex);
                if (const sWindowRecord* record = FindRecordById(windowId))
                {
                    window = record->window;
                }
            }
            if (window != nullptr)
            {
                Platform::sWindow* handle = AsPlatform(window);
                DestroyMainWindow(handle);
            }
        }

        void ApplyTitle(uint32_t windowId)
        {
            char title[kMaxTitleSize];
            SDL_Window* window = nullptr;
            uint64_t request = 0;
            {
                // The text and its number are copied under one lock, so they belong together even
                // if another thread asks for a new title while SDL sets this one.
                std::lock_guard lock(s_mutex);
                const sWindowRecord* record = FindRecordById(windowId);
                if (record == nullptr)
                {
                    return;
                }
                window = record->window;
                request = record->titleRequested;
                std::memcpy(title, record->pendingTitle, sizeof(title));
            }
            SDL_SetWindowTitle(window, title);
            {
                std::lock_guard lock(s_mutex);
                // Looked up again because the first pointer was good only under the first lock.
                // The maximum keeps the applied number from ever going down.
                if (sWindowRecord* record = FindRecordById(windowId))
                {
                    record->titleApplied = std::max(record->titleApplied, request);
                }
            }
            s_changed.notify_all();
        }

        void CloseFirstWindow()
        {
            uint32_t windowId = 0;
            {
                std::lock_guard lock(s_mutex);
                if (!s_windows.empty())
                {
                    // The front is the oldest window still open. SDL's window IDs start at 1, so 0
                    // can stand for no window.
                    windowId = s_windows.front()->id;
                }
            }
            if (windowId != 0)
            {
                CloseWindowById(windowId);
            }
        }
    }

    cResult RegisterWindowClass(sInstance* /*instance*/, const char* className, const uint16_t* largeIconResource,
        const uint16_t* smallIconResource, uint16_t& windowClass)
    {
        // Set first, so that every failure below leaves the caller with the value for no class.
        windowClass = 0;
        {
            std::lock_guard lock(s_mutex);
            for (const sClassRecord& existing : s_classes)
            {
                if (existing.name == className)
                {
                    Logging::WriteError("The system failed to register the main window class: "
                                        "A window class of that name is already registered");
                    return Results::Failure;
                }
            }
        }
        // SDL counts these starts, so each one needs its own quit: the failure paths below make
        // it, and for a registered class ReleaseMainWindow does.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            Logging::WriteError("SDL failed to register the main window class: %s", SDL_GetError());
            return Results::Failure;
        }
        if (s_requestEventType.load() == 0)
        {
            // The type is registered once and kept for later classes, because SDL never takes a
            // number back; it answers -1 when none are left.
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
        SDL_Surface* icon = LoadIcon(largeIconResource != nullptr ? largeIconResource : smallIconResource);
        try
        {
            // The name's copy and the push may both run out of memory, so windowClass is set after
            // them. The icon was loaded before the lock, which keeps file reading out of it.
            std::lock_guard lock(s_mutex);
            sClassRecord record;
            record.atom = ++s_lastAtom;
            record.name = className;
            record.icon = icon;
            s_classes.push_back(std::move(record));
            windowClass = s_lastAtom;
        }
        catch (const std::bad_alloc&)
        {
            Logging::WriteError("The system failed to register the main window class: Out of memory");
            // No stored record owns the icon yet, so it is freed here. The number already taken
            // from the counter is simply skipped.
            SDL_FreeSurface(icon);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return Results::OutOfMemory;
        }
        // Gamepads come and go with the window's SDL; without them the keyboard still plays.
        Input::StartGamepads();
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
            const sClassRecord* record = FindClass(windowClass);
            if (record == nullptr)
            {
                Logging::WriteError("SDL failed to create the main window: There is no window class %u",
                    static_cast<unsigned>(windowClass));
                return Results::Failure;
            }
            // The class stays the owner of the icon; the pointer is borrowed and remains good
            // while the class is registered.
            icon = record->icon;
        }

        // The renderer makes its OpenGL 3.3 core context on this window.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        // SDL reads these attributes when it creates the window, so they have to come before
        // SDL_CreateWindow; set afterwards, they would not change this window.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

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

        // Running out of memory gives null here instead of an exception, so it joins the failed
        // push in the one clean-up below.
        sWindowRecord* record = new (std::nothrow) sWindowRecord;
        bool isStored = false;
        if (record != nullptr)
        {
            record->window = created;
            record->id = SDL_GetWindowID(created);
            record->windowClass = windowClass;
            record->application = &application;
            try
            {
                std::lock_guard lock(s_mutex);
                s_windows.push_back(record);
                isStored = true;
            }
            catch (const std::bad_alloc&)
            {
            }
        }
        if (!isStored)
        {
            // The record never entered the list, so nothing else would free it. Deleting null does
            // nothing.
            delete record;
            Logging::WriteError("The system failed to set the main window's user data: Out of memory");
            SDL_DestroyWindow(created);
            Logging::WriteError("SDL failed to create the main window: %s", "Its user data couldn't be set");
            return Results::Failure;
        }
        // The record is listed before the handle is published, so a thread that reads mainWindow
        // can already find it. From here on a failure has to go through DestroyMainWindow, or the
        // list would keep a record of a dead window.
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
        // The size has to match exactly: if 1920 x 1080 was asked for and the window came out at
        // 1920 x 1040, creation fails.
        if (clientWidth != width || clientHeight != height)
        {
            Logging::WriteError("SDL failed to set the main window's client area to %u x %u (it is %d x %d): %s",
                static_cast<unsigned>(width), static_cast<unsigned>(height), clientWidth, clientHeight,
                SDL_GetError());
            // This also clears mainWindow, sets the caller's handle to null and queues a quit
            // message.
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

    // Main thread only. Taking the record out of the list comes first: from then on new requests
    // find no window, and this call alone owns the record.
    cResult DestroyMainWindow(Platform::sWindow*& window)
    {
        SDL_Window* const sdlWindow = AsSdl(window);
        sWindowRecord* record = nullptr;
        {
            std::lock_guard lock(s_mutex);
            record = FindRecord(sdlWindow);
            if (record != nullptr)
            {
                s_windows.erase(std::find(s_windows.begin(), s_windows.end(), record));
            }
        }
        // A null handle and a window destroyed earlier both end here, since neither has a record.
        if (record == nullptr)
        {
            Logging::WriteError("SDL failed to destroy the main window: %s", "It isn't a window of this program");
            return Results::Failure;
        }
        // Whoever waits for this window's close or title stops waiting now.
        s_changed.notify_all();

        // The renderer's OpenGL context lives on this native window and stops being current when the native
        // window goes, yet the renderer cleans up only after the message loop has ended. So the window is
        // hidden and forgotten now, and its native window is freed with its class, after the renderer's clean-up.
        SDL_HideWindow(sdlWindow);
        bool isKept = false;
        try
        {
            std::lock_guard lock(s_mutex);
            if (sClassRecord* windowClass = FindClass(record->windowClass))
            {
                // From here the class owns the native window, and ReleaseMainWindow destroys it.
                windowClass->retiredWindows.push_back(sdlWindow);
                isKept = true;
            }
        }
        catch (const std::bad_alloc&)
        {
        }
        // With no class to hold the window, or no memory to note it, nothing would free it later,
        // so it goes at once.
        if (!isKept)
        {
            SDL_DestroyWindow(sdlWindow);
        }
        SDL_Window* focused = sdlWindow;
        // Cleared only if this window has the focus, so another window's focus survives. A failed
        // exchange overwrites its first argument, hence the separate variable.
        s_keyboardFocus.compare_exchange_strong(focused, nullptr);
        Logging::WriteMessage("Destroyed main window");
        window = nullptr;

        int32_t exitCode = 0;
        if (iApplication* application = record->application)
        {
            Platform::sWindow* expected = AsPlatform(sdlWindow);
            // Likewise, mainWindow is cleared only while it still names this window, so a newer
            // window's handle isn't lost.
            application->mainWindow.compare_exchange_strong(expected, nullptr);
            // The code is read at this moment: whoever wants another exit code must store it
            // before the window closes.
            exitCode = application->exitCode.load();
        }
        delete record;
        // Queued instead of returned, so the message loop learns of the end in the same way
        // whichever path destroyed the window.
        PushRequest(QuitMessage, 0, exitCode);
        return Results::Success;
    }

    // The renderer's clean-up must be over by now, because the native window that its context
    // lives on is destroyed here. The window is removed before the class, as a class still in use
    // is refused.
    cResult ReleaseMainWindow(iApplication& application)
    {
        cResult result = Results::Success;
        if (Platform::sWindow* window = application.mainWindow.load())
        {
            result = DestroyMainWindow(window);
        }
        if (application.windowClass != 0)
        {
            const char* failure = nullptr;
            SDL_Surface* icon = nullptr;
            std::vector<SDL_Window*> retiredWindows;
            {
                std::lock_guard lock(s_mutex);
                const auto found = std::find_if(s_classes.begin(), s_classes.end(),
                    [&](const sClassRecord& record) { return record.atom == application.windowClass; });
                const bool isInUse = std::any_of(s_windows.begin(), s_windows.end(),
                    [&](const sWindowRecord* record) { return record->windowClass == application.windowClass; });
                if (found == s_classes.end())
                {
                    failure = "There is no such window class";
                }
                else if (isInUse)
                {
                    failure = "A window of the class still exists";
                }
                else
                {
                    icon = found->icon;
                    // Swapping takes the list out under the lock, so the slower SDL calls can run
                    // after it is released.
                    retiredWindows.swap(found->retiredWindows);
                    s_classes.erase(found);
                }
            }
            if (failure == nullptr)
            {
                for (SDL_Window* retired : retiredWindows)
                {
                    // The retired windows go before SDL's video part is shut down below, while SDL
                    // can still destroy them.
                    SDL_DestroyWindow(retired);
                }
                SDL_FreeSurface(icon);
                Input::StopGamepads();
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                Logging::WriteMessage("Unregistered main window class");
                // With 0 here and mainWindow empty, a second call does nothing and succeeds.
                application.windowClass = 0;
            }
            else
            {
                Logging::WriteError("The system failed to unregister the main window class: %s", failure);
                // A failure from destroying the window is kept, so the caller gets the first one.
                if (result.IsSuccess())
                {
                    result = Results::Failure;
                }
            }
        }
        return result;
    }

    bool IsForegroundWindow(const Platform::sWindow* window)
    {
        // The null test matters because the focus is null too when no window of the program has
        // it; without it, a null window would count as focused. The handle is only compared, so
        // one of a destroyed window does no harm.
        return window != nullptr && s_keyboardFocus.load() == AsSdl(window);
    }

    // Not for the main thread, which would be waiting for itself: the request would lie in the
    // queue until the time limit ran out.
    cResult CloseMainWindow(Platform::sWindow* window)
    {
        SDL_Window* const sdlWindow = AsSdl(window);
        // Held from the lookup into the wait, so the record can't be deleted before its ID is
        // read. The wait releases it, which lets the main thread remove the record.
        std::unique_lock lock(s_mutex);
        const sWindowRecord* record = FindRecord(sdlWindow);
        if (record == nullptr)
        {
            return Results::Failure;
        }
        if (!PushRequest(CloseRequest, record->id))
        {
            Logging::WriteError("SDL failed to send the main window a close request: %s", SDL_GetError());
            return Results::Failure;
        }
        // The condition searches for the window again, because the record found above may be
        // deleted by then. A time-out doesn't withdraw the request, so the window may still close
        // later.
        const bool isClosed = s_changed.wait_for(lock, std::chrono::milliseconds(kCloseTimeLimitInMilliseconds),
            [&] { return FindRecord(sdlWindow) == nullptr; });
        return isClosed ? Results::Success : Results::TimeOut;
    }

    cResult SetMainWindowTitle(Platform::sWindow* window, const char* title, uint32_t timeLimitInMilliseconds)
    {
        SDL_Window* const sdlWindow = AsSdl(window);
        std::unique_lock lock(s_mutex);
        sWindowRecord* record = FindRecord(sdlWindow);
        if (record == nullptr)
        {
            return Results::Failure;
        }
        // Longer titles are cut to fit and always terminated. A newer request overwrites one that
        // hasn't been applied yet.
        std::snprintf(record->pendingTitle, sizeof(record->pendingTitle), "%s", title);
        const uint64_t request = ++record->titleRequested;
        if (!PushRequest(SetTitleRequest, record->id))
        {
            return Results::Failure;
        }
        bool isGone = false;
        // The window's end also stops the wait, and isGone tells the two apart: a window closed
        // meanwhile gives Failure, not Success. The comparison is "at least" because one event can
        // apply several requests' worth of titles.
        const bool isDone = s_changed.wait_for(lock, std::chrono::milliseconds(timeLimitInMilliseconds), [&] {
            const sWindowRecord* current = FindRecord(sdlWindow);
            isGone = current == nullptr;
            return isGone || current->titleApplied >= request;
        });
        if (isGone)
        {
            return Results::Failure;
        }
        return isDone ? Results::Success : Results::TimeOut;
    }

    void CatchTerminateSignals()
    {
        // Both signals stay caught after the first one, so repeating them just sets the flag
        // again. SA_RESTART resumes many system calls that the handler interrupted, which would
        // otherwise fail with EINTR.
        struct sigaction action{};
        action.sa_handler = &OnTerminateSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }

    bool TakeAndDispatchWindowMessage(sWindowMessage& message)
    {
        // Only isQuit is reset here, so exitCode has a meaning only when isQuit is true.
        message.isQuit = false;
        // Reading also clears the flag, so two signals before this call close one window, not two.
        if (s_isTerminateRequested.exchange(false))
        {
            // An interrupt or terminate signal ends the program as the close button does.
            CloseFirstWindow();
            return true;
        }
        SDL_Event event;
        if (SDL_PollEvent(&event) == 0)
        {
            // Every waiting event has been handled: publish the state they left for the loop thread.
            s_keyboardFocus.store(SDL_GetKeyboardFocus());
            // This happens only when the queue is empty, so the caller has to keep taking messages
            // until it gets false, or the snapshots grow old.
            Input::RefreshKeySnapshot();
            Input::RefreshGamepadSnapshot();
            return false;
        }
        // Before any class is registered the type is 0, which must not match an event.
        if (event.type == s_requestEventType.load() && s_requestEventType.load() != 0)
        {
            switch (event.user.code)
            {
            case CloseRequest:
                // A second request for the same window finds no record and does nothing.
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
        else if (event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED)
        {
            Input::HandleGamepadEvent(event);
        }
        else if (event.type == SDL_QUIT)
        {
            // An interrupt or terminate signal ends the program as the close button does.
            CloseFirstWindow();
        }
        // Events that nothing here uses also count as handled, so the caller goes on to the next
        // one.
        return true;
    }
}

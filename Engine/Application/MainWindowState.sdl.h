#pragma once

#include "iApplication.h"

#include <Platform/sWindow.h>

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

// The main window's state on SDL, shared by its making and ending and by the requests other threads send it.
namespace tevrak::Application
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
    inline std::mutex s_mutex;
    inline std::condition_variable s_changed;
    inline sMainWindowState s_state;
    inline std::atomic<uint32_t> s_requestEventType{0};
    inline std::atomic<SDL_Window*> s_keyboardFocus{nullptr};

    inline SDL_Window* AsSdl(const Platform::sWindow* window)
    {
        return reinterpret_cast<SDL_Window*>(const_cast<Platform::sWindow*>(window));
    }

    inline Platform::sWindow* AsPlatform(SDL_Window* window)
    {
        return reinterpret_cast<Platform::sWindow*>(window);
    }

    // Callers hold s_mutex.
    inline bool IsMainWindow(SDL_Window* window)
    {
        return window != nullptr && s_state.window == window;
    }

    inline bool PushRequest(eRequest request, uint32_t windowId, int32_t value = 0)
    {
        SDL_Event event{};
        event.type = s_requestEventType.load();
        event.user.windowID = windowId;
        event.user.code = request;
        event.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(value));
        return SDL_PushEvent(&event) == 1;
    }
}

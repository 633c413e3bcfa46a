#include "KeyInjector.h"

#include <windows.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <thread>

namespace tevrak::bench
{
    namespace
    {
        using namespace std::chrono_literals;

        // Wine moves the foreground through the X server, which on a busy machine takes a while.
        constexpr auto kFocusLimit = 2s;
        constexpr auto kFocusPoll = 10ms;

        struct sSearch
        {
            const char* titleStart;
            HWND found;
        };

        // Titles the game gives are plain ASCII, so comparing them character by character is enough.
        bool HasTitleStart(const HWND window, const char* const titleStart)
        {
            wchar_t title[256] = {};
            const int length = GetWindowTextW(window, title, static_cast<int>(std::size(title)));
            const size_t startLength = std::strlen(titleStart);
            if (static_cast<size_t>(length) < startLength)
            {
                return false;
            }
            for (size_t i = 0; i < startLength; ++i)
            {
                if (title[i] != static_cast<wchar_t>(static_cast<unsigned char>(titleStart[i])))
                {
                    return false;
                }
            }
            return true;
        }

        BOOL CALLBACK LookAtWindow(const HWND window, const LPARAM searchAddress)
        {
            sSearch& search = *reinterpret_cast<sSearch*>(searchAddress);
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            if (processId == GetCurrentProcessId() && IsWindowVisible(window) &&
                HasTitleStart(window, search.titleStart))
            {
                search.found = window;
                return FALSE;
            }
            return TRUE;
        }

        // Letters and digits are the virtual keys of their capitals and digits; those are all the bench presses.
        WORD FindVirtualKey(const char* const keyName)
        {
            if (keyName[0] == '\0' || keyName[1] != '\0')
            {
                return 0;
            }
            const char key = keyName[0];
            if (key >= 'a' && key <= 'z')
            {
                return static_cast<WORD>(key - 'a' + 'A');
            }
            if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
            {
                return static_cast<WORD>(key);
            }
            return 0;
        }

        // The window belongs to the main thread: SetForegroundWindow from this one asks it to take the
        // foreground, which it does as it handles its messages.
        bool BringToFront(const HWND window)
        {
            const auto deadline = std::chrono::steady_clock::now() + kFocusLimit;
            SetForegroundWindow(window);
            while (GetForegroundWindow() != window)
            {
                if (std::chrono::steady_clock::now() >= deadline)
                {
                    return false;
                }
                std::this_thread::sleep_for(kFocusPoll);
                SetForegroundWindow(window);
            }
            return true;
        }
    }

    cKeyInjector::~cKeyInjector() = default;

    cResult cKeyInjector::Open()
    {
        return Results::Success;
    }

    cResult cKeyInjector::FocusWindow(const char* const titleStart)
    {
        sSearch search{titleStart, nullptr};
        EnumWindows(&LookAtWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr || !BringToFront(search.found))
        {
            return Results::Failure;
        }
        m_window = reinterpret_cast<uintptr_t>(search.found);
        return Results::Success;
    }

    cResult cKeyInjector::SendKey(const char* const keyName, const bool isDown)
    {
        const WORD virtualKey = FindVirtualKey(keyName);
        const HWND window = reinterpret_cast<HWND>(m_window);
        // A key sent while another window has the foreground would go there, not to the game.
        if (virtualKey == 0 || window == nullptr || !BringToFront(window))
        {
            return Results::Failure;
        }
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = isDown ? 0 : KEYEVENTF_KEYUP;
        if (SendInput(1, &input, sizeof(input)) != 1)
        {
            return Results::Failure;
        }
        return Results::Success;
    }
}

#pragma once

#include <Results/Results.h>

#include <cstdint>

namespace tevrak::bench
{
    // Presses keys as a keyboard would, through the system's own input path, into the window whose title
    // starts with a given text: the X test extension on its own connection to the display, or Windows'
    // SendInput. Any one thread may use it.
    class cKeyInjector
    {
    public:
        cKeyInjector() = default;
        cKeyInjector(const cKeyInjector&) = delete;
        cKeyInjector& operator=(const cKeyInjector&) = delete;
        ~cKeyInjector();

        // Connects to the display the game uses, where there is one to connect to. Stops at the first failure,
        // which it prints.
        cResult Open();
        // Gives the keyboard to the top-level window whose title starts with titleStart; Failure while there is
        // none yet.
        cResult FocusWindow(const char* titleStart);
        // A key by its name on the keyboard ("j", "r"), down or up; the system has it when this returns.
        cResult SendKey(const char* keyName, bool isDown);
        // The window given the keyboard (an X window or an HWND); 0 before it was found.
        uintptr_t GetWindow() const
        {
            return m_window;
        }

    private:
        // The connection to the X display; none under Windows.
        void* m_system = nullptr;
        uintptr_t m_window = 0;
    };
}

#pragma once

#include "ChildProcess.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tevrak::test
{
    using sPixel = std::array<int, 3>;  // red, green, blue, 0 to 255

    // A top-level window on the desktop, as the back end names it (an Xlib window id, a Win32 window handle).
    struct sDesktopWindow
    {
        std::uintptr_t id = 0;

        explicit operator bool() const { return id != 0; }
        bool operator==(const sDesktopWindow&) const = default;
    };

    inline std::ostream& operator<<(std::ostream& stream, const sDesktopWindow& window)
    {
        return stream << "window " << window.id;
    }

    inline constexpr auto kKeyPressTime = std::chrono::milliseconds(250);
    inline const std::string kMessageBoxCaption = "Message to User";

    // The desktop the tests run on, watched and worked from outside the programs on it, as a user would: the
    // X display with xdotool on Linux, Wine's desktop through Win32 on Windows. Keys have portable names:
    // "Escape", "Return", "Tab", "Space", "Left", "Right", "Up", "Down", "period", "comma", "F11", the letters "a" to "z",
    // and "Alt+Return" for the two held together.
    class cDesktop
    {
    public:
        cDesktop();
        ~cDesktop();
        cDesktop(const cDesktop&) = delete;
        cDesktop& operator=(const cDesktop&) = delete;

        bool IsOpen() const;

        // A top-level window of the program whose title passes the test; none when none came within the time
        // limit.
        sDesktopWindow WaitForWindow(const cChildProcess& program,
                                     const std::function<bool(const std::string&)>& isWanted,
                                     std::chrono::milliseconds timeLimit = kChildTimeLimit);
        sDesktopWindow WaitForWindow(const cChildProcess& program, const std::string& title,
                                     std::chrono::milliseconds timeLimit = kChildTimeLimit);
        // A message box by its caption. On Linux it may belong to any program (SDL's box need not name its
        // process), on Windows only to this one.
        sDesktopWindow WaitForMessageBox(const cChildProcess& program, const std::string& caption = kMessageBoxCaption);

        std::string GetTitle(sDesktopWindow window);
        bool IsShown(sDesktopWindow window);
        // The client area, without the frame.
        void GetSize(sDesktopWindow window, int& width, int& height);
        // Where the client area's top left is on the screen.
        void GetPlace(sDesktopWindow window, int& x, int& y);
        // The icon that the window offers the desktop; 0 x 0 without one.
        void GetIconSize(sDesktopWindow window, long& width, long& height);
        // What the client area shows now, row by row from the top; empty if it can't be read or is not that size.
        std::vector<sPixel> TakePicture(sDesktopWindow window, int width, int height);

        // Brings the window to the front and waits, within limits, until the desktop says it is there.
        void WaitForFocus(sDesktopWindow window);
        // Focuses the window and holds the key down for a while: the programs sample the keys once per frame.
        // False when the key could not be sent.
        bool PressKey(sDesktopWindow window, const std::string& key, std::chrono::milliseconds holdTime = kKeyPressTime);
        // What the desktop sends when the user presses a window's close button; false when it couldn't.
        bool PressCloseButton(sDesktopWindow window);
        // Presses the box's only button; false when it couldn't.
        bool DismissMessageBox(sDesktopWindow box);

    private:
        void* m_display = nullptr;  // the X display on Linux
    };
}

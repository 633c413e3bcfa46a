#pragma once

#include "ChildProcess.posix.h"

#include <sys/types.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace tevrak::test
{
    using sPixel = std::array<int, 3>;  // red, green, blue, 0 to 255

    // The X display the tests run on, watched from outside the programs on it. Windows are Xlib window ids.
    class cXDisplay
    {
    public:
        cXDisplay();
        ~cXDisplay();
        cXDisplay(const cXDisplay&) = delete;
        cXDisplay& operator=(const cXDisplay&) = delete;

        bool IsOpen() const { return m_display != nullptr; }

        // A top-level window of the process (of any process for 0) whose name passes the test; 0 when none
        // came within the time limit.
        unsigned long WaitForWindow(pid_t pid, const std::function<bool(const std::string&)>& isWanted,
                                    std::chrono::milliseconds timeLimit = kChildTimeLimit);
        unsigned long WaitForWindow(pid_t pid, const std::string& name);

        void GetSize(unsigned long window, int& width, int& height);
        // The icon that the window offers to window managers; 0 x 0 without one.
        void GetIconSize(unsigned long window, long& width, long& height);
        // What a window manager sends when the user presses a window's close button.
        void PressCloseButton(unsigned long window);
        // What the window shows now, row by row; empty if it can't be read.
        std::vector<sPixel> TakePicture(unsigned long window, int width, int height);

    private:
        unsigned long FindWindow(pid_t pid, const std::function<bool(const std::string&)>& isWanted);
        pid_t GetPid(unsigned long window);
        std::string GetName(unsigned long window);

        _XDisplay* m_display;
    };
}

#include "FullScreen.win.h"
#include "FullScreen.h"

#include <Logging/Logging.h>
#include <Platform/Text.h>

#include <string>

namespace tevrak::Application
{
    namespace
    {
        constexpr UINT kPointerRestInMilliseconds = 2000;
        constexpr UINT_PTR kPointerRestTimer = 1;

        // A key message's lParam: Alt was held (bit 29); the key was already down, so this is a repeat (bit 30).
        constexpr LPARAM kAltHeldBit = LPARAM{1} << 29;
        constexpr LPARAM kRepeatBit = LPARAM{1} << 30;

        // What a full-screen window leaves off: its frame and title bar. The system menu and minimising stay, for
        // the taskbar.
        constexpr LONG_PTR kFrameStyles = WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX;
        constexpr LONG_PTR kFrameExtendedStyles =
            WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE;

        // Main thread only.
        struct sFullScreen
        {
            HWND window = nullptr;
            // The window as it was before, given back when it leaves full screen.
            WINDOWPLACEMENT placement{};
            LONG_PTR style = 0;
            LONG_PTR extendedStyle = 0;
            // Where the pointer last was, on the screen.
            POINT pointer{};
            bool isPointerHidden = false;
        };
        sFullScreen s_fullScreen;

        // Style slots hold 0 before a first set, so 0 back is a failure only when an error was set.
        bool SetStyles(HWND window, const LONG_PTR style, const LONG_PTR extendedStyle)
        {
            SetLastError(0);
            const bool isStyleSet = SetWindowLongPtrW(window, GWL_STYLE, style) != 0 || GetLastError() == 0;
            SetLastError(0);
            const bool isExtendedStyleSet =
                SetWindowLongPtrW(window, GWL_EXSTYLE, extendedStyle) != 0 || GetLastError() == 0;
            return isStyleSet && isExtendedStyleSet;
        }

        // Windows recalculates the frame of a window whose style changed only when told so.
        bool ApplyFrame(HWND window)
        {
            return SetWindowPos(window, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE |
                           SWP_FRAMECHANGED) != FALSE;
        }

        // The window's style, size and place as they were before full screen.
        bool GiveBack(HWND window, const WINDOWPLACEMENT& placement, const LONG_PTR style, const LONG_PTR extendedStyle)
        {
            return SetStyles(window, style, extendedStyle) && SetWindowPlacement(window, &placement) &&
                   ApplyFrame(window);
        }

        sWindowSize ClientSize(HWND window)
        {
            RECT client{};
            GetClientRect(window, &client);
            return {client.right - client.left, client.bottom - client.top};
        }

        void ShowPointer(HWND window)
        {
            s_fullScreen.isPointerHidden = false;
            SetCursor(reinterpret_cast<HCURSOR>(GetClassLongPtrW(window, GCLP_HCURSOR)));
        }

        void HidePointer(HWND window)
        {
            KillTimer(window, kPointerRestTimer);
            s_fullScreen.isPointerHidden = true;
            // The pointer's shape is the window's to set only while it is over the window.
            POINT pointer{};
            if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == window)
            {
                SetCursor(nullptr);
            }
        }

        // Windows also reports a move when the window moves under a pointer at rest: only a new place counts.
        void WatchPointer(HWND window, const LPARAM lParam)
        {
            POINT pointer{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ClientToScreen(window, &pointer);
            if (pointer.x == s_fullScreen.pointer.x && pointer.y == s_fullScreen.pointer.y)
            {
                return;
            }
            s_fullScreen.pointer = pointer;
            if (s_fullScreen.isPointerHidden)
            {
                ShowPointer(window);
            }
            SetTimer(window, kPointerRestTimer, kPointerRestInMilliseconds, nullptr);
        }

        cResult EnterFullScreen(HWND window)
        {
            WINDOWPLACEMENT placement{};
            placement.length = sizeof(placement);
            MONITORINFO monitor{};
            monitor.cbSize = sizeof(monitor);
            if (!GetWindowPlacement(window, &placement) ||
                !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
            {
                Logging::WriteError(
                    "Windows failed to switch the main window to full screen: %s", Platform::GetSystemErrorText(GetLastError()).c_str());
                return Results::Failure;
            }
            const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
            const LONG_PTR extendedStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
            const RECT& area = monitor.rcMonitor;
            if (!SetStyles(window, (style & ~kFrameStyles) | WS_POPUP, extendedStyle & ~kFrameExtendedStyles) ||
                !SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                    SWP_NOOWNERZORDER | SWP_FRAMECHANGED))
            {
                const std::string error = Platform::GetSystemErrorText(GetLastError());
                SetStyles(window, style, extendedStyle);
                ApplyFrame(window);
                Logging::WriteError("Windows failed to switch the main window to full screen: %s", error.c_str());
                return Results::Failure;
            }

            // Windows gives a window the size asked for, but a desktop whose windows are another program's (Wine's
            // under a window manager) may not: the window is full screen only once its client area is the
            // monitor's.
            const sWindowSize display{area.right - area.left, area.bottom - area.top};
            if (ClientSize(window) != display)
            {
                GiveBack(window, placement, style, extendedStyle);
                ReportFullScreen(display, ClientSize(window));
                return Results::Success;
            }
            s_fullScreen.window = window;
            s_fullScreen.placement = placement;
            s_fullScreen.style = style;
            s_fullScreen.extendedStyle = extendedStyle;
            s_fullScreen.isPointerHidden = false;
            GetCursorPos(&s_fullScreen.pointer);
            SetTimer(window, kPointerRestTimer, kPointerRestInMilliseconds, nullptr);
            ReportFullScreen(display, display);
            return Results::Success;
        }

        cResult LeaveFullScreen(HWND window)
        {
            const LONG_PTR fullScreenStyle = GetWindowLongPtrW(window, GWL_STYLE);
            const LONG_PTR fullScreenExtendedStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
            RECT fullScreenArea{};
            GetWindowRect(window, &fullScreenArea);
            if (!GiveBack(window, s_fullScreen.placement, s_fullScreen.style, s_fullScreen.extendedStyle))
            {
                const std::string error = Platform::GetSystemErrorText(GetLastError());
                SetStyles(window, fullScreenStyle, fullScreenExtendedStyle);
                SetWindowPos(window, HWND_TOP, fullScreenArea.left, fullScreenArea.top,
                    fullScreenArea.right - fullScreenArea.left, fullScreenArea.bottom - fullScreenArea.top,
                    SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
                Logging::WriteError(
                    "Windows failed to switch the main window back from full screen: %s", error.c_str());
                return Results::Failure;
            }
            ForgetFullScreen(window);
            ReportWindowed();
            return Results::Success;
        }
    }

    cResult SetFullScreen(HWND window, const bool isFullScreen)
    {
        if (IsFullScreen(window) == isFullScreen)
        {
            return Results::Success;
        }
        return isFullScreen ? EnterFullScreen(window) : LeaveFullScreen(window);
    }

    bool IsFullScreen(HWND window)
    {
        return window != nullptr && s_fullScreen.window == window;
    }

    bool TakeFullScreenMessage(HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam,
        LRESULT& answer)
    {
        switch (message)
        {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if ((wParam == VK_F11 || (wParam == VK_RETURN && (lParam & kAltHeldBit) != 0)) &&
                (lParam & kRepeatBit) == 0)
            {
                SetFullScreen(window, !IsFullScreen(window));
            }
            // The default still sees the key: it keeps track of whether Alt was pressed on its own, which opens
            // the window menu when released.
            return false;
        case WM_SYSCHAR:
            // Alt+Return's character: the default would look for a menu item of that letter and beep.
            if (wParam != '\r')
            {
                return false;
            }
            answer = 0;
            return true;
        case WM_MOUSEMOVE:
            if (IsFullScreen(window))
            {
                WatchPointer(window, lParam);
            }
            return false;
        case WM_TIMER:
            if (wParam != kPointerRestTimer)
            {
                return false;
            }
            if (IsFullScreen(window))
            {
                HidePointer(window);
            }
            answer = 0;
            return true;
        case WM_SETCURSOR:
            if (!IsFullScreen(window) || !s_fullScreen.isPointerHidden || LOWORD(lParam) != HTCLIENT)
            {
                return false;
            }
            SetCursor(nullptr);
            answer = TRUE;
            return true;
        default:
            return false;
        }
    }

    void ForgetFullScreen(HWND window)
    {
        if (!IsFullScreen(window))
        {
            return;
        }
        KillTimer(window, kPointerRestTimer);
        if (s_fullScreen.isPointerHidden)
        {
            ShowPointer(window);
        }
        s_fullScreen = {};
        ReportFullScreenForgotten();
    }
}

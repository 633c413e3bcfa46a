/*
 * Gives the program its main window on Windows and turns that window's end into the end of the
 * message loop. The class is registered first; the window is then made with the application's
 * address as its creation parameter, which the window procedure keeps in the window's user data.
 * Whichever way the window is destroyed, WM_NCDESTROY clears mainWindow and posts the
 * application's exitCode as the quit message, which TakeAndDispatchWindowMessage passes to its
 * caller. Closing and retitling are sent as window messages with a time limit, so the window's own
 * thread does the work.
 */
#include "MainWindow.h"
#include "FullScreen.win.h"

#include <Application/StartupArguments.win.h>
#include <Input/Gamepad.win.h>
#include <Input/KeySnapshot.win.h>
#include <Logging/Logging.h>
#include <Platform/Text.h>

#include <windows.h>

#include <string>

namespace tevrak::Application
{
    namespace
    {
        // A title bar with the system menu, its close button and a minimise button; no maximise button and no
        // sizing border, so the client area keeps the size it was given.
        constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        // Its raised and sunken edges add to the frame, which FitClientArea measures instead of
        // assuming a size.
        constexpr DWORD kWindowExtendedStyle = WS_EX_OVERLAPPEDWINDOW;

        // The first poll loads XInput: it waits for the first frame to be on the screen.
        bool s_isGamepadRead = false;

        // The sWindow pointer is the window handle itself under another type, so it must not be
        // dereferenced. The const goes because HWND has no const form.
        HWND AsHwnd(const Platform::sWindow* window)
        {
            return reinterpret_cast<HWND>(const_cast<Platform::sWindow*>(window));
        }

        Platform::sWindow* AsPlatform(HWND window)
        {
            return reinterpret_cast<Platform::sWindow*>(window);
        }

        // wchar_t has 16 bits on Windows, so the UTF-16 text passes unchanged. The pointer lives
        // only as long as the string, so callers keep the string in a local variable.
        const wchar_t* AsWide(const std::u16string& text)
        {
            return reinterpret_cast<const wchar_t*>(text.c_str());
        }

        // Call it straight after the failed function: a later system call may overwrite the
        // thread's last error.
        std::string LastErrorText()
        {
            return Platform::GetSystemErrorText(GetLastError());
        }

        // Without a resource number the icon is the system's standard one, which is loaded with a
        // null instance because it isn't in this module. Icons from LoadIconW are shared, so
        // nobody destroys them.
        HICON LoadIconResource(HINSTANCE instance, const uint16_t* resource)
        {
            if (resource == nullptr)
            {
                return LoadIconW(nullptr, IDI_APPLICATION);
            }
            return LoadIconW(instance, MAKEINTRESOURCEW(*resource));
        }

        // Input sees each message first, then full-screen handling, and only what that leaves
        // reaches the switch. So a key message that full-screen handling takes is still counted.
        LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        {
            // Kept for the loop thread, which reads the keys' states only once a frame.
            Input::CountKeyMessage(message, wParam, lParam);
            Input::TrackPointerMessage(window, message, lParam);
            if (LRESULT answer = 0; TakeFullScreenMessage(window, message, wParam, lParam, answer))
            {
                return answer;
            }
            switch (message)
            {
            // This arrives while CreateWindowExW is still running, so mainWindow is set before
            // MakeMainWindow has its handle. The creation parameter is the application's address,
            // given as the last argument there.
            case WM_NCCREATE:
            {
                const CREATESTRUCTW* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
                if (auto* application = static_cast<iApplication*>(creation->lpCreateParams))
                {
                    application->mainWindow.store(AsPlatform(window));
                    // The slot was 0 before, so 0 back means failure only if an error was set.
                    SetLastError(0);
                    if (SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(application)) == 0 &&
                        GetLastError() != 0)
                    {
                        Logging::WriteError("Windows failed to set the main window's user data: %s",
                            LastErrorText().c_str());
                        // Returning FALSE makes CreateWindowExW return null, so the handle stored
                        // above is taken back first.
                        application->mainWindow.store(nullptr);
                        return FALSE;
                    }
                }
                // The default handling is still needed here: it sets the window's title text from
                // the creation data.
                return DefWindowProcW(window, message, wParam, lParam);
            }
            case WM_NCDESTROY:
            {
                // The last message of the window: its end becomes the application's quit message.
                ForgetFullScreen(window);
                // The user data is still 0 if no application was stored; the quit message then
                // carries exit code 0.
                if (auto* application = reinterpret_cast<iApplication*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
                {
                    // Cleared before the loop can see the quit message, so a later
                    // ReleaseMainWindow finds no window and goes straight to the class.
                    application->mainWindow.store(nullptr);
                    PostQuitMessage(application->exitCode.load());
                }
                else
                {
                    PostQuitMessage(0);
                }
                return 0;
            }
            default:
                // WM_CLOSE included: the default destroys the window, whoever asked for it.
                return DefWindowProcW(window, message, wParam, lParam);
            }
        }

        // Sizes the window from outside in: it measures the frame as outer size minus client size,
        // then adds the wanted client size. A window of 816 x 639 with a client area of 800 x 600
        // has a frame of 16 x 39, so a client area of 1280 x 720 needs an outer size of 1296 x
        // 759. The top left corner stays where it was.
        cResult FitClientArea(HWND window, uint16_t width, uint16_t height)
        {
            RECT windowRectangle{};
            if (!GetWindowRect(window, &windowRectangle))
            {
                Logging::WriteError(
                    "Windows failed to get the coordinates of the main window: %s", LastErrorText().c_str());
                return Results::Failure;
            }
            RECT clientRectangle{};
            if (!GetClientRect(window, &clientRectangle))
            {
                Logging::WriteError("Windows failed to get the dimensions of the main window's client area:: %s",
                    LastErrorText().c_str());
                return Results::Failure;
            }
            // The frame and the title bar keep their size; the client area becomes exactly the desired size.
            const LONG frameWidth =
                (windowRectangle.right - windowRectangle.left) - (clientRectangle.right - clientRectangle.left);
            const LONG frameHeight =
                (windowRectangle.bottom - windowRectangle.top) - (clientRectangle.bottom - clientRectangle.top);
            const LONG outerWidth = frameWidth + width;
            const LONG outerHeight = frameHeight + height;
            if (!MoveWindow(window, windowRectangle.left, windowRectangle.top, outerWidth, outerHeight, TRUE))
            {
                Logging::WriteError(
                    "Windows failed to make the main window %ld x %ld for a client area of %u x %u: %s",
                    static_cast<long>(outerWidth), static_cast<long>(outerHeight), static_cast<unsigned>(width),
                    static_cast<unsigned>(height), LastErrorText().c_str());
                return Results::Failure;
            }
            Logging::WriteMessage(
                "Set main window resolution to %u x %u", static_cast<unsigned>(width), static_cast<unsigned>(height));
            return Results::Success;
        }
    }

    cResult RegisterWindowClass(sInstance* instance, const char* className, const uint16_t* largeIconResource,
        const uint16_t* smallIconResource, uint16_t& windowClass)
    {
        // The same module must be named again when the window is created and when the class is
        // unregistered, since a class belongs to its module.
        const HINSTANCE moduleInstance = ToModuleInstance(instance);
        const std::u16string wideClassName = Platform::Utf8ToUtf16(className);

        WNDCLASSEXW record{};
        record.cbSize = sizeof(record);
        record.style = 0;
        record.lpfnWndProc = MainWindowProc;
        record.cbClsExtra = 0;
        record.cbWndExtra = 0;
        record.hInstance = moduleInstance;
        record.hIcon = LoadIconResource(moduleInstance, largeIconResource);
        record.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour is passed as its index plus one, because index 0 is a colour too and
        // would otherwise look like a null brush.
        record.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BACKGROUND + 1));
        record.lpszMenuName = nullptr;
        record.lpszClassName = AsWide(wideClassName);
        record.hIconSm = LoadIconResource(moduleInstance, smallIconResource);

        // The returned atom, never 0 on success, names the class from here on; the text name is
        // needed only during this call.
        windowClass = RegisterClassExW(&record);
        if (windowClass == 0)
        {
            Logging::WriteError("Windows failed to register the main window class: %s", LastErrorText().c_str());
            return Results::Failure;
        }
        Logging::WriteMessage("Registered main window class \"%s\"", className);
        return Results::Success;
    }

    cResult MakeMainWindow(sInstance* instance, const char* title, uint16_t windowClass, uint16_t width,
        uint16_t height, iApplication& application, Platform::sWindow*& window)
    {
        // The caller's pointer is null on each failing path: either it was never set, or
        // DestroyMainWindow clears it again after a failed sizing.
        window = nullptr;
        const std::u16string wideTitle = Platform::Utf8ToUtf16(title);
        // During this call the window procedure stores the application in the window and sets mainWindow.
        const HWND created = CreateWindowExW(kWindowExtendedStyle, MAKEINTATOM(windowClass), AsWide(wideTitle),
            kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
            ToModuleInstance(instance), &application);
        if (created == nullptr)
        {
            Logging::WriteError("Windows failed to create the main window: %s", LastErrorText().c_str());
            return Results::Failure;
        }
        window = AsPlatform(created);
        Logging::WriteMessage("Created main window \"%s\"", title);

        // The window was made at a default size and without WS_VISIBLE, so this resizing happens
        // before ShowMainWindow brings it to the screen.
        const cResult result = FitClientArea(created, width, height);
        if (result.IsFailure())
        {
            // A window that cannot be sized is not left behind.
            DestroyMainWindow(window);
        }
        return result;
    }

    // Sets a plain flag that TakeAndDispatchWindowMessage reads. It isn't atomic, so call this on
    // the thread that runs the message loop.
    void StartGamepadInput()
    {
        s_isGamepadRead = true;
    }

    void ShowMainWindow(Platform::sWindow* window, int32_t showCommand)
    {
        ShowWindow(AsHwnd(window), showCommand);
    }

    cResult SetMainWindowFullScreen(Platform::sWindow* window, const bool isFullScreen)
    {
        const HWND hwnd = AsHwnd(window);
        if (hwnd == nullptr || !IsWindow(hwnd))
        {
            return Results::Failure;
        }
        return SetFullScreen(hwnd, isFullScreen);
    }

    // Call it on the thread that made the window, as DestroyWindow refuses any other. On failure
    // the caller's pointer keeps its value.
    cResult DestroyMainWindow(Platform::sWindow*& window)
    {
        // Runs WM_NCDESTROY, which clears mainWindow and posts the quit message.
        if (!DestroyWindow(AsHwnd(window)))
        {
            Logging::WriteError("Windows failed to destroy the main window: %s", LastErrorText().c_str());
            return Results::Failure;
        }
        Logging::WriteMessage("Destroyed main window");
        window = nullptr;
        return Results::Success;
    }

    // The window goes before the class, since Windows won't unregister a class that still has a
    // window. A failure of the first step doesn't skip the second, and the first failure is the
    // one returned. windowClass becomes 0 only on success, so after a failure another call tries
    // again.
    cResult ReleaseMainWindow(iApplication& application)
    {
        cResult result = Results::Success;
        if (Platform::sWindow* window = application.mainWindow.load())
        {
            result = DestroyMainWindow(window);
        }
        if (application.windowClass != 0)
        {
            if (UnregisterClassW(MAKEINTATOM(application.windowClass), ToModuleInstance(application.instance)))
            {
                Logging::WriteMessage("Unregistered main window class");
                application.windowClass = 0;
            }
            else
            {
                Logging::WriteError("Windows failed to unregister the main window class: %s", LastErrorText().c_str());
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
        // GetForegroundWindow can return null while the focus changes hands; without the null
        // test, a null window would then count as being in front.
        return window != nullptr && GetForegroundWindow() == AsHwnd(window);
    }

    cResult CloseMainWindow(Platform::sWindow* window)
    {
        const HWND hwnd = AsHwnd(window);
        if (hwnd == nullptr || !IsWindow(hwnd))
        {
            return Results::Failure;
        }
        // The close button's message, handled on the window's own thread; the default handling destroys the
        // window before the send returns. The limit keeps a main thread that has stopped taking messages from
        // holding the caller for ever.
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(hwnd, WM_CLOSE, 0, 0, SMTO_NORMAL, kCloseTimeLimitInMilliseconds, &answer) != 0)
        {
            return Results::Success;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_TIMEOUT)
        {
            return Results::TimeOut;
        }
        // The window may go between the IsWindow test and the send. That is an ordinary race with
        // its closing, so it gives a failure without a log entry.
        if (error != ERROR_INVALID_WINDOW_HANDLE)
        {
            Logging::WriteError("Windows failed to send the main window a close request: %s",
                Platform::GetSystemErrorText(error).c_str());
        }
        return Results::Failure;
    }

    cResult SetMainWindowTitle(Platform::sWindow* window, const char* title, uint32_t timeLimitInMilliseconds)
    {
        const HWND hwnd = AsHwnd(window);
        if (hwnd == nullptr || !IsWindow(hwnd))
        {
            return Results::Failure;
        }
        // A window whose thread does not answer in time, or has stopped answering at all, keeps its old title.
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title), SMTO_ABORTIFHUNG,
                timeLimitInMilliseconds, &answer) != 0)
        {
            return Results::Success;
        }
        // With SMTO_ABORTIFHUNG the send can fail without setting an error for a thread that has
        // stopped answering, so a failure with no error code counts as a time-out too.
        const DWORD error = GetLastError();
        return error == ERROR_TIMEOUT || error == ERROR_SUCCESS ? Results::TimeOut : Results::Failure;
    }

    bool TakeAndDispatchWindowMessage(sWindowMessage& message)
    {
        MSG record{};
        // The null window takes in messages of all this thread's windows and those of no window,
        // such as WM_QUIT.
        if (!PeekMessageW(&record, nullptr, 0, 0, PM_REMOVE))
        {
            // Reached only when the queue is empty, so the gamepad is read once per idle pass and
            // not once per message.
            if (s_isGamepadRead)
            {
                Input::PollSystemGamepad();
            }
            return false;
        }
        TranslateMessage(&record);
        DispatchMessageW(&record);
        message.isQuit = record.message == WM_QUIT;
        // An exit code of -1 arrives as 0xFFFFFFFF in those bits, and the two casts turn it back
        // into -1. For other messages exitCode isn't written.
        if (message.isQuit)
        {
            // PostQuitMessage's code travels in the low 32 bits of wParam.
            message.exitCode = static_cast<int32_t>(static_cast<uint32_t>(record.wParam));
        }
        return true;
    }
}

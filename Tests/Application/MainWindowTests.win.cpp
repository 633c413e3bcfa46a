// The main window on Win32.

#include "MainWindowTest.h"

#include <Application/StartupArguments.win.h>

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak;
using namespace tevrak::Application;
using tevrak::test::cWindowApplication;
using tevrak::test::MainWindowTest;
using tevrak::test::PumpUntil;
using tevrak::test::PumpWaitingMessages;

namespace
{
    constexpr const char* kClassName = test::kWindowTestClassName;
    // The same name as kClassName, in UTF-16 for FindWindowW; the two have to change together, or
    // the lookups below search for a class nobody registered.
    constexpr const wchar_t* kWideClassName = L"Window Test Class";

    HWND AsHwnd(Platform::sWindow* window)
    {
        return reinterpret_cast<HWND>(window);
    }

    std::wstring WindowText(HWND window)
    {
        wchar_t text[256] = {};
        GetWindowTextW(window, text, 256);
        return text;
    }

    // Left, top, right and bottom on the screen.
    using sRectangle = std::array<long, 4>;

    sRectangle WindowRect(HWND window)
    {
        RECT rectangle{};
        GetWindowRect(window, &rectangle);
        return {rectangle.left, rectangle.top, rectangle.right, rectangle.bottom};
    }

    // Takes the whole monitor, taskbar included, rather than its work area, as that is what full
    // screen has to cover. GetMonitorInfoW fails unless cbSize is set first.
    sRectangle MonitorRect(HWND window)
    {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& area = monitor.rcMonitor;
        return {area.left, area.top, area.right, area.bottom};
    }

    // Stands between the window and its procedure to see what the default handling asks of the window: the
    // window menu's keyboard loop, which also beeps when it finds no item for a character, is taken away.
    class cMenuWatch
    {
    public:
        // Puts WatchingProc in place of the window's procedure and keeps the one it replaces.
        // Windows calls a procedure without any object, so the original and the count are static:
        // two watches at the same time would overwrite each other's, and a new watch starts the
        // count again from 0.
        explicit cMenuWatch(HWND window) : m_window(window)
        {
            s_original = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchingProc)));
            s_menuCount = 0;
        }
        ~cMenuWatch()
        {
            if (IsWindow(m_window))
            {
                SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_original));
            }
        }
        cMenuWatch(const cMenuWatch&) = delete;
        cMenuWatch& operator=(const cMenuWatch&) = delete;

        // How often the window menu was asked for from the keyboard.
        static int GetMenuCount() { return s_menuCount; }

    private:
        static LRESULT CALLBACK WatchingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        {
            // The system uses the low four bits of a WM_SYSCOMMAND's wParam itself, so they are
            // masked off before comparing. Returning here keeps the request from the default
            // handling, whose menu loop would otherwise hold the pump until the menu closed.
            if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU)
            {
                ++s_menuCount;
                return 0;
            }
            // Has to go through CallWindowProcW: what SetWindowLongPtrW returned may be a handle
            // that only this function understands, not an address to call.
            return CallWindowProcW(s_original, window, message, wParam, lParam);
        }

        static inline WNDPROC s_original = nullptr;
        static inline int s_menuCount = 0;
        HWND m_window;
    };

    // A system error text follows the message's colon: something is there, and it ends without a line break.
    ::testing::AssertionResult HasSystemText(const std::string& line, const std::string& message)
    {
        const std::string prefix = message + ": ";
        // Searching backwards from position 0 can match only at the start of the line. The prefix
        // alone fails by its size, and a carriage return at the end is what remains of a CR LF
        // when only the LF is gone. The text itself is not compared, as it depends on the system's
        // language.
        if (line.rfind(prefix, 0) != 0 || line.size() == prefix.size() || line.back() == '\r')
        {
            return ::testing::AssertionFailure() << "\"" << line << "\" is not \"" << prefix << "<system text>\"";
        }
        return ::testing::AssertionSuccess();
    }
}

namespace tevrak::test
{
    Application::sInstance* GetTestInstance()
    {
        return ToInstance(GetModuleHandleW(nullptr));
    }

    const int32_t kNormalShowCommand = SW_SHOWNORMAL;

    std::string GetShownTitle(Platform::sWindow* const window)
    {
        char text[256] = {};
        GetWindowTextA(AsHwnd(window), text, 256);
        return text;
    }

    // Posted, not sent: the command waits in the queue until the caller pumps, so the closing and
    // the quit happen inside the caller's own loop.
    bool PressCloseButton(Platform::sWindow* const window)
    {
        return PostMessageW(AsHwnd(window), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

TEST_F(MainWindowTest, ClientAreaIsExactlyTheDesiredResolutionAndCannotBeResized)
{
    struct sSize
    {
        uint16_t width;
        uint16_t height;
    };
    for (const sSize size : {sSize{1280, 960}, sSize{640, 480}, sSize{333, 257}})
    {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        MakeWindow(size.width, size.height);
        const HWND hwnd = AsHwnd(window);
        RECT client{};
        ASSERT_TRUE(GetClientRect(hwnd, &client));
        EXPECT_EQ(client.right - client.left, size.width);
        EXPECT_EQ(client.bottom - client.top, size.height);

        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
        EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
        EXPECT_TRUE(IsWindowVisible(hwnd));
        // Each round releases the window and its class, as the next one registers the same class
        // name again, which fails while the name is taken.
        EXPECT_EQ(ReleaseMainWindow(application), Results::Success);
        EXPECT_FALSE(IsWindow(hwnd));
        window = nullptr;
    }

    const std::vector<std::string> lines = LoggedLines();
    // Each of the three rounds logs five lines: class registered, window made, resolution set,
    // window destroyed, class unregistered. The resolution is the third, so it stands at 2, 5 + 2
    // = 7 and 10 + 2 = 12.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[2], "Set main window resolution to 1280 x 960");
    EXPECT_EQ(lines[7], "Set main window resolution to 640 x 480");
    EXPECT_EQ(lines[12], "Set main window resolution to 333 x 257");
}

TEST_F(MainWindowTest, WindowHasItsClassNameAndKeepsTheApplicationUntilReleased)
{
    MakeWindow(320, 240);
    const HWND hwnd = AsHwnd(window);
    EXPECT_EQ(application.mainWindow.load(), window);
    // The window keeps the address of the application, not a copy, so the application has to stay
    // where it is for as long as the window lives.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&application));
    EXPECT_EQ(WindowText(hwnd), L"Window Test");
    EXPECT_EQ(FindWindowW(kWideClassName, nullptr), hwnd);
    EXPECT_EQ(FindWindowW(L"Some Other Class", nullptr), nullptr);
    // Without icon resources the class has the system's standard application icon.
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON)), LoadIconW(nullptr, IDI_APPLICATION));
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM)), LoadIconW(nullptr, IDI_APPLICATION));

    sWindowMessage message;
    EXPECT_TRUE(PumpUntil([&] { return IsForegroundWindow(window); }, message));
    EXPECT_FALSE(message.isQuit);

    EXPECT_EQ(ReleaseMainWindow(application), Results::Success);
    EXPECT_EQ(application.mainWindow.load(), nullptr);
    EXPECT_EQ(application.windowClass, 0);
    EXPECT_EQ(FindWindowW(kWideClassName, nullptr), nullptr);
    EXPECT_FALSE(IsForegroundWindow(window));
    EXPECT_FALSE(IsForegroundWindow(nullptr));

    EXPECT_EQ(LoggedLines(), (std::vector<std::string>{"Registered main window class \"Window Test Class\"",
                                 "Created main window \"Window Test\"", "Set main window resolution to 320 x 240",
                                 "Destroyed main window", "Unregistered main window class"}));
}

TEST_F(MainWindowTest, IconResourceComesFromTheProgram)
{
    const uint16_t resource = 101;
    // MakeWindow passes no icons, so the class is registered here, with icon resource 101 for both
    // the large and the small one. The program has to carry that resource, or the class would have
    // no icon of its own to tell from the system's.
    ASSERT_EQ(RegisterWindowClass(application.instance, kClassName, &resource, &resource, application.windowClass),
        Results::Success);
    ASSERT_EQ(MakeMainWindow(application.instance, "Window Test", application.windowClass, 320, 240, application,
                  window),
        Results::Success);
    for (const int index : {GCLP_HICON, GCLP_HICONSM})
    {
        const HICON icon = reinterpret_cast<HICON>(GetClassLongPtrW(AsHwnd(window), index));
        EXPECT_NE(icon, nullptr);
        EXPECT_NE(icon, LoadIconW(nullptr, IDI_APPLICATION));
    }
}

TEST_F(MainWindowTest, SystemFailuresAreLoggedWithTheSystemsText)
{
    MakeWindow(320, 240);

    uint16_t secondClass = 99;
    EXPECT_EQ(RegisterWindowClass(application.instance, kClassName, nullptr, nullptr, secondClass), Results::Failure);
    EXPECT_EQ(secondClass, 0);

    // An atom that names no class.
    cWindowApplication other;
    Platform::sWindow* otherWindow = nullptr;
    EXPECT_EQ(MakeMainWindow(application.instance, "Other", 0xBEEF, 320, 240, other, otherWindow), Results::Failure);
    EXPECT_EQ(otherWindow, nullptr);
    EXPECT_EQ(other.mainWindow.load(), nullptr);

    Platform::sWindow* notAWindow = reinterpret_cast<Platform::sWindow*>(static_cast<uintptr_t>(0xBEEF));
    EXPECT_EQ(DestroyMainWindow(notAWindow), Results::Failure);
    // A failed destroy leaves the caller's pointer as it was; a successful one sets it to nullptr.
    EXPECT_NE(notAWindow, nullptr);

    other.instance = application.instance;
    other.windowClass = 0xBEEF;
    EXPECT_EQ(ReleaseMainWindow(other), Results::Failure);
    EXPECT_EQ(other.windowClass, 0xBEEF);
    other.windowClass = 0;

    const std::vector<std::string> lines = LoggedLines();
    // MakeWindow logs three lines, at 0 to 2, and the four failures one each, at 3 to 6 in the
    // order they were provoked.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(HasSystemText(lines[3], "Windows failed to register the main window class"));
    EXPECT_TRUE(HasSystemText(lines[4], "Windows failed to create the main window"));
    EXPECT_TRUE(HasSystemText(lines[5], "Windows failed to destroy the main window"));
    EXPECT_TRUE(HasSystemText(lines[6], "Windows failed to unregister the main window class"));
}

TEST_F(MainWindowTest, LoopThreadSetsTheTitleAndClosesTheWindowWhileTheMainThreadPumps)
{
    MakeWindow(320, 240);
    const HWND hwnd = AsHwnd(window);
    // The window is gone by the time the request returns.
    ExpectTheLoopThreadToSetTheTitleAndCloseTheWindow([&] { EXPECT_FALSE(IsWindow(hwnd)); });
}

TEST_F(MainWindowTest, CloseButtonQuitsWithTheExitCodeInPlace)
{
    MakeWindow(320, 240);
    const HWND hwnd = AsHwnd(window);
    ExpectTheCloseButtonToQuit();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(MainWindowTest, RequestsToAWindowThatDoesNotAnswerOrIsGoneReturn)
{
    MakeWindow(320, 240);
    const HWND hwnd = AsHwnd(window);

    // Nobody pumps: the main thread only waits for the sender.
    cResult titleResult;
    cResult closeResult;
    // The requests have to come from a second thread: Windows calls the procedure directly when a
    // thread sends to its own window, and neither would then time out. The sender reads window
    // while the main thread stands in join, so nothing changes it meanwhile.
    std::thread sender([&] {
        titleResult = SetMainWindowTitle(window, "ignored", 20);
        closeResult = CloseMainWindow(window);
    });
    sender.join();
    EXPECT_EQ(titleResult, Results::TimeOut);
    // The close request is given no limit here and gives up all the same, leaving the window and
    // the application's pointer in place.
    EXPECT_EQ(closeResult, Results::TimeOut);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(application.mainWindow.load(), window);
    // Runs on the main thread again, as Windows lets only the thread that made a window destroy
    // it.
    ExpectRequestsToTheDestroyedWindowToFail();
}

TEST_F(MainWindowTest, FullScreenCoversTheMonitorAndLeavingItGivesBackTheWindowsFrameSizeAndPlace)
{
    MakeWindow(320, 240);
    const HWND hwnd = AsHwnd(window);
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    const sRectangle windowed = WindowRect(hwnd);
    const LONG_PTR windowedStyle = GetWindowLongPtrW(hwnd, GWL_STYLE);
    const LONG_PTR windowedExtendedStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    const sRectangle monitor = MonitorRect(hwnd);

    for (int time = 0; time < 2; ++time)
    {
        SCOPED_TRACE(time == 0 ? "first time" : "second time");
        // Asking twice changes nothing the second time.
        for (int ask = 0; ask < 2; ++ask)
        {
            ASSERT_EQ(SetMainWindowFullScreen(window, true), Results::Success);
            EXPECT_EQ(WindowRect(hwnd), monitor);
            RECT client{};
            GetClientRect(hwnd, &client);
            EXPECT_EQ(client.right, monitor[2] - monitor[0]);
            EXPECT_EQ(client.bottom, monitor[3] - monitor[1]);
            const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
            EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE), WS_POPUP | WS_VISIBLE);
            EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE), 0);
        }
        for (int ask = 0; ask < 2; ++ask)
        {
            ASSERT_EQ(SetMainWindowFullScreen(window, false), Results::Success);
            EXPECT_EQ(WindowRect(hwnd), windowed);
            EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), windowedStyle);
            EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_EXSTYLE), windowedExtendedStyle);
            RECT client{};
            GetClientRect(hwnd, &client);
            EXPECT_EQ(client.right, 320);
            EXPECT_EQ(client.bottom, 240);
        }
    }

    ASSERT_EQ(SetMainWindowFullScreen(window, true), Results::Success);
    Platform::sWindow* const gone = window;
    ASSERT_EQ(DestroyMainWindow(window), Results::Success);
    EXPECT_EQ(SetMainWindowFullScreen(gone, true), Results::Failure);
    EXPECT_EQ(SetMainWindowFullScreen(nullptr, false), Results::Failure);

    const std::string entered = "Switched the main window to full screen on its " +
                                std::to_string(monitor[2] - monitor[0]) + " x " +
                                std::to_string(monitor[3] - monitor[1]) + " display";
    const std::string left = "Switched the main window back from full screen";
    const std::vector<std::string> lines = LoggedLines();
    // Three lines from MakeWindow, five switches and the destroy make nine. The loops ask eight
    // times but only four requests change anything, and the last entry adds the fifth; repeated
    // requests and those to a window that is gone log nothing.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end() - 1),
        (std::vector<std::string>{entered, left, entered, left, entered}));
}

namespace
{
    // Kept at namespace scope since a window procedure is called without any object. It has to be
    // set before the window gets its next message, or KeepWindowSize would pass that message on to
    // nullptr.
    WNDPROC s_procedureBeforeKeepingSize = nullptr;

    // A desktop that keeps the window where it is and at its size, as one whose windows are another program's may.
    LRESULT CALLBACK KeepWindowSize(HWND window, const UINT message, const WPARAM wParam, const LPARAM lParam)
    {
        // This message arrives before a move or resize takes effect, and what the procedure writes
        // into its WINDOWPOS is what happens. Adding the two flags therefore turns a SetWindowPos
        // to the monitor's size into one that changes neither size nor place.
        if (message == WM_WINDOWPOSCHANGING)
        {
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOSIZE | SWP_NOMOVE;
        }
        return CallWindowProcW(s_procedureBeforeKeepingSize, window, message, wParam, lParam);
    }
}

TEST_F(MainWindowTest, FullScreenTheDesktopRefusesLeavesTheWindowAsItWasAndIsLoggedAsRefused)
{
    MakeWindow(320, 240);
    const HWND hwnd = AsHwnd(window);
    const sRectangle windowed = WindowRect(hwnd);
    const LONG_PTR windowedStyle = GetWindowLongPtrW(hwnd, GWL_STYLE);
    s_procedureBeforeKeepingSize = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepWindowSize)));
    ASSERT_NE(s_procedureBeforeKeepingSize, nullptr);

    // A refusal is still Results::Success: only the window's own state and the log tell that it
    // did not become full screen. The style is compared too, since a window left at its size but
    // without its frame would be half switched.
    ASSERT_EQ(SetMainWindowFullScreen(window, true), Results::Success);
    EXPECT_EQ(WindowRect(hwnd), windowed);
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_STYLE), windowedStyle);
    // Refused, the window is a window still: the next request asks again, and is granted by a desktop that does.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_procedureBeforeKeepingSize));
    ASSERT_EQ(SetMainWindowFullScreen(window, true), Results::Success);
    EXPECT_EQ(WindowRect(hwnd), MonitorRect(hwnd));

    const sRectangle monitor = MonitorRect(hwnd);
    const std::vector<std::string> lines = LoggedLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
        (std::vector<std::string>{"The desktop did not make the main window full screen, so it stays a 320 x 240 window",
            "Switched the main window to full screen on its " + std::to_string(monitor[2] - monitor[0]) + " x " +
                std::to_string(monitor[3] - monitor[1]) + " display"}));
}

TEST_F(MainWindowTest, F11AndAltReturnToggleFullScreenOnceAPressWithoutTheWindowMenu)
{
    MakeWindow(320, 240);
    const HWND hwnd = AsHwnd(window);
    const sRectangle windowed = WindowRect(hwnd);
    const sRectangle monitor = MonitorRect(hwnd);
    // Declared after the window is made and destroyed at the end of the test, before TearDown
    // releases the window, so the window gets its own procedure back while it still exists.
    cMenuWatch menuWatch(hwnd);

    // The key messages of a press and release as the keyboard sends them: Alt held sets bit 29, a key already
    // down bit 30, a release bit 31.
    struct sKeyMessage
    {
        UINT message;
        WPARAM key;
        LPARAM flags;
    };
    constexpr LPARAM kAlt = LPARAM{1} << 29;
    constexpr LPARAM kWasDown = LPARAM{1} << 30;
    constexpr LPARAM kUp = (LPARAM{1} << 31) | kWasDown;
    const sKeyMessage altDown{WM_SYSKEYDOWN, VK_MENU, kAlt};
    const sKeyMessage altUp{WM_KEYUP, VK_MENU, kUp};
    struct sCase
    {
        const char* name;
        std::vector<sKeyMessage> messages;
        bool isToggled;
        int menuCount;
    };
    // The state carries over from case to case. Starting windowed, the five toggles give full
    // screen, window, full screen, window, full screen; the last two cases toggle nothing and so
    // expect the monitor's rectangle. Adding or moving a case changes what later ones are measured
    // against.
    const sCase cases[] = {
        {"F11", {{WM_KEYDOWN, VK_F11, 0}, {WM_KEYUP, VK_F11, kUp}}, true, 0},
        {"F11 held: the repeats do nothing",
         {{WM_KEYDOWN, VK_F11, 0}, {WM_KEYDOWN, VK_F11, kWasDown}, {WM_KEYDOWN, VK_F11, kWasDown},
          {WM_KEYUP, VK_F11, kUp}},
         true, 0},
        {"Alt+Return", {altDown, {WM_SYSKEYDOWN, VK_RETURN, kAlt}, {WM_SYSKEYUP, VK_RETURN, kAlt | kUp}, altUp},
         true, 0},
        {"Alt+Return held",
         {altDown, {WM_SYSKEYDOWN, VK_RETURN, kAlt}, {WM_SYSKEYDOWN, VK_RETURN, kAlt | kWasDown},
          {WM_SYSKEYUP, VK_RETURN, kAlt | kUp}, altUp},
         true, 0},
        {"Alt+F11", {altDown, {WM_SYSKEYDOWN, VK_F11, kAlt}, {WM_SYSKEYUP, VK_F11, kAlt | kUp}, altUp}, true, 0},
        {"Return", {{WM_KEYDOWN, VK_RETURN, 0}, {WM_KEYUP, VK_RETURN, kUp}}, false, 0},
        // Alt pressed and released alone still opens the window menu: the watch sees what it should.
        {"Alt alone", {altDown, altUp}, false, 1},
    };
    sWindowMessage message;
    bool isFullScreen = false;
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int menuCountBefore = cMenuWatch::GetMenuCount();
        for (const sKeyMessage& each : c.messages)
        {
            // Posted so that the keys pass through the pump like typed ones. The added 1 is the
            // repeat count in the low 16 bits. Posting does not change the keyboard state, so only
            // the messages themselves tell that Alt is held.
            ASSERT_TRUE(PostMessageW(hwnd, each.message, each.key, each.flags | 1));
        }
        PumpWaitingMessages(message);
        // On booleans != works as exclusive or: a toggling case flips the state, true != true
        // giving false, and the others leave it.
        isFullScreen = isFullScreen != c.isToggled;
        EXPECT_EQ(WindowRect(hwnd), isFullScreen ? monitor : windowed);
        EXPECT_EQ(cMenuWatch::GetMenuCount() - menuCountBefore, c.menuCount);
    }
    EXPECT_FALSE(message.isQuit);
}

TEST_F(MainWindowTest, ThePointerHidesOnceItRestsOverTheFullScreenWindowAndShowsWhenItMoves)
{
    MakeWindow(320, 240);
    const HWND hwnd = AsHwnd(window);
    sWindowMessage message;
    ASSERT_TRUE(PumpUntil([&] { return IsForegroundWindow(window); }, message));
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    // Moves the pointer relative to where it is, as the flag for absolute coordinates is not set.
    // SendInput returns how many events it inserted, so 1 means the move was taken.
    const auto movePointer = [] {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = 5;
        input.mi.dy = 5;
        input.mi.dwFlags = MOUSEEVENTF_MOVE;
        return SendInput(1, &input, sizeof(input)) == 1;
    };
    // Keeps handling messages for the given time. The result is not looked at, and PumpUntil's own
    // limit is ten seconds: a longer time would be cut short there without a word.
    const auto pumpFor = [&](const std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        PumpUntil([&] { return std::chrono::steady_clock::now() > end; }, message);
    };

    // Windowed, the pointer stays, however long it rests over the window.
    const sRectangle windowed = WindowRect(hwnd);
    ASSERT_TRUE(SetCursorPos((windowed[0] + windowed[2]) / 2, (windowed[1] + windowed[3]) / 2));
    ASSERT_TRUE(movePointer());
    pumpFor(std::chrono::seconds(3));
    EXPECT_EQ(GetCursor(), arrow);

    ASSERT_EQ(SetMainWindowFullScreen(window, true), Results::Success);
    EXPECT_TRUE(PumpUntil([&] { return GetCursor() == nullptr; }, message));
    ASSERT_TRUE(movePointer());
    EXPECT_TRUE(PumpUntil([&] { return GetCursor() == arrow; }, message));
    // Nothing moves the pointer between this wait and the one before, so the second hiding comes
    // from rest alone.
    EXPECT_TRUE(PumpUntil([&] { return GetCursor() == nullptr; }, message));

    // Leaving full screen shows it at once.
    ASSERT_EQ(SetMainWindowFullScreen(window, false), Results::Success);
    // Asked before any message is pumped, so the switch itself has to bring the arrow back; the
    // three seconds after it show that no hiding was left pending.
    EXPECT_EQ(GetCursor(), arrow);
    pumpFor(std::chrono::seconds(3));
    EXPECT_EQ(GetCursor(), arrow);
}

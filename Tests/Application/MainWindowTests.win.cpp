#include <Application/MainWindow.h>
#include <Application/StartupArguments.win.h>
#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak;
using namespace tevrak::Application;
using tevrak::test::cScopedWorkingDirectory;
using tevrak::test::cWindowApplication;
using tevrak::test::LogLines;
using tevrak::test::PumpUntil;

namespace
{
    constexpr const char* kClassName = test::kWindowTestClassName;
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

    class MainWindowTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(Logging::Initialize(), Results::Success);
            application.instance = ToInstance(GetModuleHandleW(nullptr));
        }
        void TearDown() override
        {
            ReleaseMainWindow(application);
            Logging::CleanUp();
        }

        void MakeWindow(uint16_t width, uint16_t height)
        {
            ASSERT_EQ(RegisterWindowClass(application.instance, kClassName, nullptr, nullptr, application.windowClass),
                Results::Success);
            ASSERT_EQ(MakeMainWindow(application.instance, "Window Test", application.windowClass, width, height,
                          application, window),
                Results::Success);
            ShowMainWindow(window, SW_SHOWNORMAL);
        }


        // The lines between the log's opening and closing lines.
        std::vector<std::string> LoggedLines()
        {
            const std::vector<std::string> lines = LogLines();
            EXPECT_GE(lines.size(), 2u);
            return lines.size() < 2 ? lines : std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
        }

        cScopedWorkingDirectory directory;
        cWindowApplication application;
        Platform::sWindow* window = nullptr;
    };

    // A system error text follows the message's colon: something is there, and it ends without a line break.
    ::testing::AssertionResult HasSystemText(const std::string& line, const std::string& message)
    {
        const std::string prefix = message + ": ";
        if (line.rfind(prefix, 0) != 0 || line.size() == prefix.size() || line.back() == '\r')
        {
            return ::testing::AssertionFailure() << "\"" << line << "\" is not \"" << prefix << "<system text>\"";
        }
        return ::testing::AssertionSuccess();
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
        EXPECT_EQ(ReleaseMainWindow(application), Results::Success);
        EXPECT_FALSE(IsWindow(hwnd));
        window = nullptr;
    }

    const std::vector<std::string> lines = LoggedLines();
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

TEST_F(MainWindowTest, CleanUpRemovesOnlyWhatExists)
{
    ASSERT_EQ(ReleaseMainWindow(application), Results::Success);

    ASSERT_EQ(RegisterWindowClass(application.instance, kClassName, nullptr, nullptr, application.windowClass),
        Results::Success);
    EXPECT_EQ(ReleaseMainWindow(application), Results::Success);
    EXPECT_EQ(ReleaseMainWindow(application), Results::Success);

    EXPECT_EQ(LoggedLines(), (std::vector<std::string>{"Registered main window class \"Window Test Class\"",
                                 "Unregistered main window class"}));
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
    EXPECT_NE(notAWindow, nullptr);

    other.instance = application.instance;
    other.windowClass = 0xBEEF;
    EXPECT_EQ(ReleaseMainWindow(other), Results::Failure);
    EXPECT_EQ(other.windowClass, 0xBEEF);
    other.windowClass = 0;

    const std::vector<std::string> lines = LoggedLines();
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
    sWindowMessage message;

    std::atomic<bool> isTitleSent{false};
    cResult titleResult;
    std::thread titleSender([&] {
        titleResult = SetMainWindowTitle(application.mainWindow.load(), "You 1 - 0 Enemy", 5000);
        isTitleSent.store(true);
    });
    EXPECT_TRUE(PumpUntil([&] { return isTitleSent.load(); }, message));
    titleSender.join();
    EXPECT_EQ(titleResult, Results::Success);
    EXPECT_EQ(WindowText(AsHwnd(window)), L"You 1 - 0 Enemy");
    EXPECT_FALSE(message.isQuit);

    std::atomic<bool> isCloseHandled{false};
    cResult closeResult;
    std::thread closer([&] {
        application.exitCode.store(7);
        closeResult = CloseMainWindow(application.mainWindow.load());
        // The window is gone by the time the request returns.
        EXPECT_FALSE(IsWindow(hwnd));
        isCloseHandled.store(true);
    });
    EXPECT_TRUE(PumpUntil([&] { return message.isQuit && isCloseHandled.load(); }, message));
    closer.join();
    EXPECT_EQ(closeResult, Results::Success);
    EXPECT_TRUE(message.isQuit);
    EXPECT_EQ(message.exitCode, 7);
    EXPECT_EQ(application.mainWindow.load(), nullptr);
    window = nullptr;
}

TEST_F(MainWindowTest, CloseButtonQuitsWithTheExitCodeInPlace)
{
    MakeWindow(320, 240);
    const HWND hwnd = AsHwnd(window);
    // What the title bar's close button sends.
    ASSERT_TRUE(PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0));

    sWindowMessage message;
    bool wasClearedFirst = false;
    EXPECT_TRUE(PumpUntil(
        [&] {
            if (message.isQuit)
            {
                return true;
            }
            wasClearedFirst = application.mainWindow.load() == nullptr;
            return false;
        },
        message));
    EXPECT_TRUE(wasClearedFirst);
    EXPECT_EQ(message.exitCode, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    window = nullptr;
}

TEST_F(MainWindowTest, RequestsToAWindowThatDoesNotAnswerOrIsGoneReturn)
{
    MakeWindow(320, 240);
    const HWND hwnd = AsHwnd(window);

    // Nobody pumps: the main thread only waits for the sender.
    cResult titleResult;
    cResult closeResult;
    std::thread sender([&] {
        titleResult = SetMainWindowTitle(window, "ignored", 20);
        closeResult = CloseMainWindow(window);
    });
    sender.join();
    EXPECT_EQ(titleResult, Results::TimeOut);
    EXPECT_EQ(closeResult, Results::TimeOut);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(application.mainWindow.load(), window);

    Platform::sWindow* const gone = window;
    ASSERT_EQ(DestroyMainWindow(window), Results::Success);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(application.mainWindow.load(), nullptr);
    EXPECT_EQ(SetMainWindowTitle(gone, "ignored", 20), Results::Failure);
    EXPECT_EQ(CloseMainWindow(gone), Results::Failure);
    EXPECT_EQ(CloseMainWindow(nullptr), Results::Failure);
}

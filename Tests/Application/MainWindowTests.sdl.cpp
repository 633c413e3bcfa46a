/*
 * Runs the main window functions on real SDL windows and checks three views of the outcome: what
 * SDL reports, what the application object holds and what reached the log. The application object
 * carries the class id and the window pointer from call to call, and release works from that
 * object alone, so TearDown may follow a test that has already released. Requests from a second
 * thread are answered only while the test's thread pumps messages.
 */
#include <Application/MainWindow.h>
#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include "WindowTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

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
    // The expected log lines spell this name out as "Window Test Class", so the two have to change
    // together.
    constexpr const char* kClassName = test::kWindowTestClassName;

    class MainWindowTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_EQ(Logging::Initialize(), Results::Success); }
        void TearDown() override
        {
            // Comes before the log's clean-up because releasing still writes log lines.
            ReleaseMainWindow(application);
            Logging::CleanUp();
        }

        void MakeWindow(uint16_t width, uint16_t height)
        {
            // The class comes first: the window is made from the id this call writes to
            // application.windowClass.
            ASSERT_EQ(RegisterWindowClass(nullptr, kClassName, nullptr, nullptr, application.windowClass),
                      Results::Success);
            ASSERT_EQ(MakeMainWindow(nullptr, "Window Test", application.windowClass, width, height, application,
                                     window),
                      Results::Success);
            ShowMainWindow(window, 0);
        }

        cScopedWorkingDirectory directory;
        cWindowApplication application;
        // DestroyMainWindow sets this to null; ReleaseMainWindow is given only the application, so
        // afterwards the old address is still here.
        Platform::sWindow* window = nullptr;
    };
}

TEST_F(MainWindowTest, FixedSizeWindowIsTheApplicationsMainWindowUntilReleased)
{
    MakeWindow(1280, 960);
    EXPECT_EQ(application.mainWindow.load(), window);

    SDL_Window* const sdlWindow = reinterpret_cast<SDL_Window*>(window);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 960);
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Window Test");

    // Starts at 99 so that the 0 checked below must have been written by the failing call.
    uint16_t secondClass = 99;
    EXPECT_EQ(RegisterWindowClass(nullptr, kClassName, nullptr, nullptr, secondClass), Results::Failure);
    EXPECT_EQ(secondClass, 0);

    EXPECT_EQ(ReleaseMainWindow(application), Results::Success);
    EXPECT_EQ(application.mainWindow.load(), nullptr);
    EXPECT_EQ(application.windowClass, 0);
    EXPECT_FALSE(IsForegroundWindow(window));

    const std::vector<std::string> lines = LogLines();
    const std::vector<std::string> expected = {
        "Registered main window class \"Window Test Class\"", "Created main window \"Window Test\"",
        "Set main window resolution to 1280 x 960", "The system failed to register the main window class: "
                                                    "A window class of that name is already registered",
        "Destroyed main window", "Unregistered main window class"};
    // The log's opening line is skipped, so six expected lines need at least seven; lines after
    // them are not compared.
    ASSERT_GE(lines.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + static_cast<long>(expected.size())),
              expected);
}

TEST_F(MainWindowTest, CleanUpRemovesOnlyWhatExists)
{
    ASSERT_EQ(ReleaseMainWindow(application), Results::Success);

    ASSERT_EQ(RegisterWindowClass(nullptr, kClassName, nullptr, nullptr, application.windowClass),
              Results::Success);
    // Only the class exists here, so the first call logs its removal and the second finds nothing
    // and logs nothing.
    EXPECT_EQ(ReleaseMainWindow(application), Results::Success);
    EXPECT_EQ(ReleaseMainWindow(application), Results::Success);

    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1),
              (std::vector<std::string>{"Registered main window class \"Window Test Class\"",
                                        "Unregistered main window class"}));
}

TEST_F(MainWindowTest, LoopThreadSetsTheTitleAndClosesTheWindowWhileTheMainThreadPumps)
{
    MakeWindow(320, 240);
    sWindowMessage message;

    std::atomic<bool> isTitleSent{false};
    cResult titleResult;
    std::thread titleSender([&] {
        titleResult = SetMainWindowTitle(application.mainWindow.load(), "You 1 - 0 Enemy", 5000);
        isTitleSent.store(true);
    });
    // The sender waits up to 5000 ms for this thread to handle its request, so the pump has to run
    // before the join.
    EXPECT_TRUE(PumpUntil([&] { return isTitleSent.load(); }, message));
    titleSender.join();
    EXPECT_EQ(titleResult, Results::Success);
    EXPECT_STREQ(SDL_GetWindowTitle(reinterpret_cast<SDL_Window*>(window)), "You 1 - 0 Enemy");
    EXPECT_FALSE(message.isQuit);

    std::atomic<bool> isCloseHandled{false};
    cResult closeResult;
    std::thread closer([&] {
        // Stored before the close request, because the quit message takes its exit code from the
        // application.
        application.exitCode.store(7);
        closeResult = CloseMainWindow(application.mainWindow.load());
        isCloseHandled.store(true);
    });
    // Waits for both: the quit message arrives on this thread and the request returns on the
    // other, in either order.
    EXPECT_TRUE(PumpUntil([&] { return message.isQuit && isCloseHandled.load(); }, message));
    closer.join();
    EXPECT_EQ(closeResult, Results::Success);
    EXPECT_TRUE(message.isQuit);
    EXPECT_EQ(message.exitCode, 7);
    EXPECT_EQ(application.mainWindow.load(), nullptr);
}

TEST_F(MainWindowTest, RequestsToAWindowThatDoesNotAnswerOrIsGoneReturn)
{
    MakeWindow(320, 240);
    // Nobody pumps: the title request gives up after its limit.
    EXPECT_EQ(SetMainWindowTitle(window, "ignored", 20), Results::TimeOut);

    // Destroying sets window to null, so the old address is kept for asking about a window that is
    // gone. Such requests give Failure at once, not TimeOut.
    Platform::sWindow* const gone = window;
    ASSERT_EQ(DestroyMainWindow(window), Results::Success);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(SetMainWindowTitle(gone, "ignored", 20), Results::Failure);
    EXPECT_EQ(CloseMainWindow(gone), Results::Failure);
}

TEST_F(MainWindowTest, CloseButtonQuitsWithTheExitCodeInPlace)
{
    MakeWindow(320, 240);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // The id ties the made-up close event to this window.
    close.window.windowID = SDL_GetWindowID(reinterpret_cast<SDL_Window*>(window));
    ASSERT_EQ(SDL_PushEvent(&close), 1);

    sWindowMessage message;
    EXPECT_TRUE(PumpUntil([&] { return message.isQuit; }, message));
    // No exit code was stored in this test, so the quit carries 0, not the 7 of the loop thread's
    // test.
    EXPECT_EQ(message.exitCode, 0);
    EXPECT_EQ(application.mainWindow.load(), nullptr);
}

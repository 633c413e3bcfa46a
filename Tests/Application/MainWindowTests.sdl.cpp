// The main window on SDL.

#include "MainWindowTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevrak;
using namespace tevrak::Application;
using tevrak::test::MainWindowTest;

namespace tevrak::test
{
    Application::sInstance* GetTestInstance()
    {
        return nullptr;
    }

    // The header's extern declaration gives this constant external linkage, so that MakeWindow,
    // compiled in another source, can link to it; a const at namespace scope is otherwise private
    // to its own source.
    const int32_t kNormalShowCommand = 0;

    std::string GetShownTitle(Platform::sWindow* const window)
    {
        return SDL_GetWindowTitle(reinterpret_cast<SDL_Window*>(window));
    }

    // The event only joins SDL's queue, so nothing closes until the caller pumps. SDL_PushEvent
    // gives 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // error, so only 1 counts as sent.
    bool PressCloseButton(Platform::sWindow* const window)
    {
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = SDL_GetWindowID(reinterpret_cast<SDL_Window*>(window));
        return SDL_PushEvent(&close) == 1;
    }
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

    // Starts at something other than 0, so that the 0 below shows the failed registration cleared
    // it.
    uint16_t secondClass = 99;
    EXPECT_EQ(RegisterWindowClass(nullptr, test::kWindowTestClassName, nullptr, nullptr, secondClass),
              Results::Failure);
    EXPECT_EQ(secondClass, 0);

    EXPECT_EQ(ReleaseMainWindow(application), Results::Success);
    EXPECT_EQ(application.mainWindow.load(), nullptr);
    EXPECT_EQ(application.windowClass, 0);
    // The release clears the application's pointer but not the fixture's, so this asks about a
    // window already destroyed.
    EXPECT_FALSE(IsForegroundWindow(window));

    const std::vector<std::string> lines = LogLines();
    const std::vector<std::string> expected = {
        "Registered main window class \"Window Test Class\"", "Created main window \"Window Test\"",
        "Set main window resolution to 1280 x 960", "The system failed to register the main window class: "
                                                    "A window class of that name is already registered",
        "Destroyed main window", "Unregistered main window class"};
    // The log's first line is left out of the comparison: 6 expected lines need at least 7 in the
    // log, and without this check the range below could run past the end.
    ASSERT_GE(lines.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + static_cast<long>(expected.size())),
              expected);
}

TEST_F(MainWindowTest, LoopThreadSetsTheTitleAndClosesTheWindowWhileTheMainThreadPumps)
{
    MakeWindow(320, 240);
    ExpectTheLoopThreadToSetTheTitleAndCloseTheWindow();
}

TEST_F(MainWindowTest, RequestsToAWindowThatDoesNotAnswerOrIsGoneReturn)
{
    MakeWindow(320, 240);
    // Nobody pumps: the title request gives up after its limit.
    EXPECT_EQ(SetMainWindowTitle(window, "ignored", 20), Results::TimeOut);
    ExpectRequestsToTheDestroyedWindowToFail();
}

TEST_F(MainWindowTest, CloseButtonQuitsWithTheExitCodeInPlace)
{
    MakeWindow(320, 240);
    ExpectTheCloseButtonToQuit();
}

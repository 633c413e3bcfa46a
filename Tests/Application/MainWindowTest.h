#pragma once

// The main window tests of both back ends: one fixture and the scenarios they share, with what each back end
// answers in its own words (MainWindowTests.sdl.cpp, MainWindowTests.win.cpp): a bare application, the main
// thread's pump, and the window made as the game makes it.

#include <Application/MainWindow.h>
#include <Logging/Logging.h>
#include <Support/LogTest.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tevrak::test
{
    inline constexpr const char* kWindowTestClassName = "Window Test Class";

    class cWindowApplication final : public Application::iApplication
    {
    public:
        cResult Initialize() override { return Results::Success; }
        cResult CleanUp() override { return Results::Success; }
        const char* GetWindowTitle() const override { return "Window Test"; }
        const char* GetWindowClassName() const override { return kWindowTestClassName; }
    };

    // Pumps the main thread's messages, as the message loop does between frames, until the condition holds
    // or ten seconds have passed.
    template <typename tCondition>
    bool PumpUntil(tCondition condition, Application::sWindowMessage& message)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                return false;
            }
            if (!Application::TakeAndDispatchWindowMessage(message))
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    // Handles every message waiting, as the message loop does between frames.
    inline void PumpWaitingMessages(Application::sWindowMessage& message)
    {
        while (Application::TakeAndDispatchWindowMessage(message))
        {
        }
    }

    // The program's instance the window class is registered for: none on SDL.
    Application::sInstance* GetTestInstance();
    // How a window is first shown: the show command of a normal window.
    extern const int32_t kNormalShowCommand;
    // The window's title as the system shows it.
    std::string GetShownTitle(Platform::sWindow* window);
    // Sends the window what its title bar's close button sends; false if it could not be sent.
    bool PressCloseButton(Platform::sWindow* window);

    class MainWindowTest : public cLogTest
    {
    protected:
        void SetUp() override
        {
            cLogTest::SetUp();
            ASSERT_EQ(Logging::Initialize(), Results::Success);
            application.instance = GetTestInstance();
        }
        void TearDown() override
        {
            Application::ReleaseMainWindow(application);
            cLogTest::TearDown();
        }

        void MakeWindow(uint16_t width, uint16_t height);

        // The loop thread sets the title and then closes the window while the main thread pumps; whenClosed, if
        // given, runs on the loop thread as the close request returns.
        void ExpectTheLoopThreadToSetTheTitleAndCloseTheWindow(const std::function<void()>& whenClosed = {});
        // The close button quits with the exit code in place, the window cleared before the quit arrives.
        void ExpectTheCloseButtonToQuit();
        // Destroys the window: requests to it fail from then on.
        void ExpectRequestsToTheDestroyedWindowToFail();

        cWindowApplication application;
        Platform::sWindow* window = nullptr;
    };
}

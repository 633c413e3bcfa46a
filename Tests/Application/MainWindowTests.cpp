// The main window on either back end: what the two share, each back end's answers in its own words beside them.

#include "MainWindowTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak;
using namespace tevrak::Application;
using tevrak::test::MainWindowTest;
using tevrak::test::PumpUntil;
using tevrak::test::PumpWaitingMessages;

namespace tevrak::test
{
    void MainWindowTest::MakeWindow(const uint16_t width, const uint16_t height)
    {
        ASSERT_EQ(RegisterWindowClass(application.instance, kWindowTestClassName, nullptr, nullptr,
                      application.windowClass),
            Results::Success);
        ASSERT_EQ(MakeMainWindow(application.instance, "Window Test", application.windowClass, width, height,
                      application, window),
            Results::Success);
        ShowMainWindow(window, kNormalShowCommand);
    }

    void MainWindowTest::ExpectTheLoopThreadToSetTheTitleAndCloseTheWindow(const std::function<void()>& whenClosed)
    {
        sWindowMessage message;
        // Earlier tests' windows left their quit messages behind; and on a busy machine Wine may take a thread
        // that has not looked at its messages for a few seconds as hung, which a title request does not wait for.
        PumpWaitingMessages(message);
        message = {};

        std::atomic<bool> isTitleSent{false};
        cResult titleResult;
        std::thread titleSender([&] {
            titleResult = SetMainWindowTitle(application.mainWindow.load(), "You 1 - 0 Enemy", 5000);
            isTitleSent.store(true);
        });
        EXPECT_TRUE(PumpUntil([&] { return isTitleSent.load(); }, message));
        titleSender.join();
        EXPECT_EQ(titleResult, Results::Success);
        EXPECT_EQ(GetShownTitle(window), "You 1 - 0 Enemy");
        EXPECT_FALSE(message.isQuit);

        std::atomic<bool> isCloseHandled{false};
        cResult closeResult;
        std::thread closer([&] {
            application.exitCode.store(7);
            closeResult = CloseMainWindow(application.mainWindow.load());
            if (whenClosed)
            {
                whenClosed();
            }
            isCloseHandled.store(true);
        });
        // The quit message can be taken before the closer's wait has returned, and each message taken after it
        // clears message.isQuit: it is kept once seen.
        bool isQuitSeen = false;
        int32_t quitExitCode = 0;
        EXPECT_TRUE(PumpUntil(
            [&] {
                if (message.isQuit)
                {
                    isQuitSeen = true;
                    quitExitCode = message.exitCode;
                }
                return isQuitSeen && isCloseHandled.load();
            },
            message));
        closer.join();
        EXPECT_EQ(closeResult, Results::Success);
        EXPECT_TRUE(isQuitSeen);
        EXPECT_EQ(quitExitCode, 7);
        EXPECT_EQ(application.mainWindow.load(), nullptr);
        window = nullptr;
    }

    void MainWindowTest::ExpectTheCloseButtonToQuit()
    {
        ASSERT_TRUE(PressCloseButton(window));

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
        EXPECT_EQ(application.mainWindow.load(), nullptr);
        window = nullptr;
    }

    void MainWindowTest::ExpectRequestsToTheDestroyedWindowToFail()
    {
        Platform::sWindow* const gone = window;
        ASSERT_EQ(DestroyMainWindow(window), Results::Success);
        EXPECT_EQ(window, nullptr);
        EXPECT_EQ(application.mainWindow.load(), nullptr);
        EXPECT_EQ(SetMainWindowTitle(gone, "ignored", 20), Results::Failure);
        EXPECT_EQ(CloseMainWindow(gone), Results::Failure);
        EXPECT_EQ(CloseMainWindow(nullptr), Results::Failure);
    }
}

TEST_F(MainWindowTest, CleanUpRemovesOnlyWhatExists)
{
    ASSERT_EQ(ReleaseMainWindow(application), Results::Success);

    ASSERT_EQ(RegisterWindowClass(application.instance, test::kWindowTestClassName, nullptr, nullptr,
                  application.windowClass),
        Results::Success);
    EXPECT_EQ(ReleaseMainWindow(application), Results::Success);
    EXPECT_EQ(ReleaseMainWindow(application), Results::Success);

    EXPECT_EQ(LoggedLines(), (std::vector<std::string>{"Registered main window class \"Window Test Class\"",
                                 "Unregistered main window class"}));
}

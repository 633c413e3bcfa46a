// Runs the framework test program as a child process under Wine and watches it from outside: its window found
// by class name, its exit code, its log and the boxes it shows. A child that hangs is ended and fails the test.
#include "FrameworkRunLog.h"

#include <Support/ChildProcess.win.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using tevrak::test::cChildProcess;
using tevrak::test::Concatenate;
using tevrak::test::ContainsInOrder;
using tevrak::test::ReadWholeFile;
using tevrak::test::SplitLines;
using tevrak::test::SubmittedFrames;

namespace
{
    constexpr const wchar_t* kClassName = L"Framework Test Window Class";

    class ApplicationRunTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0)
            {
                GTEST_SKIP() << "needs an X display";
            }
        }

        // The built data folder becomes the program's "data/".
        static void CopyData()
        {
            std::filesystem::copy(TEVRAK_DATA_DIR, "data", std::filesystem::copy_options::recursive);
        }

        static std::vector<std::string> LogLines() { return SplitLines(ReadWholeFile("tevrak.log")); }

        // Everything the program left behind, for a failure's message.
        static std::string Describe()
        {
            return "log:\n" + ReadWholeFile("tevrak.log") + "stdout:\n" + ReadWholeFile("stdout.txt") +
                   "stderr:\n" + ReadWholeFile("stderr.txt");
        }

        // The child's top-level window of that class (any class when null) and title (any title when null), or
        // null when none has come within 30 seconds.
        static HWND WaitForWindow(const cChildProcess& child, const wchar_t* className, const wchar_t* title)
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < deadline)
            {
                for (HWND window = FindWindowExW(nullptr, nullptr, className, title); window != nullptr;
                     window = FindWindowExW(nullptr, window, className, title))
                {
                    DWORD processId = 0;
                    GetWindowThreadProcessId(window, &processId);
                    if (processId == child.GetProcessId())
                    {
                        return window;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return nullptr;
        }

        tevrak::test::cScopedWorkingDirectory directory;
    };

    const std::vector<std::string>& kStartLines = tevrak::test::kFrameworkStartLines;
    // A window closed by its message is destroyed by the system's default handling, which logs nothing; the
    // clean-up then finds no window and only removes the class.
    const std::vector<std::string> kStopLines = {
        "Unregistered main window class",
        "Closing log file",
    };
}

TEST_F(ApplicationRunTest, QuitFromTheLoopThreadEndsWithItsExitCode)
{
    CopyData();
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--quit-after", "20", "--exit-code", "3", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());
    ASSERT_EQ(child.WaitForExit(), 3) << Describe();

    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, Concatenate(kStartLines, kStopLines))) << Describe();
    EXPECT_GE(SubmittedFrames(lines), 20) << Describe();
    EXPECT_EQ(ReadWholeFile("stdout.txt"), "");
}

TEST_F(ApplicationRunTest, CloseButtonEndsWithExitCodeZeroAfterAWindowOfTheDesiredClientSize)
{
    CopyData();
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--title", "Title From The Loop", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());

    // The title is set from the loop thread once frames run, so finding the window with it shows both.
    const HWND window = WaitForWindow(child, kClassName, L"Title From The Loop");
    ASSERT_NE(window, nullptr) << Describe();
    EXPECT_TRUE(IsWindowVisible(window));
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);

    ASSERT_TRUE(PostMessageW(window, WM_CLOSE, 0, 0));
    ASSERT_EQ(child.WaitForExit(), 0) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, Concatenate(kStartLines, kStopLines))) << Describe();
    EXPECT_GT(SubmittedFrames(lines), 0) << Describe();
}

TEST_F(ApplicationRunTest, RendererThatCanNoLongerTakeFramesShowsTheBoxAndEndsTheProgram)
{
    CopyData();
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--fail-wait-after", "5"});
    ASSERT_TRUE(child.IsStarted());

    // The loop thread's box, while the main thread goes on taking messages behind it.
    const HWND box = WaitForWindow(child, nullptr, L"Message to User");
    ASSERT_NE(box, nullptr) << Describe();
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    EXPECT_STREQ(text, L"Something unexpected went wrong and rendering can't continue (the application will now exit)");
    ASSERT_TRUE(PostMessageW(box, WM_COMMAND, IDOK, 0));

    ASSERT_EQ(child.WaitForExit(), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(),
        Concatenate(Concatenate(kStartLines, {"Failed to wait for graphics data for a new frame to be submittable"}),
            kStopLines)))
        << Describe();
}

TEST_F(ApplicationRunTest, MissingShadersFailTheStartWithABoxAndExitCodeOne)
{
    // No "data/" here: the application's effect cannot load its shaders.
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM});
    ASSERT_TRUE(child.IsStarted());

    const HWND box = WaitForWindow(child, nullptr, L"Message to User");
    ASSERT_NE(box, nullptr) << Describe();
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    EXPECT_STREQ(text, L"Initialization failed! (Check the log file for details.) This program will now exit.");
    ASSERT_TRUE(PostMessageW(box, WM_COMMAND, IDOK, 0));

    ASSERT_EQ(child.WaitForExit(), 1) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"Initialized time", "Created main window \"Framework Test\"",
                                           "Application initialization failed!", "Destroyed main window",
                                           "Unregistered main window class", "Closing log file"}))
        << Describe();
    EXPECT_FALSE(ContainsInOrder(lines, {"The application was successfully initialized"}));
}

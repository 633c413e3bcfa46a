// Runs the framework test program as a child process on the X display and watches it from outside:
// its window, its exit code, its log and the boxes it shows. A child that hangs is killed and fails the test.
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (None, Status, ...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

extern char** environ;

using tevrak::test::cScopedWorkingDirectory;
using tevrak::test::ReadWholeFile;
using tevrak::test::SplitLines;

namespace
{
    constexpr auto kChildTimeLimit = std::chrono::seconds(60);
    constexpr int kTimedOut = -1000;

    class cChild
    {
    public:
        explicit cChild(std::vector<std::string> arguments)
        {
            arguments.insert(arguments.begin(), TEVRAK_FRAMEWORK_TEST_PROGRAM);
            std::vector<char*> argv;
            for (std::string& argument : arguments)
            {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            {
                m_pid = -1;
            }
            posix_spawn_file_actions_destroy(&actions);
        }

        ~cChild()
        {
            if (m_pid > 0)
            {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
            }
        }

        bool IsStarted() const { return m_pid > 0; }
        void Signal(int signalNumber) { kill(m_pid, signalNumber); }

        // The exit code, or kTimedOut once the child has been killed for running too long.
        int WaitForExit()
        {
            const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
            int status = 0;
            while (waitpid(m_pid, &status, WNOHANG) == 0)
            {
                if (std::chrono::steady_clock::now() > deadline)
                {
                    return kTimedOut;  // the destructor kills it
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }

    private:
        pid_t m_pid = -1;
    };

    class cDisplay
    {
    public:
        cDisplay() : m_display(XOpenDisplay(nullptr))
        {
            // Windows of other programs may vanish between listing them and asking for their names; Xlib's
            // default handler would end the test for that.
            XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        }
        ~cDisplay()
        {
            if (m_display != nullptr)
            {
                XCloseDisplay(m_display);
            }
        }

        bool IsOpen() const { return m_display != nullptr; }

        // Waits for a top-level window of that name; 0 when none came in time.
        Window WaitForWindow(const std::string& name)
        {
            const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
            while (std::chrono::steady_clock::now() < deadline)
            {
                if (const Window window = FindWindow(name))
                {
                    return window;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return 0;
        }

        void GetSize(Window window, int& width, int& height)
        {
            XWindowAttributes attributes{};
            XGetWindowAttributes(m_display, window, &attributes);
            width = attributes.width;
            height = attributes.height;
        }

        // The width and height of the icon that the window offers to window managers; 0 x 0 without one.
        void GetIconSize(Window window, long& width, long& height)
        {
            width = 0;
            height = 0;
            Atom type = 0;
            int format = 0;
            unsigned long itemCount = 0;
            unsigned long bytesAfter = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_ICON", False), 0, 2, False,
                                   XA_CARDINAL, &type, &format, &itemCount, &bytesAfter, &value) == Success &&
                value != nullptr)
            {
                if (itemCount == 2)
                {
                    width = reinterpret_cast<const long*>(value)[0];
                    height = reinterpret_cast<const long*>(value)[1];
                }
                XFree(value);
            }
        }

        // What a window manager sends when the user presses a window's close button.
        void PressCloseButton(Window window)
        {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(m_display, window, False, NoEventMask, &event);
            XFlush(m_display);
        }

    private:
        Window FindWindow(const std::string& name)
        {
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            Window found = 0;
            if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count) == 0)
            {
                return 0;
            }
            for (unsigned i = 0; i < count && found == 0; ++i)
            {
                if (GetName(children[i]) == name)
                {
                    found = children[i];
                }
            }
            if (children != nullptr)
            {
                XFree(children);
            }
            return found;
        }

        // The UTF-8 name that window managers show (SDL's message box sets only this one), else the old one.
        std::string GetName(Window window)
        {
            std::string name;
            Atom type = 0;
            int format = 0;
            unsigned long itemCount = 0;
            unsigned long bytesAfter = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_NAME", False), 0, 1024, False,
                                   XInternAtom(m_display, "UTF8_STRING", False), &type, &format, &itemCount,
                                   &bytesAfter, &value) == Success &&
                value != nullptr)
            {
                name.assign(reinterpret_cast<const char*>(value), itemCount);
                XFree(value);
                return name;
            }
            char* oldName = nullptr;
            if (XFetchName(m_display, window, &oldName) != 0 && oldName != nullptr)
            {
                name = oldName;
                XFree(oldName);
            }
            return name;
        }

        Display* m_display;
    };

    class ApplicationRunTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv("DISPLAY") == nullptr)
            {
                GTEST_SKIP() << "needs an X display";
            }
            ASSERT_TRUE(display.IsOpen());
        }

        void LinkData() { std::filesystem::create_directory_symlink(TEVRAK_DATA_DIR, "data"); }

        static std::vector<std::string> LogLines() { return SplitLines(ReadWholeFile("tevrak.log")); }

        // True when the lines appear in this order, others possibly between them.
        static bool ContainsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
        {
            size_t next = 0;
            for (const std::string& line : lines)
            {
                if (next < expected.size() && line == expected[next])
                {
                    ++next;
                }
            }
            return next == expected.size();
        }

        static long SubmittedFrames(const std::vector<std::string>& lines)
        {
            const std::string prefix = "Test application submitted ";
            for (const std::string& line : lines)
            {
                if (line.rfind(prefix, 0) == 0)
                {
                    return std::atol(line.c_str() + prefix.size());
                }
            }
            return -1;
        }

        static std::string Describe()
        {
            return "log:\n" + ReadWholeFile("tevrak.log") + "stdout:\n" + ReadWholeFile("stdout.txt") +
                   "stderr:\n" + ReadWholeFile("stderr.txt");
        }

        cScopedWorkingDirectory directory;
        cDisplay display;
    };

    const std::vector<std::string> kStartLines = {
        "Initialized time",
        "Registered main window class \"Framework Test Window Class\"",
        "Created main window \"Framework Test\"",
        "Set main window resolution to 640 x 480",
        "Test application initialized",
        "The application was successfully initialized",
    };
    const std::vector<std::string> kStopLines = {
        "Destroyed main window",
        "Unregistered main window class",
        "Closing log file",
    };

    std::vector<std::string> Concatenate(std::vector<std::string> first, const std::vector<std::string>& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
}

TEST_F(ApplicationRunTest, QuitFromTheLoopThreadEndsWithItsExitCode)
{
    LinkData();
    cChild child({"--quit-after", "20", "--exit-code", "3", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());
    ASSERT_EQ(child.WaitForExit(), 3) << Describe();

    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, Concatenate(kStartLines, kStopLines))) << Describe();
    EXPECT_GE(SubmittedFrames(lines), 20) << Describe();
    EXPECT_EQ(ReadWholeFile("stdout.txt"), "");
}

TEST_F(ApplicationRunTest, CloseButtonEndsWithExitCodeZeroAfterAFixedSizeWindowWithTheIcon)
{
    LinkData();
    cChild child({"--title", "Title From The Loop", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());

    // The title is set from the loop thread once frames run, so finding the window by it shows both.
    const Window window = display.WaitForWindow("Title From The Loop");
    ASSERT_NE(window, 0u) << Describe();
    int width = 0;
    int height = 0;
    display.GetSize(window, width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    long iconWidth = 0;
    long iconHeight = 0;
    display.GetIconSize(window, iconWidth, iconHeight);
    EXPECT_EQ(iconWidth, 32);
    EXPECT_EQ(iconHeight, 32);

    display.PressCloseButton(window);
    ASSERT_EQ(child.WaitForExit(), 0) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, Concatenate(kStartLines, kStopLines))) << Describe();
    EXPECT_GT(SubmittedFrames(lines), 0) << Describe();
}

TEST_F(ApplicationRunTest, TerminateSignalEndsLikeTheCloseButton)
{
    LinkData();
    cChild child({"--title", "Running", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());
    ASSERT_NE(display.WaitForWindow("Running"), 0u) << Describe();

    child.Signal(SIGTERM);
    ASSERT_EQ(child.WaitForExit(), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(), Concatenate(kStartLines, kStopLines))) << Describe();
}

TEST_F(ApplicationRunTest, RendererThatCanNoLongerTakeFramesEndsTheProgram)
{
    LinkData();
    cChild child({"--fail-wait-after", "5", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());
    ASSERT_EQ(child.WaitForExit(), 0) << Describe();

    EXPECT_EQ(ReadWholeFile("stdout.txt"),
              "BOX: Something unexpected went wrong and rendering can't continue (the application will now exit)\n");
    EXPECT_TRUE(ContainsInOrder(LogLines(), Concatenate(Concatenate(kStartLines,
                                                                    {"Failed to wait for graphics data for a new "
                                                                     "frame to be submittable"}),
                                                        kStopLines)))
        << Describe();
}

TEST_F(ApplicationRunTest, MissingShadersFailTheStartWithABoxAndExitCodeOne)
{
    // No "data/" here: the application's effect cannot load its shaders.
    cChild child({});
    ASSERT_TRUE(child.IsStarted());

    const Window box = display.WaitForWindow("Message to User");
    ASSERT_NE(box, 0u) << Describe();
    const std::string dismiss = "xdotool windowfocus --sync " + std::to_string(box) + " key Return";
    ASSERT_EQ(std::system(dismiss.c_str()), 0);

    ASSERT_EQ(child.WaitForExit(), 1) << Describe();
    EXPECT_NE(ReadWholeFile("stderr.txt")
                  .find("Message to User: Initialization failed! (Check the log file for details.) This program "
                        "will now exit."),
              std::string::npos)
        << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"Initialized time", "Created main window \"Framework Test\"",
                                        "Application initialization failed!", "Destroyed main window",
                                        "Unregistered main window class", "Closing log file"}))
        << Describe();
    EXPECT_FALSE(ContainsInOrder(lines, {"The application was successfully initialized"}));
}

// The game itself, run as a child process on the X display from a folder that holds the built data: its log,
// its exit code, its window title, the picture in its window and real key presses. A child that hangs is
// killed and fails the test.

#include <Graphics/Math.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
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
    constexpr auto kTimeLimit = std::chrono::seconds(60);
    constexpr auto kRetryTime = std::chrono::seconds(3);
    constexpr int kTimedOut = -1000;
    constexpr int kWidth = 1280;
    constexpr int kHeight = 960;

    const std::string kStartTitle = "Vantrel  |  You 0 - 0 Enemy  |  Layout A: A/D move, J light, K heavy, L dodge, "
                                    "Space jump  |  Tab: swap layout  R: restart";
    const std::string kLayoutBTitle = "Vantrel  |  You 0 - 0 Enemy  |  Layout B: Left/Right move, Z light, X heavy, "
                                      "C dodge, Up jump  |  Tab: swap layout  R: restart";

    // The game started in the working folder, with VANTREL_AUTOPLAY set to demoSwitch or not set at all.
    class cGame
    {
    public:
        explicit cGame(const char* demoSwitch = nullptr)
        {
            // Under the address sanitizer the game is checked for memory errors but not for leaks: once SDL has
            // talked to D-Bus about the focused window, it unloads libdbus at shut-down and leaves blocks behind
            // whose allocating library can no longer be named or suppressed. The game's own leaks are checked
            // where it runs inside a test process (the frame allocation test).
            std::string sanitizerOptions = "ASAN_OPTIONS=detect_leaks=0";
            std::vector<std::string> environment;
            for (char** variable = environ; *variable != nullptr; ++variable)
            {
                if (std::strncmp(*variable, "ASAN_OPTIONS=", 13) == 0)
                {
                    sanitizerOptions = std::string(*variable) + ":detect_leaks=0";
                }
                else if (std::strncmp(*variable, "VANTREL_AUTOPLAY=", 17) != 0)
                {
                    environment.emplace_back(*variable);
                }
            }
            environment.push_back(sanitizerOptions);
            if (demoSwitch != nullptr)
            {
                environment.push_back(std::string("VANTREL_AUTOPLAY=") + demoSwitch);
            }
            std::vector<char*> envp;
            for (std::string& variable : environment)
            {
                envp.push_back(variable.data());
            }
            envp.push_back(nullptr);
            char program[] = VANTREL_GAME_PATH;
            char* argv[] = {program, nullptr};

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (posix_spawn(&m_pid, program, &actions, nullptr, argv, envp.data()) != 0)
            {
                m_pid = -1;
            }
            posix_spawn_file_actions_destroy(&actions);
        }

        ~cGame()
        {
            if (m_pid > 0)
            {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
            }
        }

        bool IsStarted() const { return m_pid > 0; }
        pid_t GetPid() const { return m_pid; }

        // The exit code, or kTimedOut (the destructor then kills it).
        int WaitForExit(std::chrono::milliseconds timeLimit = kTimeLimit)
        {
            const auto deadline = std::chrono::steady_clock::now() + timeLimit;
            int status = 0;
            while (waitpid(m_pid, &status, WNOHANG) == 0)
            {
                if (std::chrono::steady_clock::now() > deadline)
                {
                    return kTimedOut;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }

    private:
        pid_t m_pid = -1;
    };

    using sPixel = std::array<int, 3>;

    class cDisplay
    {
    public:
        cDisplay() : m_display(XOpenDisplay(nullptr)) {}
        ~cDisplay()
        {
            if (m_display != nullptr)
            {
                XCloseDisplay(m_display);
            }
        }

        bool IsOpen() const { return m_display != nullptr; }

        // Waits for a top-level window of the process (any process for 0) whose name passes the test; 0 when
        // none came within the time limit.
        Window WaitForWindow(pid_t pid, const std::function<bool(const std::string&)>& isWanted,
                             std::chrono::milliseconds timeLimit = kTimeLimit)
        {
            const auto deadline = std::chrono::steady_clock::now() + timeLimit;
            while (std::chrono::steady_clock::now() < deadline)
            {
                if (const Window window = FindWindow(pid, isWanted))
                {
                    return window;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return 0;
        }
        Window WaitForWindow(pid_t pid, const std::string& name)
        {
            return WaitForWindow(pid, [&](const std::string& each) { return each == name; });
        }

        void GetSize(Window window, int& width, int& height)
        {
            XWindowAttributes attributes{};
            XGetWindowAttributes(m_display, window, &attributes);
            width = attributes.width;
            height = attributes.height;
        }

        // What the window shows now; empty if it can't be read.
        std::vector<sPixel> TakePicture(Window window)
        {
            std::vector<sPixel> pixels;
            XImage* const image = XGetImage(m_display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
            if (image == nullptr)
            {
                return pixels;
            }
            pixels.reserve(static_cast<size_t>(kWidth) * kHeight);
            for (int y = 0; y < kHeight; ++y)
            {
                for (int x = 0; x < kWidth; ++x)
                {
                    const unsigned long value = XGetPixel(image, x, y);
                    pixels.push_back({Channel(value, image->red_mask), Channel(value, image->green_mask),
                                      Channel(value, image->blue_mask)});
                }
            }
            XDestroyImage(image);
            return pixels;
        }

    private:
        static int Channel(unsigned long value, unsigned long mask)
        {
            if (mask == 0)
            {
                return 0;
            }
            while ((mask & 1) == 0)
            {
                mask >>= 1;
                value >>= 1;
            }
            return static_cast<int>(value & mask);
        }

        Window FindWindow(pid_t pid, const std::function<bool(const std::string&)>& isWanted)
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
                if ((pid == 0 || GetPid(children[i]) == pid) && isWanted(GetName(children[i])))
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

        pid_t GetPid(Window window)
        {
            pid_t pid = 0;
            Atom type = 0;
            int format = 0;
            unsigned long itemCount = 0;
            unsigned long bytesAfter = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_PID", False), 0, 1, False,
                                   XA_CARDINAL, &type, &format, &itemCount, &bytesAfter, &value) == Success &&
                value != nullptr)
            {
                if (itemCount == 1)
                {
                    pid = static_cast<pid_t>(*reinterpret_cast<const long*>(value));
                }
                XFree(value);
            }
            return pid;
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

    // Where a point of the world appears in the game's window, from the game's camera.
    struct sScreenPoint
    {
        int x;
        int y;
    };
    sScreenPoint Project(const tevrak::Graphics::sVector& point)
    {
        using namespace tevrak::Graphics;
        const float half = -4.5f * 0.017453292f;
        const sMatrix view = MakeWorldToCamera(MakeTransform({std::cos(half), std::sin(half), 0, 0}, {0, 2.4f, 9}));
        const sMatrix projection = MakePerspectiveProjection(0.7853982f, 4.0f / 3.0f, 0.1f, 100.0f);
        float camera[4];
        for (int row = 0; row < 4; ++row)
        {
            camera[row] = view[row] * point.x + view[4 + row] * point.y + view[8 + row] * point.z + view[12 + row];
        }
        float clip[4];
        for (int row = 0; row < 4; ++row)
        {
            clip[row] = projection[row] * camera[0] + projection[4 + row] * camera[1] +
                        projection[8 + row] * camera[2] + projection[12 + row] * camera[3];
        }
        return {static_cast<int>((clip[0] / clip[3] + 1.0f) * 0.5f * kWidth),
                static_cast<int>((1.0f - clip[1] / clip[3]) * 0.5f * kHeight)};
    }

    bool IsBluish(const sPixel& p) { return p[2] > p[0] + 60 && p[2] > p[1] + 40; }
    bool IsReddish(const sPixel& p) { return p[0] > p[1] + 40 && p[0] > p[2] + 40; }
    bool IsGreenish(const sPixel& p) { return p[1] > p[0] + 60 && p[1] > p[2] + 40; }
    bool IsNear(const sPixel& p, const sPixel& q)
    {
        return std::abs(p[0] - q[0]) <= 3 && std::abs(p[1] - q[1]) <= 3 && std::abs(p[2] - q[2]) <= 3;
    }
    std::string DescribePixel(const sPixel& p)
    {
        return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
    }

    constexpr sPixel kClearPixel{18, 20, 33};  // 0.07, 0.08, 0.13

    class cGameRunTest : public ::testing::Test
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

        static void LinkData() { std::filesystem::create_directory_symlink(TEVRAK_DATA_DIR, "data"); }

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

        static std::string Describe()
        {
            return "log:\n" + ReadWholeFile("tevrak.log") + "stdout:\n" + ReadWholeFile("stdout.txt") +
                   "stderr:\n" + ReadWholeFile("stderr.txt");
        }

        // The game samples the keys once per frame: a key is held long enough for frames to see it down.
        static bool PressKey(Window window, const std::string& key)
        {
            const std::string command = "xdotool windowfocus --sync " + std::to_string(window) + " keydown " + key +
                                        " sleep 0.25 keyup " + key + " >/dev/null 2>&1";
            return std::system(command.c_str()) == 0;
        }

        // Presses the key in the window until the game has ended (other programs on the display may take the
        // focus away between the focus and the key); the exit code, or kTimedOut.
        static int PressUntilExit(cGame& game, Window window, const std::string& key)
        {
            for (int attempt = 0; attempt < 5; ++attempt)
            {
                PressKey(window, key);
                if (const int code = game.WaitForExit(kRetryTime); code != kTimedOut)
                {
                    return code;
                }
            }
            return game.WaitForExit();
        }

        // The first picture in which the duel has been drawn: the clear colour in the top corner.
        std::vector<sPixel> WaitForPicture(Window window)
        {
            const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
            while (std::chrono::steady_clock::now() < deadline)
            {
                std::vector<sPixel> picture = display.TakePicture(window);
                if (!picture.empty() && IsNear(picture[kWidth * 4 + 4], kClearPixel))
                {
                    return picture;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return {};
        }

        static const sPixel& At(const std::vector<sPixel>& picture, const sScreenPoint& point)
        {
            return picture[static_cast<size_t>(point.y) * kWidth + point.x];
        }

        cScopedWorkingDirectory directory;
        cDisplay display;
    };
}

TEST_F(cGameRunTest, TheGameShowsTheDuelUnderItsTitleAndEscapeQuitsWithExitCodeZero)
{
    LinkData();
    cGame game;
    ASSERT_TRUE(game.IsStarted());

    const Window window = display.WaitForWindow(game.GetPid(), kStartTitle);
    ASSERT_NE(window, 0u) << Describe();
    int width = 0;
    int height = 0;
    display.GetSize(window, width, height);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);

    const std::vector<sPixel> picture = WaitForPicture(window);
    ASSERT_FALSE(picture.empty()) << "the window never showed the clear colour";
    // The player stands at x -2.5 and doesn't move without keys; its shadow lies at its feet.
    const sPixel& player = At(picture, Project({-2.5f, 0.9f, 0.15f}));
    EXPECT_TRUE(IsBluish(player)) << DescribePixel(player);
    const sPixel& shadow = At(picture, Project({-2.15f, 0.01f, 0.0f}));
    EXPECT_TRUE(IsNear(shadow, {28, 26, 30})) << DescribePixel(shadow);
    // The enemy may already be walking in from x 2.5: somewhere between the player and its start, at body height.
    bool isEnemySeen = false;
    for (int x = Project({-1.0f, 0.9f, 0}).x; x <= Project({2.8f, 0.9f, 0}).x && !isEnemySeen; ++x)
    {
        isEnemySeen = IsReddish(At(picture, {x, Project({0, 0.9f, 0}).y}));
    }
    EXPECT_TRUE(isEnemySeen);
    // Full health: the player's pips are filled at the far left, the enemy's from the far right inward.
    for (const float x : {-4.5f, -3.3f})
    {
        EXPECT_TRUE(IsGreenish(At(picture, Project({x, 4.15f, 0})))) << x;
    }
    for (const float x : {4.5f, 1.2f})
    {
        EXPECT_TRUE(IsReddish(At(picture, Project({x, 4.15f, 0})))) << x;
    }
    // Empty queue slots: the inside of a frame is dark, not the clear colour or an icon.
    const sPixel& slot = At(picture, Project({-4.15f, 3.55f, 0}));
    EXPECT_FALSE(IsNear(slot, kClearPixel)) << DescribePixel(slot);
    EXPECT_FALSE(IsReddish(slot)) << DescribePixel(slot);
    // The floor below the fighters, and the sky above the pillars.
    EXPECT_FALSE(IsNear(At(picture, {kWidth / 2, kHeight - 20}), kClearPixel));
    EXPECT_TRUE(IsNear(At(picture, {kWidth / 2, 40}), kClearPixel));

    ASSERT_EQ(PressUntilExit(game, window, "Escape"), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(),
        {"Created main window \"Vantrel -- OpenGL\"", "Set main window resolution to 1280 x 960",
            "Vantrel was initialized", "The application was successfully initialized", "Destroyed main window",
            "Vantrel was cleaned up", "Unregistered main window class", "Closing log file"}))
        << Describe();
}

TEST_F(cGameRunTest, TabSwapsTheKeyLayoutAndTheTitleSaysSo)
{
    LinkData();
    cGame game;
    ASSERT_TRUE(game.IsStarted());
    const Window window = display.WaitForWindow(game.GetPid(), kStartTitle);
    ASSERT_NE(window, 0u) << Describe();

    // The enemy may score meanwhile: only the layout part of the title is certain.
    const auto isLayoutB = [](const std::string& name) {
        return name.find("  |  Layout B: Left/Right move, Z light, X heavy, C dodge, Up jump  |  ") != std::string::npos;
    };
    Window swapped = 0;
    for (int attempt = 0; attempt < 5 && swapped == 0; ++attempt)
    {
        PressKey(window, "Tab");
        swapped = display.WaitForWindow(game.GetPid(), isLayoutB, kRetryTime);
    }
    EXPECT_EQ(swapped, window) << Describe();
    ASSERT_EQ(PressUntilExit(game, window, "Escape"), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(), {"Vantrel was initialized", "Switched to key layout B",
                                                "Vantrel was cleaned up"}))
        << Describe();
}

TEST_F(cGameRunTest, TheDemoPlaysARoundToItsEndAndTheTitleShowsTheResult)
{
    LinkData();
    cGame game("1");
    ASSERT_TRUE(game.IsStarted());
    const Window window = display.WaitForWindow(game.GetPid(), kStartTitle);
    ASSERT_NE(window, 0u) << Describe();

    const Window finished = display.WaitForWindow(game.GetPid(), [](const std::string& name) {
        return name.find("  YOU WIN! (R: next round)  |  ") != std::string::npos ||
               name.find("  YOU LOSE (R: try again)  |  ") != std::string::npos;
    });
    EXPECT_EQ(finished, window) << Describe();

    ASSERT_EQ(PressUntilExit(game, window, "Escape"), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(), {"Vantrel was initialized (demo mode)", "Vantrel was cleaned up"}))
        << Describe();
}

TEST_F(cGameRunTest, WithoutItsDataTheGameTellsTheUserAndExitsWithOne)
{
    cGame game;
    ASSERT_TRUE(game.IsStarted());

    // The box is found by its caption: it need not name its process.
    const Window box = display.WaitForWindow(0, "Message to User");
    ASSERT_NE(box, 0u) << Describe();
    ASSERT_EQ(PressUntilExit(game, box, "Return"), 1) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"Created main window \"Vantrel -- OpenGL\"",
                                           "Application initialization failed!", "Vantrel was cleaned up",
                                           "Closing log file"}))
        << Describe();
    EXPECT_FALSE(ContainsInOrder(lines, {"The application was successfully initialized"}));
    EXPECT_FALSE(ContainsInOrder(lines, {"Vantrel was initialized"}));
}

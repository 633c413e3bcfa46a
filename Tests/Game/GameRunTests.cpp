// The game itself, run as a child process on the X display from a folder that holds the built data: its log,
// its exit code, its window title, the picture in its window and real key presses. A child that hangs is
// killed and fails the test.

#include <Graphics/Math.h>
#include <Support/DesktopTest.posix.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using tevrak::test::cChildProcess;
using tevrak::test::kTimedOut;
using tevrak::test::ReadWholeFile;
using tevrak::test::sPixel;

namespace
{
    constexpr auto kRetryTime = std::chrono::seconds(3);
    constexpr int kWidth = 1280;
    constexpr int kHeight = 960;

    const std::string kStartTitle = "Vantrel  |  You 0 - 0 Enemy  |  Layout A: A/D move, J light, K heavy, L dodge, "
                                    "Space jump  |  Tab: swap layout  R: restart";
    const std::string kLayoutBTitle = "Vantrel  |  You 0 - 0 Enemy  |  Layout B: Left/Right move, Z light, X heavy, "
                                      "C dodge, Up jump  |  Tab: swap layout  R: restart";

    // The game started in the working folder, with VANTREL_AUTOPLAY set to demoSwitch or not set at all.
    class cGame : public cChildProcess
    {
    public:
        explicit cGame(const char* demoSwitch = nullptr) : cChildProcess({VANTREL_GAME_PATH}, Environment(demoSwitch)) {}

    private:
        static std::vector<std::string> Environment(const char* demoSwitch)
        {
            // Under the address sanitizer the game is checked for memory errors but not for leaks: once SDL has
            // talked to D-Bus about the focused window, it unloads libdbus at shut-down and leaves blocks behind
            // whose allocating library can no longer be named or suppressed. The game's own leaks are checked
            // where it runs inside a test process (the frame allocation test).
            std::string sanitizerOptions = "ASAN_OPTIONS=detect_leaks=0";
            std::vector<std::string> environment;
            for (std::string& variable : tevrak::test::GetEnvironment())
            {
                if (variable.rfind("ASAN_OPTIONS=", 0) == 0)
                {
                    sanitizerOptions = variable + ":detect_leaks=0";
                }
                else if (variable.rfind("VANTREL_AUTOPLAY=", 0) != 0)
                {
                    environment.push_back(std::move(variable));
                }
            }
            environment.push_back(sanitizerOptions);
            if (demoSwitch != nullptr)
            {
                environment.push_back(std::string("VANTREL_AUTOPLAY=") + demoSwitch);
            }
            return environment;
        }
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

    class cGameRunTest : public tevrak::test::cDesktopTest
    {
    protected:
        // The game samples the keys once per frame: a key is held long enough for frames to see it down.
        static bool PressKey(unsigned long window, const std::string& key)
        {
            const std::string command = "xdotool windowfocus --sync " + std::to_string(window) + " keydown " + key +
                                        " sleep 0.25 keyup " + key + " >/dev/null 2>&1";
            return std::system(command.c_str()) == 0;
        }

        // Presses the key in the window until the game has ended (other programs on the display may take the
        // focus away between the focus and the key); the exit code, or kTimedOut.
        static int PressUntilExit(cGame& game, unsigned long window, const std::string& key)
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
        std::vector<sPixel> WaitForPicture(unsigned long window)
        {
            const auto deadline = std::chrono::steady_clock::now() + tevrak::test::kChildTimeLimit;
            while (std::chrono::steady_clock::now() < deadline)
            {
                std::vector<sPixel> picture = display.TakePicture(window, kWidth, kHeight);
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

    };
}

TEST_F(cGameRunTest, TheGameShowsTheDuelUnderItsTitleAndEscapeQuitsWithExitCodeZero)
{
    LinkData(TEVRAK_DATA_DIR);
    cGame game;
    ASSERT_TRUE(game.IsStarted());

    const unsigned long window = display.WaitForWindow(game.GetPid(), kStartTitle);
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
    LinkData(TEVRAK_DATA_DIR);
    cGame game;
    ASSERT_TRUE(game.IsStarted());
    const unsigned long window = display.WaitForWindow(game.GetPid(), kStartTitle);
    ASSERT_NE(window, 0u) << Describe();

    // The enemy may score meanwhile: only the layout part of the title is certain.
    const auto isLayoutB = [](const std::string& name) {
        return name.find("  |  Layout B: Left/Right move, Z light, X heavy, C dodge, Up jump  |  ") != std::string::npos;
    };
    unsigned long swapped = 0;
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
    LinkData(TEVRAK_DATA_DIR);
    cGame game("1");
    ASSERT_TRUE(game.IsStarted());
    const unsigned long window = display.WaitForWindow(game.GetPid(), kStartTitle);
    ASSERT_NE(window, 0u) << Describe();

    const unsigned long finished = display.WaitForWindow(game.GetPid(), [](const std::string& name) {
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
    const unsigned long box = display.WaitForWindow(0, "Message to User");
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

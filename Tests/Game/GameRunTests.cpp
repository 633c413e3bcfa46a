// The game itself, run as a child process on the X display from a folder that holds the built data: its log,
// its exit code, its window title, the picture in its window and real key presses. A child that hangs is
// killed and fails the test.

#include "GameScene.h"

#include <Support/DesktopTest.posix.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using tevrak::test::cChildProcess;
using tevrak::test::ContainsInOrder;
using tevrak::test::kTimedOut;
using tevrak::test::ReadWholeFile;
using tevrak::test::sPixel;
using tevrak::test::SplitLines;
using namespace tevrak::test::scene;

namespace
{
    constexpr auto kRetryTime = std::chrono::seconds(3);

    const std::string kStartTitle = "Vantrel  |  You 0 - 0 Enemy  |  Layout A: A/D move, J light, K heavy, L dodge, "
                                    "Space jump  |  Tab: swap layout  R: restart";
    const std::string kLayoutBTitle = "Vantrel  |  You 0 - 0 Enemy  |  Layout B: Left/Right move, Z light, X heavy, "
                                      "C dodge, Up jump  |  Tab: swap layout  R: restart";

    // The enemy may score meanwhile: only the layout part of the title is certain.
    bool ShowsLayoutA(const std::string& title)
    {
        return title.find("  |  Layout A: A/D move, J light, K heavy, L dodge, Space jump  |  ") != std::string::npos;
    }
    bool ShowsLayoutB(const std::string& title)
    {
        return title.find("  |  Layout B: Left/Right move, Z light, X heavy, C dodge, Up jump  |  ") !=
               std::string::npos;
    }

    // The game started in the working folder, with VANTREL_AUTOPLAY set to demoSwitch or not set at all.
    class cGame : public cChildProcess
    {
    public:
        explicit cGame(const char* demoSwitch = nullptr) : cChildProcess({VANTREL_GAME_PATH}, Environment(demoSwitch)) {}

    private:
        static std::vector<std::string> Environment(const char* demoSwitch)
        {
            std::vector<std::string> environment = tevrak::test::GetGameEnvironment();
            if (demoSwitch != nullptr)
            {
                environment.push_back(std::string("VANTREL_AUTOPLAY=") + demoSwitch);
            }
            return environment;
        }
    };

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

        // Presses Tab in the window until the game's title shows layout B; the window with that title, or 0.
        unsigned long SwapLayout(const cGame& game, unsigned long window)
        {
            unsigned long swapped = 0;
            for (int attempt = 0; attempt < 5 && swapped == 0; ++attempt)
            {
                PressKey(window, "Tab");
                swapped = display.WaitForWindow(game.GetPid(), ShowsLayoutB, kRetryTime);
            }
            return swapped;
        }

        // A copy of the game started from a folder of its own, with its own log and replays.
        static std::unique_ptr<cGame> StartInFolder(const std::string& folder)
        {
            std::filesystem::create_directory(folder);
            std::filesystem::current_path(folder);
            LinkData(TEVRAK_DATA_DIR);
            auto game = std::make_unique<cGame>();
            std::filesystem::current_path("..");
            return game;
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
    ExpectTheDuelAtItsStart(picture);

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

    EXPECT_EQ(SwapLayout(game, window), window) << Describe();
    ASSERT_EQ(PressUntilExit(game, window, "Escape"), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(), {"Vantrel was initialized", "Switched to key layout B",
                                                "Vantrel was cleaned up"}))
        << Describe();
}

TEST_F(cGameRunTest, TwoCopiesSideBySideEachTakeKeysAndSetTheTitleOnlyForTheirOwnWindow)
{
    const std::unique_ptr<cGame> first = StartInFolder("first");
    const std::unique_ptr<cGame> second = StartInFolder("second");
    ASSERT_TRUE(first->IsStarted());
    ASSERT_TRUE(second->IsStarted());
    const unsigned long firstWindow = display.WaitForWindow(first->GetPid(), kStartTitle);
    const unsigned long secondWindow = display.WaitForWindow(second->GetPid(), kStartTitle);
    ASSERT_NE(firstWindow, 0u);
    ASSERT_NE(secondWindow, 0u);

    // Tab in the first window swaps the first copy's layout alone, then Tab in the second the second's alone.
    EXPECT_EQ(SwapLayout(*first, firstWindow), firstWindow);
    EXPECT_EQ(display.WaitForWindow(second->GetPid(), ShowsLayoutA, kRetryTime), secondWindow);
    EXPECT_EQ(SwapLayout(*second, secondWindow), secondWindow);
    EXPECT_EQ(display.WaitForWindow(first->GetPid(), ShowsLayoutB, kRetryTime), firstWindow);

    EXPECT_EQ(PressUntilExit(*first, firstWindow, "Escape"), 0);
    EXPECT_EQ(PressUntilExit(*second, secondWindow, "Escape"), 0);
    for (const char* folder : {"first", "second"})
    {
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(std::string(folder) + "/tevrak.log"));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Switched to key layout B"), 1) << folder;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Switched to key layout A"), 0) << folder;
        EXPECT_TRUE(ContainsInOrder(lines, {"Vantrel was cleaned up", "Closing log file"})) << folder;
    }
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

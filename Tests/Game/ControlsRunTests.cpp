// The Controls menu of the real game with real key events, on either back end: a rebind made in the menu is
// kept in the keys file, and at the next start the new key strikes while the old one does not, as the recorded
// replay and vantrel-sim confirm.

#include "ReplayRunTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;
using namespace tevrak::test::scene;

namespace
{
    constexpr auto kHold = std::chrono::milliseconds(400);

    size_t CountOf(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        {
            ++count;
        }
        return count;
    }
}

TEST_F(cReplayRunTest, ALightAttackBoundToUInTheControlsMenuIsKeptAndAtTheNextStartUStrikesAndJDoesNot)
{
    AddData(TEVRAK_DATA_DIR);
    {
        cGame game;
        const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
        ASSERT_TRUE(window);
        ASSERT_FALSE(WaitForPicture(window).empty()) << Describe();
        const auto isMenuShown = [](const std::vector<sPixel>& picture) {
            return CountWhitePixels(picture, kPausedBox) > 2000 && CountWhitePixels(picture, kMenuBox) > 2000;
        };
        ASSERT_FALSE(PressUntilShown(window, "p", isMenuShown).empty()) << "the menu never showed\n" << Describe();
        // Controls (Up twice from Resume), then Light attack (Down twice), then U.
        for (const char* key : {"Up", "Up", "Return", "Down", "Down", "Return", "u"})
        {
            HoldKey(window, key, kHold);
        }
        ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();
    }
    const std::vector<std::string> firstLog = LogLines();
    EXPECT_TRUE(ContainsInOrder(firstLog, {"Bound LightAttack to U", "Wrote the controls to keys.txt",
                                           "Vantrel was cleaned up"}))
        << Describe();
    EXPECT_NE(ReadWholeFile("keys.txt").find("\nLightAttack = MouseLeft, U ; X\n"), std::string::npos)
        << ReadWholeFile("keys.txt");
    std::filesystem::remove_all("replays");
    std::filesystem::remove("tevrak.log");

    cGame game;
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    ASSERT_FALSE(WaitForPicture(window).empty()) << Describe();
    // Once a layout swap shows in the title the keys reach the game; back in layout A the player's keys are there.
    ASSERT_TRUE(SwapLayout(desktop, game, window)) << Describe();
    sDesktopWindow back;
    for (int attempt = 0; attempt < 5 && !back; ++attempt)
    {
        desktop.PressKey(window, "Tab");
        back = desktop.WaitForWindow(game, ShowsLayoutA, 3 * kRetryTime);
    }
    ASSERT_TRUE(back) << Describe();
    HoldKey(window, "j", kHold);
    HoldKey(window, "u", kHold);
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();

    EXPECT_TRUE(ContainsInOrder(LogLines(), {"Read the controls from keys.txt", "Vantrel was initialized"}))
        << Describe();
    const std::string path = TheReplay();
    ASSERT_NE(path, "") << Describe();
    const std::string replay = ReadWholeFile(path);
    EXPECT_EQ(CountOf(replay, " LightAttack Pressed\n"), 1u) << "U strikes once and J never\n" << replay;
    ExpectTheReplayToMatch(path);
}

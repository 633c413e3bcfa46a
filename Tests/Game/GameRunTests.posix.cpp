// The game on the X display: what its log says of a run, and a start without its data.

#include "GameRunTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

namespace tevrak::test::game
{
    void ExpectTheLogOfARunQuitWithEscape(std::vector<std::string> lines, const std::string& description)
    {
        EXPECT_TRUE(ContainsInOrder(lines,
            {"Created main window \"Vantrel -- OpenGL\"", "Set main window resolution to 1280 x 960",
                "Vantrel was initialized", "The application was successfully initialized", "Destroyed main window",
                "Vantrel was cleaned up", "Unregistered main window class", "Closing log file"}))
            << description;
    }
}

TEST_F(cGameRunTest, WithoutItsDataTheGameTellsTheUserAndExitsWithOne)
{
    cGame game;
    ASSERT_TRUE(game.IsStarted());

    // The box is found by its caption: it need not name its process.
    const sDesktopWindow box = desktop.WaitForMessageBox(game);
    ASSERT_TRUE(box) << Describe();
    ASSERT_EQ(PressUntilExit(desktop, game, box, "Return"), 1) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"Created main window \"Vantrel -- OpenGL\"",
                                           "Application initialization failed!", "Vantrel was cleaned up",
                                           "Closing log file"}))
        << Describe();
    EXPECT_FALSE(ContainsInOrder(lines, {"The application was successfully initialized"}));
    EXPECT_FALSE(ContainsInOrder(lines, {"Vantrel was initialized"}));
}

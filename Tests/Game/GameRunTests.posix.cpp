// The game on the X display: what its log says of a run, and a start without its data.

#include "GameRunTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

namespace tevrak::test::game
{
    // SDL's buffers are counted late by the time between its device thread's calls, which a busy machine
    // stretches.
    const sAudioLog kAudioLog = {
        std::regex("Sound plays through SDL's disk audio driver: 48000 Hz, 2 channels, 480 frames a buffer"),
        std::regex(
            R"(SDL failed to open an audio output device \(driver alsa\), so the game plays without sound: .+)"),
        std::regex(R"(The audio output played [1-9]\d* buffers, \d+ of them late \(underruns\))"),
        "ALSA lib "};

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

// No sound is never a failure: the game plays on in silence and its log says why.
TEST_F(cGameRunTest, WithSoundOffOrNoUsableAudioDriverTheGamePlaysSilentlyAndTheLogSaysWhy)
{
    struct sCase
    {
        const char* settings;
        const char* environment;
        const char* reason;  // the start of the log's line
    };
    const sCase cases[] = {
        {"sound = false\n", "SDL_AUDIODRIVER=disk", "Sound is off in the user settings"},
        {"", "SDL_AUDIODRIVER=no-such-driver", "SDL failed to start its audio, so the game plays without sound: "},
    };
    AddData(TEVRAK_DATA_DIR);
    for (const sCase& soundCase : cases)
    {
        SCOPED_TRACE(soundCase.reason);
        WriteRunTestSettings();
        WriteWholeFile("settings.ini", ReadWholeFile("settings.ini") + soundCase.settings);
        std::filesystem::remove("tevrak.log");
        cGame game({}, nullptr, {soundCase.environment, "SDL_DISKAUDIOFILE=played.raw"});
        const sDesktopWindow window = WaitForTheWindow(game, kStartTitle);
        ASSERT_TRUE(window);
        ASSERT_FALSE(WaitForPicture(window).empty()) << Describe();
        ASSERT_EQ(PressUntilExit(desktop, game, window, "Escape"), 0) << Describe();

        const std::vector<std::string> lines = LogLines();
        const auto startsWith = [&](const std::string& start) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.rfind(start, 0) == 0; });
        };
        EXPECT_TRUE(startsWith(soundCase.reason)) << Describe();
        EXPECT_FALSE(startsWith("Sound plays through")) << Describe();
        EXPECT_FALSE(std::filesystem::exists("played.raw")) << "no device was opened";
        ExpectTheLogOfARunQuitWithEscape(lines, Describe());
    }
}

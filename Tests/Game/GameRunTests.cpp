// The game itself, run as a child process on the desktop from a folder that holds the built data: its log,
// its exit code, its window title, the picture in its window and real key presses. A child that hangs is
// ended and fails the test.

#include "GameRunTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;
using namespace tevrak::test::scene;

// The plain run from start to exit: window, size, first picture, exit code, then log. The steps
// that later ones depend on are ASSERTs, so a failed start or a missing window ends the test
// there.
TEST_F(cGameRunTest, TheGameShowsTheDuelUnderItsTitleAndEscapeQuitsWithExitCodeZero)
{
    // The data has to be in the folder before cGame starts the child, since the game needs it
    // during start-up and exits with 1 without it.
    AddData(TEVRAK_DATA_DIR);
    cGame game;
    ASSERT_TRUE(game.IsStarted());

    const sDesktopWindow window = desktop.WaitForWindow(game, kStartTitle);
    ASSERT_TRUE(window) << Describe();
    int width = 0;
    int height = 0;
    desktop.GetSize(window, width, height);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);

    // A window can have its title before its first frame is drawn, so the picture is polled for.
    // It comes back empty when time runs out, and ExpectTheDuelAtItsStart indexes it without a
    // check, hence the ASSERT.
    const std::vector<sPixel> picture = WaitForPicture(window);
    ASSERT_FALSE(picture.empty()) << "the window never showed the clear colour";
    ExpectTheDuelAtItsStart(picture);

    ASSERT_EQ(PressUntilExit(desktop, game, window, "Escape"), 0) << Describe();
    // The log is read only after the child has exited, because the lines of the shut-down are
    // expected in it too.
    ExpectTheLogOfARunQuitWithEscape(LogLines(), Describe());
}

TEST_F(cGameRunTest, TabSwapsTheKeyLayoutAndTheTitleSaysSo)
{
    AddData(TEVRAK_DATA_DIR);
    cGame game;
    const sDesktopWindow window = WaitForTheWindow(game, kStartTitle);
    ASSERT_TRUE(window);

    ASSERT_EQ(PlayWithTheKeyboard(desktop, game, window), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(), {"Vantrel was initialized", "Switched to key layout B",
                                                "Vantrel was cleaned up"}))
        << Describe();
}

TEST_F(cGameRunTest, TwoCopiesSideBySideEachTakeKeysAndSetTheTitleOnlyForTheirOwnWindow)
{
    // StartInFolder steps into the new folder, starts the child there and steps back out, so
    // "second" is made beside "first". Each copy then writes a tevrak.log of its own, and both run
    // at the same time.
    const std::unique_ptr<cGame> first = StartInFolder("first");
    const std::unique_ptr<cGame> second = StartInFolder("second");
    ASSERT_TRUE(first->IsStarted());
    ASSERT_TRUE(second->IsStarted());
    const sDesktopWindow firstWindow = desktop.WaitForWindow(*first, kStartTitle);
    const sDesktopWindow secondWindow = desktop.WaitForWindow(*second, kStartTitle);
    ASSERT_TRUE(firstWindow);
    ASSERT_TRUE(secondWindow);

    // Tab in the first window swaps the first copy's layout alone, then Tab in the second the second's alone.
    EXPECT_EQ(SwapLayout(desktop, *first, firstWindow), firstWindow);
    // The other copy is checked after each swap. Here the second must still show A, and two lines
    // down the first must still show B, so a Tab that reached both windows shows up as a wrong
    // title.
    EXPECT_EQ(desktop.WaitForWindow(*second, ShowsLayoutA, kRetryTime), secondWindow);
    EXPECT_EQ(SwapLayout(desktop, *second, secondWindow), secondWindow);
    EXPECT_EQ(desktop.WaitForWindow(*first, ShowsLayoutB, kRetryTime), firstWindow);

    EXPECT_EQ(PressUntilExit(desktop, *first, firstWindow, "Escape"), 0);
    EXPECT_EQ(PressUntilExit(desktop, *second, secondWindow, "Escape"), 0);
    for (const char* folder : {"first", "second"})
    {
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(std::string(folder) + "/tevrak.log"));
        // One line for B and none for A mean that each copy swapped once in its whole run and
        // never went back.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Switched to key layout B"), 1) << folder;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Switched to key layout A"), 0) << folder;
        EXPECT_TRUE(ContainsInOrder(lines, {"Vantrel was cleaned up", "Closing log file"})) << folder;
    }
}

// P pauses under PAUSED with the pause menu beside the duel and resumes it; the menu is walked with real keys:
// Up from the first item chooses the last, Quit.
TEST_F(cGameRunTest, PPausesTheRoundUnderPausedWithThePauseMenuBesideItPResumesAndTheMenusQuitEndsTheGame)
{
    AddData(TEVRAK_DATA_DIR);
    cGame game;
    const sDesktopWindow window = WaitForTheWindow(game, kStartTitle);
    ASSERT_TRUE(window);
    ASSERT_FALSE(WaitForPicture(window).empty()) << Describe();
    const std::vector<sPixel> playing = desktop.TakePicture(window, kWidth, kHeight);
    EXPECT_EQ(CountWhitePixels(playing, kPausedBox), 0);
    EXPECT_EQ(CountWhitePixels(playing, kMenuBox), 0);

    // PAUSED's letters and the menu's items fill a good part of their boxes; the choice starts on the first row.
    const auto isMenuShown = [](const std::vector<sPixel>& picture) {
        return CountWhitePixels(picture, kPausedBox) > 2000 && CountWhitePixels(picture, kMenuBox) > 2000;
    };
    const std::vector<sPixel> paused = PressUntilShown(window, "p", isMenuShown);
    ASSERT_FALSE(paused.empty()) << "PAUSED and the menu never showed\n" << Describe();
    EXPECT_EQ(CountWhitePixels(paused, kMenuLastRowMarkerBox), 0);

    // Nothing moves while paused, though the enemy was walking in.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(desktop.TakePicture(window, kWidth, kHeight) == paused);

    const bool isResumed = !PressUntilShown(window, "p", [](const std::vector<sPixel>& picture) {
                                return CountWhitePixels(picture, kPausedBox) == 0 &&
                                       CountWhitePixels(picture, kMenuBox) == 0;
                            }).empty();
    ASSERT_TRUE(isResumed) << "PAUSED or the menu stayed";

    ASSERT_FALSE(PressUntilShown(window, "p", isMenuShown).empty()) << "the menu never showed again\n" << Describe();
    const std::vector<sPixel> onQuit = PressUntilShown(window, "Up", [](const std::vector<sPixel>& picture) {
        return CountWhitePixels(picture, kMenuLastRowMarkerBox) > 30;
    });
    ASSERT_FALSE(onQuit.empty()) << "the choice never moved to Quit\n" << Describe();
    ASSERT_EQ(PressUntilExit(desktop, game, window, "Return"), 0) << Describe();
    ExpectTheLogOfARunQuitWithEscape(LogLines(), Describe());
}

// The options changed in the menus with real keys are written into settings.ini beside the player's own lines,
// and the next start takes them.
TEST_F(cGameRunTest, OptionsChangedInTheMenusAreKeptInTheSettingsFileForTheNextStart)
{
    AddData(TEVRAK_DATA_DIR);
    const std::string comment = "-- the player's own note\n";
    const std::string started = ReadWholeFile("settings.ini") + comment;
    WriteWholeFile("settings.ini", started);
    {
        cGame game;
        const sDesktopWindow window = WaitForTheWindow(game, kStartTitle);
        ASSERT_TRUE(window);
        ASSERT_FALSE(WaitForPicture(window).empty()) << Describe();
        ASSERT_FALSE(PressUntilShown(window, "p", [](const std::vector<sPixel>& picture) {
                         return CountWhitePixels(picture, kPausedBox) > 2000 &&
                                CountWhitePixels(picture, kMenuBox) > 2000;
                     }).empty())
            << "the menu never showed\n" << Describe();
        // Options (Up three times from Resume); the volume a step down; the frame data on; then Escape quits from
        // the menu. Each key is held for several of the slowest back end's frames.
        for (const char* const key :
             {"Up", "Up", "Up", "Return", "Down", "Left", "Down", "Down", "Down", "Down", "Return"})
        {
            desktop.WaitForFocus(window);
            ASSERT_TRUE(desktop.PressKey(window, key, std::chrono::milliseconds(400))) << key;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_EQ(PressUntilExit(desktop, game, window, "Escape"), 0) << Describe();
        EXPECT_TRUE(ContainsInOrder(LogLines(), {"Set soundVolume to 90", "Set frameData to true",
                                                 "Saved soundVolume = 90, frameData = true in the user settings file "
                                                 "\"settings.ini\"",
                                                 "Vantrel was cleaned up"}))
            << Describe();
    }
    ASSERT_EQ(ReadWholeFile("settings.ini"), started + "soundVolume = 90\nframeData = true\n");

    std::filesystem::remove("tevrak.log");
    cGame again;
    const sDesktopWindow window = WaitForTheWindow(again, kStartTitle);
    ASSERT_TRUE(window);
    ASSERT_FALSE(WaitForPicture(window).empty()) << Describe();
    ASSERT_EQ(PressUntilExit(desktop, again, window, "Escape"), 0) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"User settings turned the frame-data display on",
                                        "User settings defined sound volume of 90", "Vantrel was initialized"}))
        << Describe();
    EXPECT_FALSE(ContainsInOrder(lines, {"Saved "})) << "nothing changed, nothing written";
}

// With vertical sync asked for, the back end presents in step with the display, or says why it can't (Mesa's
// software renderer on a virtual X display can't) and plays on without it.
TEST_F(cGameRunTest, WithVerticalSyncOnTheDemoPlaysARoundToItsEndAndTheTitleShowsTheResult)
{
    AddData(TEVRAK_DATA_DIR);
    WriteWholeFile("settings.ini", ReadWholeFile("settings.ini") + "vsync = true\n");
    cGame game({}, "1");
    const sDesktopWindow window = WaitForTheWindow(game, kStartTitle);
    ASSERT_TRUE(window);

    const sDesktopWindow finished = desktop.WaitForWindow(game, [](const std::string& title) {
        return title.find("  YOU WIN! (R: next round)  |  ") != std::string::npos ||
               title.find("  YOU LOSE (R: try again)  |  ") != std::string::npos;
    });
    EXPECT_EQ(finished, window) << Describe();

    ASSERT_EQ(PressUntilExit(desktop, game, window, "Escape"), 0) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"User settings turned the vertical sync on",
                                        "Vantrel was initialized (demo mode)", "Vantrel was cleaned up"}))
        << Describe();
    const bool isVsyncReported = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Frames are presented in step with the display (", 0) == 0 ||
               line.rfind("OpenGL can't present in step with this display (", 0) == 0;
    });
    EXPECT_TRUE(isVsyncReported) << Describe();
}

namespace
{
    constexpr const char* kSoundPlayed = "[sound played]";

    // Replaces each audio line with a fixed name, so that the test can count and order lines by
    // plain equality on either back end. For example, "The audio output played 412 buffers, 0 of
    // them late (underruns)" becomes "[sound played]". The regex must match the whole line; a line
    // that differs keeps its text and is then missed by the counts.
    std::vector<std::string> NameAudioLines(std::vector<std::string> lines)
    {
        for (std::string& line : lines)
        {
            if (std::regex_match(line, kAudioLog.started))
            {
                line = kSoundStarted;
            }
            else if (std::regex_match(line, kAudioLog.noDevice))
            {
                line = kNoAudioDevice;
            }
            else if (std::regex_match(line, kAudioLog.played))
            {
                line = kSoundPlayed;
            }
        }
        return lines;
    }

    // Whatever the sample format the device was opened with, silence is all zero bytes.
    bool IsSoundRecorded()
    {
        // Read afresh on each call, since the game is still running while the test polls. An empty
        // recording counts as silence.
        const std::string recording = ReadWholeFile(kSoundRecording);
        return std::any_of(recording.begin(), recording.end(), [](const char byte) { return byte != 0; });
    }
}

TEST_P(cGameSoundRunTest, TheDemoStartsPlaysAndQuitsAndTheLogSaysWhatBecameOfItsSound)
{
    const sSoundRun& run = GetParam();
    const bool isStarted = run.startLine == kSoundStarted;
    AddData(TEVRAK_DATA_DIR);
    if (!run.isSoundOn)
    {
        WriteWholeFile("settings.ini", ReadWholeFile("settings.ini") + "sound = false\n");
    }
    cGame game({}, "1", {}, run.device);
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    ASSERT_FALSE(WaitForPicture(window).empty()) << Describe();
    if (isStarted)
    {
        // The demo's first moves are heard.
        const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
        while (!IsSoundRecorded() && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        EXPECT_TRUE(IsSoundRecorded()) << "the device played nothing but silence\n" << Describe();
    }
    ASSERT_EQ(PressUntilExit(desktop, game, window, "Escape"), 0) << Describe();

    const std::vector<std::string> lines = NameAudioLines(LogLines());
    // The settings are read as the game starts; the device is looked for once the first frame is on the screen.
    std::vector<std::string> expected = {"Vantrel was initialized (demo mode)",
                                         "The application was successfully initialized", "Vantrel was cleaned up",
                                         "Closing log file"};
    expected.insert(expected.begin() + (run.startLine == kSoundOff ? 0 : 2), run.startLine);
    EXPECT_TRUE(ContainsInOrder(lines, expected)) << Describe();
    for (const std::string audioLine : {kSoundStarted, kNoAudioDevice, kSoundOff})
    {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), audioLine), audioLine == run.startLine ? 1 : 0)
            << audioLine << "\n" << Describe();
    }
    // Only an output that started tells what it played, once the loop has ended.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kSoundPlayed), isStarted ? 1 : 0) << Describe();
    if (isStarted)
    {
        EXPECT_TRUE(ContainsInOrder(lines, {"The application was successfully initialized", kSoundPlayed,
                                               "Vantrel was cleaned up"}))
            << Describe();
    }
    else if (run.device == eAudioDevice::Recording)
    {
        // The device was there, and it makes its file once it is opened.
        EXPECT_FALSE(std::filesystem::exists(kSoundRecording)) << "the audio device was opened";
    }
    // The log's line says why there is no sound: the sound library's own complaints stay off the terminal.
    if (!kAudioLog.libraryNoise.empty())
    {
        EXPECT_EQ(ReadWholeFile("stderr.txt").find(kAudioLog.libraryNoise), std::string::npos) << Describe();
    }
}

// The demo with an audio device and without one; each back end may add runs of its own.
const sSoundRun kAudioDeviceRuns[] = {
    {"WithAnAudioDevice", eAudioDevice::Recording, true, kSoundStarted},
    {"WithoutAnAudioDevice", eAudioDevice::None, true, kNoAudioDevice},
};
// The case's name becomes the end of the test's name, so it must be unique within the suite and
// made of letters, digits or underscores. The prefix AudioDevices keeps these runs apart from
// those a back end adds under its own prefix.
INSTANTIATE_TEST_SUITE_P(AudioDevices, cGameSoundRunTest, ::testing::ValuesIn(kAudioDeviceRuns),
                         [](const ::testing::TestParamInfo<sSoundRun>& run) { return std::string(run.param.name); });

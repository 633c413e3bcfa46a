// Replays of the real game on the X display: a session played with real key events, pauses and frame steps
// included, is recorded and checked by vantrel-sim, the headless runner reaches the same end from the same
// inputs and writes the sound track the game played, a replay plays in the window to a match, and a run killed
// midway or unable to create its file still leaves what it promised.

#include "OwnDisplay.posix.h"
#include "ReplayRunTest.h"

#include <Audio/SoundFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

namespace
{
    constexpr int kWidth = 1280;
    constexpr int kHeight = 960;

    // Under ThreadSanitizer the game runs many times slower, and its steps keep falling behind the clock and
    // catching up: there the sound the game played is compared with the sound track by which sounds start, not
    // by when.
#if defined(__SANITIZE_THREAD__)
    constexpr bool kIsSoundTimingCompared = false;
#else
    constexpr bool kIsSoundTimingCompared = true;
#endif

    bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& start)
    {
        for (const std::string& line : lines)
        {
            if (line.rfind(start, 0) == 0)
            {
                return true;
            }
        }
        return false;
    }

    // Where sounds start in 16-bit stereo samples at 48 kHz, in milliseconds from the first: a 5 ms window
    // loud enough to hear and six times louder than the windows just before it, and no earlier start within
    // 20 ms (a sound's own attack).
    std::vector<int> FindSoundStarts(const int16_t* const samples, const size_t frameCount)
    {
        constexpr size_t kWindowFrames = 240;
        std::vector<double> energies;
        for (size_t start = 0; start + kWindowFrames <= frameCount; start += kWindowFrames)
        {
            double energy = 0.0;
            for (size_t i = start * 2; i < (start + kWindowFrames) * 2; ++i)
            {
                energy += static_cast<double>(samples[i]) * samples[i];
            }
            energies.push_back(energy / kWindowFrames);
        }
        std::vector<int> starts;
        for (size_t window = 4; window < energies.size(); ++window)
        {
            const double before = std::max({energies[window - 4], energies[window - 3], energies[window - 2]});
            const bool isNew = starts.empty() || static_cast<int>(window) * 5 - starts.back() > 20;
            if (energies[window] > 1e5 && energies[window] > 6 * before && isNew)
            {
                starts.push_back(static_cast<int>(window) * 5);
            }
        }
        for (size_t i = starts.size(); i-- > 0;)
        {
            starts[i] -= starts[0];
        }
        return starts;
    }

    std::string Starts(const char* const what, const std::vector<int>& starts)
    {
        std::string text = std::string(what) + ":";
        for (const int start : starts)
        {
            text += " " + std::to_string(start);
        }
        return text + "\n";
    }

    // "# end STEPS STATE" of a replay's text, without its line break.
    std::string EndLine(const std::string& replay)
    {
        const size_t start = replay.rfind("\n# end ");
        return start == std::string::npos ? "" : replay.substr(start + 1, replay.size() - start - 2);
    }
}

void cReplayRunTest::HoldKey(const sDesktopWindow window, const std::string& key, const std::chrono::milliseconds time)
{
    EXPECT_TRUE(desktop.PressKey(window, key, time)) << key;
}

TEST_F(cReplayRunTest, APlayedSessionIsRecordedAndTheHeadlessRunnerReachesTheSameEndFromItsInputs)
{
    AddData(TEVRAK_DATA_DIR);
    cGame game;
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);

    // The window is there before the game has loaded its data: keys pressed before its first picture reach no step.
    ASSERT_FALSE(WaitForPicture(window).empty()) << Describe();
    // Long enough for a frame to see each key even under ThreadSanitizer on a swamped machine.
    constexpr auto kHold = std::chrono::milliseconds(700);
    for (const char* key : {"d", "j", "k", "l", "Space"})
    {
        HoldKey(window, key, kHold);
    }
    // Left moves only in layout B.
    ASSERT_TRUE(SwapLayout(desktop, game, window)) << Describe();
    HoldKey(window, "Left", kHold);
    // A pause with two frame steps in it, ended by the restart if its second P went unseen.
    for (const char* key : {"p", "period", "period", "p"})
    {
        HoldKey(window, key, kHold);
    }
    HoldKey(window, "r", kHold);
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();

    const std::string path = TheReplay();
    ASSERT_NE(path, "") << Describe();
    const std::string replay = ReadWholeFile(path);
    EXPECT_EQ(replay.rfind("# vantrel replay 1\n", 0), 0u) << replay;
    for (const char* line : {" MoveRight Held\n", " LightAttack Pressed\n", " HeavyAttack Pressed\n",
                             " Dodge Pressed\n", " Jump Pressed\n", " MoveLeft Held\n", " Restart Pressed\n"})
    {
        EXPECT_NE(replay.find(line), std::string::npos) << line << " in\n" << replay;
    }
    EXPECT_EQ(replay.find("SwapLayout"), std::string::npos) << "layout swaps don't change the duel";
    EXPECT_EQ(replay.find("Quit"), std::string::npos);
    for (const char* practice : {"Pause", "FrameStep", "FrameData"})
    {
        EXPECT_EQ(replay.find(practice), std::string::npos) << "the practice tools don't change the duel";
    }
    EXPECT_TRUE(ContainsInOrder(LogLines(), {"Recording this run in \"" + path + "\"", "Vantrel was cleaned up"}))
        << Describe();

    ExpectTheReplayToMatch(path);

    // The recorded events are a script as they stand: run for as many steps, the runner ends where the game did.
    const std::string end = EndLine(replay);
    ASSERT_NE(end, "") << replay;
    const std::string steps = end.substr(6, end.find(' ', 6) - 6);
    const sProgramRun scripted = RunSim({"--script", path, "--frames", steps, "--record", "sim.replay"});
    ASSERT_EQ(scripted.exitCode, 0) << scripted.errors;
    const std::vector<std::string> states = SplitLines(scripted.output);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ("# end " + steps + " " + states.back(), end);
    EXPECT_EQ(EndLine(ReadWholeFile("sim.replay")), end);
}

TEST_F(cReplayRunTest, ADemoRunIsRecordedAsTheDemoAndReplaysExactly)
{
    AddData(TEVRAK_DATA_DIR);
    cGame game({}, "1");
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    std::this_thread::sleep_for(std::chrono::seconds(5));  // the demo closes in and fights
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();

    const std::string path = TheReplay();
    ASSERT_NE(path, "") << Describe();
    EXPECT_EQ(ReadWholeFile(path).rfind("# vantrel replay 1\n# demo\n", 0), 0u);
    ExpectTheReplayToMatch(path);
}

// SDL's disk driver writes what the game's audio device plays to a file, at about the pace a sound card would
// take it. The game starts each step's sounds in the first buffer mixed after the step, where the headless runner
// places them at the step's exact time, and the driver's pace drifts from the wall clock by several percent on a
// busy machine: so the two are compared by where each sound starts, aligned at the first, each gap from one start
// to the next agreeing within 100 ms plus 10 % (a frame, a buffer and the drift, with room for the frames a
// swamped machine delays). The script's sounds stand apart, so no two starts can be taken for one another, and
// the first comes after a second and a half: a game just started on a busy machine draws its first frames slowly,
// and its steps, held back, catch up with the clock in the second after (the player walks away meanwhile, so
// the enemy reaches it no sooner).
TEST_F(cReplayRunTest, TheSoundTheGamePlaysIsTheSoundTrackTheHeadlessRunnerWritesForTheSameSteps)
{
    AddData(TEVRAK_DATA_DIR);
    WriteWholeFile("s.script", "0-100 MoveLeft Held\n100 Jump Pressed\n160 Dodge Pressed\n210 HeavyAttack Pressed\n"
                               "265 LightAttack Pressed\n");
    const sProgramRun track = RunSim({"--script", "s.script", "--frames", "300", "--record", "watch.replay",
                                      "--wav", "track.wav"});
    ASSERT_EQ(track.exitCode, 0) << track.errors;

    const std::string capturePath = (std::filesystem::current_path() / "played.raw").string();
    cGame game({"--replay", "watch.replay"}, nullptr, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capturePath});
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    // The log is written in blocks, so the capture tells when the 5 s replay is over and its last sounds have
    // rung out: once it holds 7.5 s of sound, as the driver's pace lags the steps' on a busy machine.
    constexpr std::uintmax_t kCapturedFrames = 48000 * 15 / 2;
    constexpr std::uintmax_t kCapturedBytes = kCapturedFrames * 2 * sizeof(int16_t);
    const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
    std::error_code error;
    while ((!std::filesystem::exists(capturePath, error) ||
            std::filesystem::file_size(capturePath, error) < kCapturedBytes) &&
           std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();
    const std::string end = "The replay ended after 300 steps: the final state matches the recorded one";
    EXPECT_TRUE(ContainsInOrder(LogLines(), {"Vantrel was initialized",
                                             "Sound plays through SDL's disk audio driver: 48000 Hz, 2 channels, "
                                             "480 frames a buffer",
                                             end}))
        << Describe();

    tevrak::Audio::sSoundData written;
    ASSERT_TRUE(tevrak::Audio::LoadSoundFile("track.wav", written).IsSuccess());
    const std::vector<int> expected = FindSoundStarts(written.sound.samples, written.sound.frameCount);
    written.Release();
    const std::string played = ReadWholeFile("played.raw");
    std::vector<int16_t> playedSamples(played.size() / sizeof(int16_t));
    std::memcpy(playedSamples.data(), played.data(), playedSamples.size() * sizeof(int16_t));
    const std::vector<int> heard = FindSoundStarts(playedSamples.data(), playedSamples.size() / 2);

    const std::string starts = Starts("track", expected) + Starts("game", heard);
    ASSERT_GE(expected.size(), 5u) << "a jump and its landing, a dodge and two swings\n" << starts;
    ASSERT_EQ(heard.size(), expected.size()) << starts;
    for (size_t i = 1; kIsSoundTimingCompared && i < expected.size(); ++i)
    {
        const int gap = expected[i] - expected[i - 1];
        EXPECT_LE(std::abs(heard[i] - heard[i - 1] - gap), 100 + gap / 10) << starts;
    }
}

// The X server going away under the game (a session ending, a remote display lost) is no fault of the game's:
// it ends with exit code 1 and its whole log, saying why, and its replay is finished up to the last step.
TEST_F(cReplayRunTest, WhenItsDisplayGoesAwayTheGameFinishesItsReplayAndItsLogAndExitsWithOne)
{
    AddData(TEVRAK_DATA_DIR);
    cOwnDisplay ownDisplay("1400x1100");
    const std::string display = ownDisplay.GetName();
    ASSERT_NE(display, "") << "Xvfb gave no display number";
    const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;

    cGame game({}, "1", {"DISPLAY=" + display});
    ASSERT_TRUE(game.IsStarted());
    // The log is written in blocks, the replay every few seconds of play: its first check of the duel's state
    // shows the demo playing. (Its events need not: which steps the demo's walk is recorded in depends on how
    // many steps the frames run.)
    const auto isPlaying = [&] {
        const std::string path = TheReplay();
        return !path.empty() && ReadWholeFile(path).find("\n# check ") != std::string::npos;
    };
    while (!isPlaying() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(isPlaying()) << Describe();
    ownDisplay.End();

    ASSERT_EQ(game.WaitForExit(kEndTimeLimit), 1) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"The connection to the X display \"" + display +
                                            "\" was lost (the X server ended or the session was cut off), so the "
                                            "game ends",
                                        "Vantrel was cleaned up", "Unregistered main window class"}))
        << Describe();
    EXPECT_TRUE(IsWholeLog(lines)) << Describe();
    const std::string path = TheReplay();
    ASSERT_NE(path, "") << Describe();
    EXPECT_NE(EndLine(ReadWholeFile(path)), "") << "the replay was finished";
    ExpectTheReplayToMatch(path);
}

TEST_F(cReplayRunTest, AReplayPlaysInTheWindowOnlyEscapeAndTabLiveAndEndsWithAMatchKeepingTheLastPicture)
{
    AddData(TEVRAK_DATA_DIR);
    WriteWholeFile("s.script", "0-100 MoveRight Held\n40 LightAttack Pressed\n70 HeavyAttack Pressed\n"
                                             "110 Jump Pressed\n130-170 MoveLeft Held\n");
    ASSERT_EQ(RunSim({"--script", "s.script", "--frames", "180", "--record", "watch.replay"}).exitCode, 0);

    cGame game({"--replay", "watch.replay"});
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    // Keys that would fight change nothing while a replay plays.
    HoldKey(window, "a", std::chrono::milliseconds(500));
    HoldKey(window, "j", std::chrono::milliseconds(400));
    HoldKey(window, "r", std::chrono::milliseconds(400));
    // Well past the replay's three seconds, even on a busy machine.
    std::this_thread::sleep_for(std::chrono::seconds(7));

    const std::vector<sPixel> last = desktop.TakePicture(window, kWidth, kHeight);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<sPixel> later = desktop.TakePicture(window, kWidth, kHeight);
    ASSERT_FALSE(last.empty());
    EXPECT_TRUE(last == later) << "the last picture stays";

    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(),
                                {"Playing the replay \"watch.replay\" (180 steps)", "Vantrel was initialized",
                                 "The replay ended after 180 steps: the final state matches the recorded one",
                                 "Vantrel was cleaned up"}))
        << Describe();
    EXPECT_FALSE(std::filesystem::exists("replays")) << "watching records nothing";
}

TEST_F(cReplayRunTest, ABadReplayStopsTheStartNamingTheLine)
{
    AddData(TEVRAK_DATA_DIR);
    WriteWholeFile("bad.replay", "# vantrel replay 1\n0 Jump Pressed\n7-9 Jump Pressed\n");
    cGame game({"--replay", "bad.replay"});
    ASSERT_TRUE(game.IsStarted());
    const sDesktopWindow box = desktop.WaitForMessageBox(game);
    ASSERT_TRUE(box) << Describe();
    EXPECT_EQ(PressUntilExit(desktop, game, box, "Return"), 1) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(), {"The replay couldn't be loaded: bad.replay:3: a replay names one step per "
                                             "line, not a range",
                                             "Application initialization failed!"}))
        << Describe();
}

TEST_F(cReplayRunTest, AKilledRunLeavesAReplayUpToItsLastWrite)
{
    AddData(TEVRAK_DATA_DIR);
    cGame game;
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    ASSERT_FALSE(WaitForPicture(window).empty()) << Describe();
    // Walking until the recorder has written the walk out, which it does every few seconds of simulation: a
    // game that draws slowly (under ThreadSanitizer) simulates slower than the clock.
    const auto isWalkWritten = [] {
        const std::string written = TheReplay();
        return !written.empty() && ReadWholeFile(written).find(" MoveRight Held\n") != std::string::npos;
    };
    for (int second = 0; second < 60 && !isWalkWritten(); ++second)
    {
        HoldKey(window, "d", std::chrono::milliseconds(1000));
    }
    game.End();
    game.WaitForExit();

    const std::string path = TheReplay();
    ASSERT_NE(path, "") << Describe();
    const std::string replay = ReadWholeFile(path);
    EXPECT_EQ(replay.rfind("# vantrel replay 1\n", 0), 0u);
    EXPECT_NE(replay.find(" MoveRight Held\n"), std::string::npos) << replay;
    EXPECT_EQ(replay.back(), '\n') << "whole lines only";
    const sProgramRun check = RunSim({"--replay", path});
    EXPECT_EQ(check.exitCode, 2);
    EXPECT_NE(check.errors.find("the replay has no end line"), std::string::npos) << check.errors;
}

TEST_F(cReplayRunTest, ARunThatCannotCreateItsReplaySaysWhyOnceAndPlaysOn)
{
    AddData(TEVRAK_DATA_DIR);
    WriteWholeFile("replays", "a file where the folder would be");
    cGame game;
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(HasLineStartingWith(lines, "This run isn't recorded: The system failed to create the file \"replays/"))
        << Describe();
    EXPECT_TRUE(ContainsInOrder(lines, {"Vantrel was initialized", "Vantrel was cleaned up"})) << Describe();
}

TEST_F(cReplayRunTest, TheUserSettingsCanTurnRecordingOff)
{
    AddData(TEVRAK_DATA_DIR);
    WriteWholeFile("settings.ini", "recordReplays = false\n");
    cGame game;
    const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
    ASSERT_TRUE(window);
    ASSERT_EQ(QuitWithEscape(game, window), 0) << Describe();
    EXPECT_FALSE(std::filesystem::exists("replays"));
    EXPECT_TRUE(ContainsInOrder(LogLines(), {"User settings turned the recording of replays off",
                                             "Vantrel was initialized", "Vantrel was cleaned up"}))
        << Describe();
}

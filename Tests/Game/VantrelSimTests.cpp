/*
 * Runs the vantrel-sim program as a separate process and judges it by its exit code, its output,
 * its errors and the files it leaves behind. Each test writes its scripts or data into the working
 * folder, runs the program there with relative names, and compares what comes back. The exit codes
 * tell failures apart: 2 for bad arguments or a bad script, 1 for data that can't be loaded or a
 * sound track that can't be written. Several tests run the program twice and compare the results,
 * so they rely on a run depending on nothing but its arguments and files.
 */
#include "DuelFixture.h"

#include <Audio/WaveFile.h>
#include <Game/DuelChecksum.h>
#include <Support/RunProgram.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        // Runs vantrel-sim in the working folder.
        sProgramRun RunSim(const std::vector<std::string>& arguments)
        {
            return RunProgram(VANTREL_SIM_PATH, arguments);
        }

        class cVantrelSimTest : public ::testing::Test
        {
        protected:
            // GoogleTest builds a new fixture object for each test, so this member is made before
            // the test's body and destroyed after it. The bare file names in the tests rely on it.
            cScopedWorkingDirectory directory;
        };
    }

    TEST_F(cVantrelSimTest, ItRunsTheBuiltDataWithAScriptOneLinePerFrame)
    {
        WriteWholeFile("s.txt", "0 Dodge Pressed\n");
        const sProgramRun run = RunSim({"--script", "s.txt", "--frames", "2"});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        // Every line ends with a bare line feed, on Windows too, so the same duel prints the same bytes.
        EXPECT_EQ(run.output.find('\r'), std::string::npos);
        const std::vector<std::string> lines = SplitLines(run.output);
        ASSERT_EQ(lines.size(), 2u);
        // Script frames count from 0 and printed steps from 1, so the key pressed on frame 0
        // already shows in step 1. Comparing rfind from position 0 with 0 means "starts with".
        EXPECT_EQ(lines[0].rfind("{\"step\":1,\"player\":{\"state\":\"Dodge\",", 0), 0u) << lines[0];

        EXPECT_EQ(SplitLines(RunSim({}).output).size(), 600u) << "600 frames by default";
        // Zero frames is a valid request that prints nothing, unlike the malformed counts in the
        // usage test.
        EXPECT_EQ(RunSim({"--frames", "0"}).output, "");
    }

    // In place of each state line, the step and the checksum of the duel's whole state: those a replay of the
    // same run carries in its checks, each with the chain of every checksum up to it.
    TEST_F(cVantrelSimTest, ChecksumsPrintEachStepsChecksumAsTheReplaysChecksHaveIt)
    {
        // The 130 frames are deliberately no multiple of 60: checks are expected at steps 60 and
        // 120, and one more at the last step, 130.
        WriteWholeFile("s.txt", "0-50 MoveRight Held\n70 HeavyAttack Pressed\n");
        const sProgramRun run = RunSim({"--script", "s.txt", "--frames", "130", "--checksums", "--record", "r.replay"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<std::string> lines = SplitLines(run.output);
        ASSERT_EQ(lines.size(), 130u);
        for (size_t i = 0; i < lines.size(); ++i)
        {
            const std::string step = std::to_string(i + 1);
            // After the step's digits come a space and 16 hex digits, 17 characters in all: the
            // line for step 130 is 3 + 17 = 20 long.
            ASSERT_EQ(lines[i].size(), step.size() + 17) << lines[i];
            EXPECT_EQ(lines[i].substr(0, step.size() + 1), step + " ") << lines[i];
            EXPECT_EQ(lines[i].find_first_not_of("0123456789abcdef", step.size() + 1), std::string::npos) << lines[i];
        }
        EXPECT_NE(lines[0], lines[1]);
        const std::string replay = ReadWholeFile("r.replay");
        uint64_t chain = kDuelChainStart;
        for (size_t step = 1; step <= lines.size(); ++step)
        {
            const std::string& line = lines[step - 1];
            // The chain depends on order, so every step must be fed in, including those without a
            // check in the replay.
            chain = ChainDuelChecksum(chain, std::stoull(line.substr(line.find(' ') + 1), nullptr, 16));
            if (step % 60 == 0 || step == lines.size())
            {
                char chainText[20];
                std::snprintf(chainText, sizeof(chainText), "%016llx", static_cast<unsigned long long>(chain));
                // The printed line already holds the step and its checksum, so it is searched for
                // as it is. The line feed in front and the space behind keep the match to whole
                // fields at the start of a line.
                EXPECT_NE(replay.find("\n# check " + line + " " + chainText + " "), std::string::npos)
                    << step << "\n" << replay;
            }
        }
        EXPECT_EQ(RunSim({"--replay", "r.replay", "--checksums"}).exitCode, 2) << "a replay prints only its verdict";
    }

    TEST_F(cVantrelSimTest, TheSameArgumentsPrintTheSameDuel)
    {
        WriteWholeFile("s.txt", "0-2999 MoveLeft Held\n100-140 HeavyAttack Pressed\n500 Restart Pressed\n");
        const sProgramRun first = RunSim({"--demo", "--frames", "3000", "--script", "s.txt"});
        const sProgramRun second = RunSim({"--demo", "--frames", "3000", "--script", "s.txt"});
        ASSERT_EQ(first.exitCode, 0) << first.errors;
        // Without this count, two runs that both stopped early would still compare equal.
        EXPECT_EQ(SplitLines(first.output).size(), 3000u);
        EXPECT_EQ(first.output, second.output);
    }

    TEST_F(cVantrelSimTest, BadArgumentsGiveTheUsageAndStatusTwo)
    {
        // The counts cover a missing value, a negative one, trailing text, an empty text and one
        // too large for 64 bits.
        const std::vector<std::vector<std::string>> badArguments = {{"--bogus"}, {"--frames"}, {"--frames", "-1"},
            {"--frames", "1x"}, {"--frames", ""}, {"--frames", "99999999999999999999"}, {"extra"}, {"--script"}};
        for (const auto& arguments : badArguments)
        {
            SCOPED_TRACE(testing::PrintToString(arguments));
            const sProgramRun run = RunSim(arguments);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.output, "");
            EXPECT_NE(run.errors.find(
                          "usage: vantrel-sim [--demo] [--frames N] [--script FILE] [--record FILE] [--wav FILE] [--data DIR]"),
                std::string::npos);
        }
        const sProgramRun help = RunSim({"--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.output.rfind("usage: vantrel-sim", 0), 0u);
    }

    TEST_F(cVantrelSimTest, ABadScriptIsNamedWithItsLineAndNothingRuns)
    {
        // The first line is good, so the empty output below shows that the whole script is checked
        // before any step runs.
        WriteWholeFile("bad.txt", "0 Jump Pressed\n1 Kick Pressed\n");
        const sProgramRun run = RunSim({"--script", "bad.txt"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(SplitLines(run.errors), std::vector<std::string>{"vantrel-sim: bad.txt:2: unknown action \"Kick\""});

        const sProgramRun missing = RunSim({"--script", "nowhere.txt"});
        EXPECT_EQ(missing.exitCode, 2);
        EXPECT_EQ(missing.output, "");
        EXPECT_NE(missing.errors.find("nowhere.txt"), std::string::npos) << missing.errors;
    }

    TEST_F(cVantrelSimTest, DataThatFailsToLoadGivesItsMessageAndStatusOne)
    {
        const sProgramRun missing = RunSim({"--data", "nowhere"});
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_EQ(missing.output, "");
        EXPECT_NE(missing.errors.find(
            "vantrel-sim: The input buffer file nowhere/InputBuffers/combat.inputbuffer couldn't be loaded: "),
            std::string::npos) << missing.errors;

        WriteDuelData("fixture", kDuelInputs);
        // Only the bindings are spoilt in an otherwise complete set, so loading gets as far as
        // them.
        WriteWholeFile("fixture/Input/duel.input", "INPT");
        const sProgramRun badBindings = RunSim({"--data", "fixture"});
        EXPECT_EQ(badBindings.exitCode, 1);
        EXPECT_NE(badBindings.errors.find("vantrel-sim: The key bindings couldn't be loaded: "), std::string::npos)
            << badBindings.errors;

        // Writing the set again mends the bindings; the run then succeeds, which pins the failure
        // above on the spoilt file.
        WriteDuelData("fixture", kDuelInputs);
        EXPECT_EQ(RunSim({"--data", "fixture", "--frames", "1"}).exitCode, 0);
    }

    // The sound track: what the mixer plays for the run, each step's sounds from its time, the duel unchanged.
    TEST_F(cVantrelSimTest, WavWritesTheRunsSoundTrackFromEachSoundsStep)
    {
        WriteWholeFile("s.txt", "10 Jump Pressed\n");
        const sProgramRun plain = RunSim({"--script", "s.txt", "--frames", "12"});
        const sProgramRun run = RunSim({"--script", "s.txt", "--frames", "12", "--wav", "track.wav"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.output, plain.output);

        const std::string track = ReadWholeFile("track.wav");
        Audio::sWaveLayout layout;
        ASSERT_EQ(Audio::ReadWaveLayout("track.wav", track.data(), track.size(), layout), Results::Success);
        EXPECT_EQ(layout.channelCount, 2u);
        EXPECT_EQ(layout.sampleRate, 48000u);
        // 12 steps of 800 frames, and the jump's sound ringing out after them.
        EXPECT_GT(layout.frameCount, 12u * 800);
        // The track's length is a whole number of steps, at 48000 / 60 = 800 frames each.
        EXPECT_EQ(layout.frameCount % 800, 0u);
        // Silence until the jump's step, the 11th, begins at frame 10 * 800.
        size_t firstSound = track.size();
        // If no byte differs from zero, firstSound stays at the end of the file and the comparison
        // below fails.
        for (size_t at = layout.dataOffset; at < track.size(); ++at)
        {
            if (track[at] != 0)
            {
                firstSound = at;
                break;
            }
        }
        // A frame is 4 bytes, 2 channels of 2 bytes each. The division rounds down, so a sound
        // starting in any byte of frame 8000 gives 8000.
        EXPECT_EQ((firstSound - layout.dataOffset) / 4, 10u * 800);

        const sProgramRun again = RunSim({"--demo", "--frames", "600", "--wav", "demo.wav"});
        ASSERT_EQ(again.exitCode, 0) << again.errors;
        ASSERT_EQ(RunSim({"--demo", "--frames", "600", "--wav", "demo2.wav"}).exitCode, 0);
        EXPECT_EQ(ReadWholeFile("demo.wav"), ReadWholeFile("demo2.wav"));
    }

    TEST_F(cVantrelSimTest, WavThatCannotBeWrittenOrSoundsThatCannotBeLoadedGiveStatusOne)
    {
        const sProgramRun unwritable = RunSim({"--frames", "1", "--wav", "no/such/folder/track.wav"});
        EXPECT_EQ(unwritable.exitCode, 1);
        EXPECT_EQ(unwritable.errors.rfind("vantrel-sim: the sound track \"no/such/folder/track.wav\" couldn't be "
                                          "written: ", 0),
            0u)
            << unwritable.errors;

        WriteDuelData("fixture", kDuelInputs);
        // The same fixture data runs without --wav in the loading test above, so the sounds are
        // needed only for a track. The empty output shows they are loaded before the first step is
        // printed.
        const sProgramRun soundless = RunSim({"--data", "fixture", "--frames", "1", "--wav", "track.wav"});
        EXPECT_EQ(soundless.exitCode, 1);
        EXPECT_EQ(soundless.output, "");
        EXPECT_NE(soundless.errors.find("vantrel-sim: The sound file fixture/Sounds/light_swing.wav couldn't be "
                                        "loaded: "),
            std::string::npos)
            << soundless.errors;
    }
}

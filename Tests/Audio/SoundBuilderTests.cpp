// The sound builder run as the build runs it: on good sources, and on bad ones that must fail naming the file.

#include <Audio/WaveFile.h>
#include <Support/LogTest.h>
#include <Support/RunProgram.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace tevrak;

namespace
{
    // Runs the built tool as a separate process, its path coming from the build as
    // TEVRAK_SOUND_BUILDER. The first argument is the output folder and the rest are sources. The
    // tests pass relative paths, so the tool must run in the test's own current directory.
    test::sProgramRun RunSoundBuilder(const std::vector<std::string>& arguments)
    {
        return test::RunProgram(TEVRAK_SOUND_BUILDER, arguments);
    }

    // The samples of a built file, after checking it as the game's reader does.
    std::vector<int16_t> ReadSamples(const std::string& path, Audio::sWaveLayout& layout)
    {
        const std::string bytes = test::ReadWholeFile(path);
        // A failed check does not stop the function, so a bad file is reported here and again by
        // the caller's checks on the layout.
        EXPECT_EQ(Audio::ReadWaveLayout(path.c_str(), bytes.data(), bytes.size(), layout), Results::Success);
        std::vector<int16_t> samples;
        // Reads from the first sample to the end of the file, which relies on the samples being
        // the file's last chunk. A lone byte at the end is left out.
        for (uint64_t at = layout.dataOffset; at + 1 < bytes.size(); at += 2)
        {
            // Going through unsigned char keeps a low byte of 0x80 or more from spreading its sign
            // over the high one. Bytes 0x00 0xC0 make 0xC000, which is -16384 as a 16-bit sample.
            samples.push_back(static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) |
                                                   (static_cast<unsigned char>(bytes[at + 1]) << 8)));
        }
        return samples;
    }

    class SoundBuilderTest : public test::cLogTest
    {
    };
}

// The same two sources are built into two folders by separate runs and the files compared whole,
// so anything that varies between runs, such as a time or an unseeded random number, would fail
// the test.
TEST_F(SoundBuilderTest, EachSourceBecomesAWaveOfItsLengthAndTheSameSourceTheSameBytes)
{
    test::WriteWholeFile("beep.sound.lua", "return { waveform = 'square', frequency = 1000, attack = 0.01, hold = 0.02,"
                                           " release = 0.02, volume = 0.5 }\n");
    test::WriteWholeFile("hiss.sound.lua", "-- every field\nreturn { waveform = 'noise', frequency = 300, slide = -100,"
                                           " noise = 0.5, lowpass = 2000, attack = 0, hold = 0.1, release = 0,"
                                           " volume = 1, seed = 7 }\n");
    std::filesystem::create_directory("first");
    std::filesystem::create_directory("second");
    for (const char* folder : {"first", "second"})
    {
        const test::sProgramRun run = RunSoundBuilder({folder, "beep.sound.lua", "hiss.sound.lua"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
    }
    EXPECT_EQ(test::ReadWholeFile("first/beep.wav"), test::ReadWholeFile("second/beep.wav"));
    EXPECT_EQ(test::ReadWholeFile("first/hiss.wav"), test::ReadWholeFile("second/hiss.wav"));

    Audio::sWaveLayout layout;
    const std::vector<int16_t> beep = ReadSamples("first/beep.wav", layout);
    EXPECT_EQ(layout.channelCount, 1u);
    EXPECT_EQ(layout.sampleRate, 48000u);
    ASSERT_EQ(layout.frameCount, 2400u) << "0.05 s at 48 kHz";
    // A square wave at half volume: it rises over the attack, holds at +-0.5 and falls to silence.
    EXPECT_LT(std::abs(beep[10]), 16384 / 10);
    // Frame 1000 lies in the hold, which runs from frame 480 to 1440. Half volume is 16384 there,
    // and the absolute value makes it irrelevant which half of the square wave the frame falls in.
    EXPECT_EQ(std::abs(beep[1000]), 16384);
    // The last frame of the release must be below 163, close enough to silence to end without a
    // click.
    EXPECT_LT(std::abs(beep[2399]), 16384 / 100);
    const std::vector<int16_t> hiss = ReadSamples("first/hiss.wav", layout);
    // The hold of 0.1 s alone gives 4800 frames, so an attack and a release of zero are accepted
    // and add no length.
    ASSERT_EQ(layout.frameCount, 4800u);
    EXPECT_NE(hiss[100], hiss[101]);
}

// Each source has a single fault, and the builder must end with code 1, name the file, give the
// reason and leave no output behind.
TEST_F(SoundBuilderTest, ABadSourceFailsTheBuildNamingTheFileAndWritesNothing)
{
    struct sCase
    {
        const char* source;
        // A part of the message, looked for anywhere after the fixed opening that names the file.
        const char* error;
    };
    // Some cases depend on more than they show. 0/0 is not a number in Lua and fails both "too
    // low" and "too high" comparisons, so the range check must still refuse it. Attack and hold of
    // 4 are each accepted alone, and only their sum of 8 is over the limit of 5. The case with
    // hold and release at 0 needs the default attack to be shorter than 0.001.
    const sCase cases[] = {
        {"return {", "bad.sound.lua:1: unexpected symbol near <eof>"},
        {"return 5", "the source must return a table that describes the sound"},
        {"return { frequency = 200 }", "'waveform' must be one of"},
        {"return { waveform = 'organ' }", "'waveform' must be one of"},
        {"return { waveform = 'sine', frequncy = 200 }", "'frequncy' is not a field of a sound"},
        {"return { waveform = 'sine', 200 }", "the table's keys must be field names"},
        {"return { waveform = 'sine', volume = 2 }", "'volume' must be a number from 0 to 1"},
        {"return { waveform = 'sine', lowpass = 'high' }", "'lowpass' must be a number from 20 to 24000"},
        {"return { waveform = 'sine', frequency = 0/0 }", "'frequency' must be a number from 20 to 20000"},
        {"return { waveform = 'sine', seed = 1.5 }", "'seed' must be a whole number from 1 to 4294967295"},
        {"return { waveform = 'sine', hold = 0, release = 0 }",
         "'attack', 'hold' and 'release' must add up to 0.001 to 5 seconds"},
        {"return { waveform = 'sine', attack = 4, hold = 4 }",
         "'attack', 'hold' and 'release' must add up to 0.001 to 5 seconds"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.source);
        test::WriteWholeFile("bad.sound.lua", c.source);
        const test::sProgramRun run = RunSoundBuilder({".", "bad.sound.lua"});
        EXPECT_EQ(run.exitCode, 1);
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the errors begin with the prefix.
        EXPECT_EQ(run.errors.rfind("SoundBuilder: the sound source bad.sound.lua is not valid: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
        // No case here builds a good source of this name, so a bad.wav could only come from a
        // failed run.
        EXPECT_FALSE(std::filesystem::exists("bad.wav"));
    }
    // The content is a valid sound, so the name alone is at fault.
    test::WriteWholeFile("bad.lua", "return { waveform = 'sine' }");
    const test::sProgramRun misnamed = RunSoundBuilder({".", "bad.lua"});
    EXPECT_EQ(misnamed.exitCode, 1);
    // Comparing all the lines also proves that nothing else was reported.
    EXPECT_EQ(test::SplitLines(misnamed.errors),
              std::vector<std::string>{"SoundBuilder: bad.lua: a sound's source is named <name>.sound.lua"});
    // A folder without any source is a wrong command line, told apart from a bad source by code 2
    // instead of 1.
    EXPECT_EQ(RunSoundBuilder({"."}).exitCode, 2);
}

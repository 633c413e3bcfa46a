// The system's sound output for real, on a device that plays into nothing (see CMakeLists.txt): it takes the
// game's requests while it plays, logs what it played once when stopped, and starts again after a stop.

#include <Audio/AudioOutput.h>
#include <Support/LogTest.h>

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak;
using namespace tevrak::test;

namespace
{
    // Fills the queue, then waits for room in it: the device's thread makes room as it mixes.
    bool IsTakingRequests(Audio::cPlayQueue& requests)
    {
        while (requests.Push({0, 1.0f, 0.0f}))
        {
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (requests.Push({0, 1.0f, 0.0f}))
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The log's lines of the output's starts and stops, in their order, named by what they say.
    std::vector<std::string> StartsAndStops(const std::vector<std::string>& lines)
    {
        const std::regex started("Sound plays through .+");
        const std::regex stopped(R"(The audio output played [1-9]\d* buffers, \d+ of them late \(underruns\))");
        std::vector<std::string> named;
        for (const std::string& line : lines)
        {
            if (std::regex_match(line, started))
            {
                named.push_back("started");
            }
            else if (std::regex_match(line, stopped))
            {
                named.push_back("stopped");
            }
        }
        return named;
    }

    using cAudioOutputTest = cLogTest;
}

TEST_F(cAudioOutputTest, ItTakesRequestsWhilePlayingLogsWhatItPlayedOnceWhenStoppedAndStartsAgain)
{
    const std::vector<int16_t> samples(480, 1000);
    const Audio::sSound sound = {samples.data(), 480, 1, Audio::kOutputRate};
    Audio::cMixer mixer;
    mixer.SetSounds(&sound, 1);
    Audio::cPlayQueue requests;
    for (int start = 0; start < 2; ++start)
    {
        ASSERT_TRUE(Audio::StartOutput(mixer, requests).IsSuccess()) << start;
        EXPECT_TRUE(Audio::CheckOutput()) << start;
        EXPECT_TRUE(IsTakingRequests(requests)) << start;
        Audio::StopOutput();
        EXPECT_FALSE(Audio::CheckOutput()) << start;
        Audio::StopOutput();
    }

    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(StartsAndStops(lines), (std::vector<std::string>{"started", "stopped", "started", "stopped"}))
        << ReadWholeFile(Logging::kFileName);
}

TEST_F(cAudioOutputTest, WithoutAStartStopAndCheckDoNothing)
{
    Audio::StopOutput();
    EXPECT_FALSE(Audio::CheckOutput());
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

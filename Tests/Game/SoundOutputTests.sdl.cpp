// The game's sound output on SDL's disk driver, which writes what the device plays to a file: the device starts
// on a thread of its own, and what the loop thread asks for meanwhile is heard once it plays.

#include <Game/DuelSounds.h>
#include <Game/cSoundOutput.h>
#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace tevrak;
using namespace tevrak::test;

namespace
{
    constexpr const char* kStarted =
        "Sound plays through SDL's disk audio driver: 48000 Hz, 2 channels, 480 frames a buffer";

    class cSoundOutputTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Logging::CleanUp();
            std::filesystem::create_directory_symlink(TEVRAK_DATA_DIR, "data");
            ::setenv("SDL_AUDIODRIVER", "disk", 1);
            ::setenv("SDL_DISKAUDIOFILE", m_playedPath.c_str(), 1);
        }
        void TearDown() override
        {
            ::unsetenv("SDL_AUDIODRIVER");
            ::unsetenv("SDL_DISKAUDIOFILE");
            Logging::CleanUp();
        }

        // Whatever the device played so far holds a sound: silence is all zero bytes.
        bool IsSoundHeard() const
        {
            const std::string played = ReadWholeFile(m_playedPath);
            return std::any_of(played.begin(), played.end(), [](const char byte) { return byte != 0; });
        }

        bool WaitUntilSoundIsHeard() const
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!IsSoundHeard() && std::chrono::steady_clock::now() < deadline)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return IsSoundHeard();
        }

        // The whole log: it is written in blocks, so it is closed first.
        static std::vector<std::string> LogLines()
        {
            Logging::CleanUp();
            return SplitLines(ReadWholeFile(Logging::kFileName));
        }

        // The log's lines of the device's starts and stops, in their order.
        static std::vector<std::string> StartsAndStops(const std::vector<std::string>& lines)
        {
            std::vector<std::string> named;
            for (const std::string& line : lines)
            {
                if (line == kStarted)
                {
                    named.push_back("started");
                }
                else if (line.rfind("The audio output played ", 0) == 0)
                {
                    named.push_back("stopped");
                }
            }
            return named;
        }

        cScopedWorkingDirectory m_directory;
        const std::string m_playedPath = (std::filesystem::current_path() / "played.raw").string();
    };
}

TEST_F(cSoundOutputTest, ASoundAskedForBeforeTheDeviceStartsIsHeardOnceItPlays)
{
    cSoundOutput output;
    output.Prepare("data");
    output.Play(kLayoutSwapSound);
    output.Start();
    EXPECT_TRUE(WaitUntilSoundIsHeard()) << "the device played nothing but silence";
    output.Stop();
    EXPECT_EQ(StartsAndStops(LogLines()), (std::vector<std::string>{"started", "stopped"}))
        << ReadWholeFile(Logging::kFileName);
}

// A stop right after the start waits for the device to have started, then closes it; a second stop, and one
// without a start (the first frame never came), do nothing.
TEST_F(cSoundOutputTest, AStopWaitsForTheStartAndStopsOnlyWhatItStarted)
{
    {
        cSoundOutput output;
        output.Prepare("data");
        output.Start();
        output.Stop();
        output.Stop();
    }
    {
        cSoundOutput output;
        output.Prepare("data");
        output.Play(kLayoutSwapSound);
        output.Stop();
    }
    EXPECT_EQ(StartsAndStops(LogLines()), (std::vector<std::string>{"started", "stopped"}))
        << ReadWholeFile(Logging::kFileName);
    EXPECT_FALSE(IsSoundHeard());
}

#pragma once

// The game run from a folder that holds the built data, on the desktop of the back end: what the run tests of
// either back end do with its window.

#include "GameChild.h"
#include "GameScene.h"

#include <Support/DesktopTest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace tevrak::test::game
{
    // The lines of the log of a run with the run tests' settings that was quit with Escape, as the back end
    // writes them;
    // failures are added to the running test.
    void ExpectTheLogOfARunQuitWithEscape(std::vector<std::string> lines, const std::string& description);

    // The lines the back end logs of its audio output: a start on a device, a start that found none, and at the
    // end of a run that played.
    struct sAudioLog
    {
        std::regex started;
        std::regex noDevice;
        std::regex played;
        // How the sound library's own complaints start on the terminal, which the game keeps them off; empty where
        // they are not the game's to keep off (under Wine, its own driver's).
        std::string libraryNoise;
    };
    extern const sAudioLog kAudioLog;

    class cGameRunTest : public cDesktopTest
    {
    protected:
        void SetUp() override
        {
            cDesktopTest::SetUp();
            WriteRunTestSettings();
        }

        // A copy of the game started from a folder of its own, with its own data, log, settings and replays.
        static std::unique_ptr<cGame> StartInFolder(const std::string& folder)
        {
            std::filesystem::create_directory(folder);
            std::filesystem::current_path(folder);
            AddData(TEVRAK_DATA_DIR);
            WriteRunTestSettings();
            auto game = std::make_unique<cGame>();
            std::filesystem::current_path("..");
            return game;
        }

        // Presses the key until a picture shows what is wanted, a few times at most; that picture, or empty.
        std::vector<sPixel> PressUntilShown(const sDesktopWindow window, const std::string& key,
                                            const std::function<bool(const std::vector<sPixel>&)>& isWanted)
        {
            for (int attempt = 0; attempt < 5; ++attempt)
            {
                desktop.PressKey(window, key);
                for (int look = 0; look < 20; ++look)
                {
                    std::vector<sPixel> picture = desktop.TakePicture(window, scene::kWidth, scene::kHeight);
                    if (!picture.empty() && isWanted(picture))
                    {
                        return picture;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                }
            }
            return {};
        }

        // The first picture in which the duel has been drawn: the clear colour in the top corner.
        std::vector<sPixel> WaitForPicture(const sDesktopWindow window)
        {
            const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
            while (std::chrono::steady_clock::now() < deadline)
            {
                std::vector<sPixel> picture = desktop.TakePicture(window, scene::kWidth, scene::kHeight);
                if (!picture.empty() && scene::IsNear(picture[scene::kWidth * 4 + 4], scene::kClearPixel))
                {
                    return picture;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return {};
        }
    };

    // A run of the demo in the sound run tests, and what its log says of the sound at start-up: a line of its own
    // or the back end's audio line that kAudioLog matches, by the name the test gives it.
    struct sSoundRun
    {
        const char* name;
        eAudioDevice device;
        bool isSoundOn;
        const char* startLine;
    };
    inline constexpr const char* kSoundStarted = "[sound started]";
    inline constexpr const char* kNoAudioDevice = "[no audio device]";
    inline constexpr const char* kSoundOff = "Sound is off in the user settings";

    // A case's name stands for it in the test's name and messages.
    inline void PrintTo(const sSoundRun& run, std::ostream* const stream)
    {
        *stream << run.name;
    }

    class cGameSoundRunTest : public cGameRunTest, public ::testing::WithParamInterface<sSoundRun>
    {
    };
}

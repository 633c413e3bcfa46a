#pragma once

// The replay run tests of both back ends: replays the game records and plays, checked with vantrel-sim.

#include "GameRunTest.h"

#include <Support/RunProgram.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tevrak::test::game
{
    class cReplayRunTest : public cGameRunTest
    {
    protected:
        // A real key event held for a while (frames sample the keys), then let go, as the back end sends it.
        void HoldKey(sDesktopWindow window, const std::string& key, std::chrono::milliseconds time);

        int QuitWithEscape(cGame& game, const sDesktopWindow window)
        {
            return PressUntilExit(game, [&] { HoldKey(window, "Escape", kKeyPressTime); });
        }

        // The game on its first picture, its keys reaching it (a layout swap shows in the title: under Wine keys
        // come through some time after the window shows), playing with layout B's keys.
        sDesktopWindow StartPlaying(cGame& game)
        {
            const sDesktopWindow window = WaitForTheWindow(game, IsGameTitle);
            if (!window || WaitForPicture(window).empty())
            {
                return {};
            }
            return SwapLayout(desktop, game, window);
        }

        // Waits a few seconds for a picture that is wanted; whether one came.
        bool WaitForPictureWhere(const sDesktopWindow window,
                                 const std::function<bool(const std::vector<sPixel>&)>& isWanted)
        {
            const auto deadline = std::chrono::steady_clock::now() + 3 * kRetryTime;
            while (std::chrono::steady_clock::now() < deadline)
            {
                const std::vector<sPixel> picture = desktop.TakePicture(window, scene::kWidth, scene::kHeight);
                if (!picture.empty() && isWanted(picture))
                {
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return false;
        }

        // Pauses the duel (PAUSED shows) and gives the picture once it stands still; empty if PAUSED never showed.
        std::vector<sPixel> PauseAndTakePicture(const sDesktopWindow window)
        {
            const std::vector<sPixel> pausing = PressUntilShown(window, "p", [](const std::vector<sPixel>& picture) {
                return scene::CountWhitePixels(picture, scene::kPausedBox) > 2000;
            });
            if (pausing.empty())
            {
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return desktop.TakePicture(window, scene::kWidth, scene::kHeight);
        }

        // The one replay in replays/, or "" if there is not exactly one.
        static std::string TheReplay()
        {
            std::vector<std::string> paths;
            if (std::filesystem::is_directory("replays"))
            {
                for (const auto& entry : std::filesystem::directory_iterator("replays"))
                {
                    paths.push_back(entry.path().string());
                }
            }
            return paths.size() == 1 ? paths[0] : "";
        }

        static sProgramRun RunSim(const std::vector<std::string>& arguments)
        {
            return RunProgram(HostPath(VANTREL_SIM_PATH), arguments);
        }

        // vantrel-sim plays the replay through to its recorded end.
        static void ExpectTheReplayToMatch(const std::string& path)
        {
            const sProgramRun check = RunSim({"--replay", path});
            EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
            EXPECT_EQ(check.output.rfind("replay matches (", 0), 0u) << check.output;
        }
    };
}

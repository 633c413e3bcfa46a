#pragma once

// The replay run tests of both back ends: replays the game records and plays, checked with vantrel-sim.

#include "GameRunTest.h"

#include <Support/RunProgram.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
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

#pragma once

// The game binary as a child process on the X display, and the few ways a user ends it, for the tests that
// start it again and again.

#include <Support/DesktopTest.posix.h>

#include <chrono>
#include <string>
#include <vector>

namespace tevrak::test::game
{
    inline constexpr auto kRetryTime = std::chrono::seconds(3);
    // Every way of ending the game, once asked, must end it well within this.
    inline constexpr auto kEndTimeLimit = std::chrono::seconds(15);

    inline const std::string kStartTitle =
        "Vantrel  |  You 0 - 0 Enemy  |  Layout A: A/D move, J light, K heavy, L dodge, Space jump  |  Tab: swap "
        "layout  R: restart";
    inline const std::string kMessageBoxCaption = "Message to User";

    // The game started in the working folder, not in demo mode.
    class cGame : public cChildProcess
    {
    public:
        cGame() : cChildProcess({VANTREL_GAME_PATH}, GetGameEnvironment()) {}
    };

    // Presses the key in the window until the game has ended (another window may take the focus between the
    // focus and the key); the exit code, or kTimedOut.
    inline int PressUntilExit(cGame& game, const unsigned long window, const std::string& key)
    {
        const std::string command = "xdotool windowfocus --sync " + std::to_string(window) + " keydown " + key +
                                    " sleep 0.25 keyup " + key + " >/dev/null 2>&1";
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            std::system(command.c_str());
            if (const int code = game.WaitForExit(kRetryTime); code != kTimedOut)
            {
                return code;
            }
        }
        return game.WaitForExit(kEndTimeLimit);
    }

    // A failed start shows its message box; the user dismisses it and the game ends.
    inline int DismissFailureBox(cXDisplay& display, cGame& game)
    {
        const unsigned long box = display.WaitForWindow(0, kMessageBoxCaption);
        if (box == 0)
        {
            return game.WaitForExit(std::chrono::milliseconds(0));
        }
        return PressUntilExit(game, box, "Return");
    }

    // A whole log ends with the logger's own last line.
    inline bool IsWholeLog(const std::vector<std::string>& lines)
    {
        return !lines.empty() && lines.back() == "Closing log file";
    }
}

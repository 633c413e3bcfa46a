#pragma once

// The game program as a child process on the desktop, and the few ways a user ends it, for the tests that start
// it from outside.

#include <Support/DesktopTest.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

    // Any title the game itself sets, once it runs.
    // The settings the run tests' games start with: the picture at its usual size and at most 60 frames a
    // second. Uncapped, a game keeps more than a core busy for as long as a test waits on it, and the test
    // command runs its suites side by side.
    inline void WriteRunTestSettings(const std::filesystem::path& folder = ".")
    {
        WriteWholeFile(folder / "settings.ini", "resolutionWidth = 1280\nresolutionHeight = 960\nmaxFrameRate = 60\n");
    }

    // What a game started with those settings logs of them.
    inline const std::vector<std::string> kRunTestSettingsLog = {"User settings defined resolution width of 1280",
        "User settings defined resolution height of 960", "User settings defined frame-rate cap of 60"};

    inline bool IsGameTitle(const std::string& title)
    {
        return title.rfind("Vantrel  |  You ", 0) == 0;
    }

    // The enemy may score meanwhile: only the layout part of the title is certain.
    inline bool ShowsLayoutA(const std::string& title)
    {
        return title.find("  |  Layout A: A/D move, J light, K heavy, L dodge, Space jump  |  ") != std::string::npos;
    }
    inline bool ShowsLayoutB(const std::string& title)
    {
        return title.find("  |  Layout B: Left/Right move, Z light, X heavy, C dodge, Up jump  |  ") !=
               std::string::npos;
    }

    // Presses Tab in the window until the game's title shows layout B; the window with that title, or none. A press
    // that went through but whose title is slow to come (two games under Wine on a busy machine) must not be
    // undone by the next one: each press is given a long while to show.
    inline sDesktopWindow SwapLayout(cDesktop& desktop, const cChildProcess& game, const sDesktopWindow window)
    {
        sDesktopWindow swapped;
        for (int attempt = 0; attempt < 5 && !swapped; ++attempt)
        {
            desktop.PressKey(window, "Tab");
            swapped = desktop.WaitForWindow(game, ShowsLayoutB, 3 * kRetryTime);
        }
        return swapped;
    }

    // The audio output a run of the game finds. The run tests' programs name ALSA's configuration as a file in
    // the working folder and keep the sound servers out (Tests/Game/CMakeLists.txt): SDL and Wine's driver then
    // both find what that file in a game's own folder holds, whatever the machine has, and no test plays through
    // its speakers.
    enum class eAudioDevice
    {
        None,       // no output device at all
        Recording,  // one device that writes what it plays to kSoundRecording, at a device's pace
    };

    // The file the recording device writes, in the game's working folder (AlsaConfigs/recording-device.conf).
    inline const std::string kSoundRecording = "vantrel-sound.raw";

    // The game started in the working folder with these arguments, with VANTREL_AUTOPLAY set to autoplay or not
    // set at all, the extra "NAME=value" variables in place of any of the same names, and the given audio device.
    class cGame : public cChildProcess
    {
    public:
        explicit cGame(const std::vector<std::string>& arguments = {}, const char* autoplay = nullptr,
                       const std::vector<std::string>& extraEnvironment = {},
                       const eAudioDevice audioDevice = eAudioDevice::None)
            : cChildProcess(CommandLine(arguments),
                            Environment(autoplay, WithAudioDevice(audioDevice, extraEnvironment)))
        {
        }

    private:
        // Puts the device's ALSA configuration in the working folder; the extra variables, after those the device
        // needs besides.
        static std::vector<std::string> WithAudioDevice(const eAudioDevice audioDevice,
                                                        std::vector<std::string> extra)
        {
            const bool isRecording = audioDevice == eAudioDevice::Recording;
            // Appended, not added: GCC 12's optimiser warns of a bogus overflow in the sum of two strings here.
            std::string source = VANTREL_ALSA_CONFIG_DIR;
            source.append(isRecording ? "/recording-device.conf" : "/no-device.conf");
            std::filesystem::copy_file(HostPath(source), VANTREL_ALSA_CONFIG_FILE,
                                       std::filesystem::copy_options::overwrite_existing);
            if (isRecording)
            {
                // SDL hands ALSA's recording device samples as fast as it takes them, which is at once: SDL's own
                // disk driver records at a device's pace instead. (Wine's driver keeps time itself.)
                extra.insert(extra.begin(), {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + kSoundRecording});
            }
            return extra;
        }

        static std::vector<std::string> Environment(const char* autoplay, const std::vector<std::string>& extra)
        {
            std::vector<std::string> environment = GetGameEnvironment(autoplay);
            for (const std::string& variable : extra)
            {
                const std::string name = variable.substr(0, variable.find('=') + 1);
                std::erase_if(environment, [&](const std::string& old) { return old.rfind(name, 0) == 0; });
                environment.push_back(variable);
            }
            return environment;
        }

        static std::vector<std::string> CommandLine(const std::vector<std::string>& arguments)
        {
            std::vector<std::string> commandLine = {HostPath(VANTREL_GAME_PATH)};
            commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
            return commandLine;
        }
    };

    // Presses a key with press() until the game has ended (another window may take the focus between the focus
    // and the key), then gives it lastWait more; the exit code, or kTimedOut.
    inline int PressUntilExit(cChildProcess& game, const std::function<void()>& press,
                              const std::chrono::milliseconds lastWait = kChildTimeLimit)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            press();
            if (const int code = game.WaitForExit(kRetryTime); code != kTimedOut)
            {
                return code;
            }
        }
        return game.WaitForExit(lastWait);
    }

    inline int PressUntilExit(cDesktop& desktop, cChildProcess& game, const sDesktopWindow window,
                              const std::string& key, const std::chrono::milliseconds lastWait = kChildTimeLimit)
    {
        return PressUntilExit(game, [&] { desktop.PressKey(window, key); }, lastWait);
    }

    // Swaps the key layout with Tab, then quits with Escape: the keyboard plays. The exit code, or kTimedOut.
    inline int PlayWithTheKeyboard(cDesktop& desktop, cChildProcess& game, const sDesktopWindow window)
    {
        EXPECT_EQ(SwapLayout(desktop, game, window), window) << "Tab swapped the layout\n" << cRunFolder::Describe();
        return PressUntilExit(desktop, game, window, "Escape");
    }

    // A failed start shows its message box; the user dismisses it and the game ends.
    inline int DismissFailureBox(cDesktop& desktop, cChildProcess& game)
    {
        const sDesktopWindow box = desktop.WaitForMessageBox(game);
        if (!box)
        {
            return game.WaitForExit(std::chrono::milliseconds(0));
        }
        return PressUntilExit(desktop, game, box, "Return", kEndTimeLimit);
    }

    // A whole log ends with the logger's own last line.
    inline bool IsWholeLog(const std::vector<std::string>& lines)
    {
        return !lines.empty() && lines.back() == "Closing log file";
    }
}

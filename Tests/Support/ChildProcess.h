#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tevrak::test
{
    inline constexpr int kTimedOut = -1000;
    inline constexpr std::chrono::milliseconds kChildTimeLimit{60000};

    // The test's own environment, one "NAME=value" a string, in UTF-8.
    std::vector<std::string> GetEnvironment();

    // The environment for a run of the game: the test's own without VANTREL_AUTOPLAY, or with it set to autoplay
    // when that is given. On Linux the address sanitizer's leak check is off as well: once SDL has talked to
    // D-Bus about the focused window, it unloads libdbus at shut-down and leaves blocks behind whose allocating
    // library can no longer be named or suppressed; the game's own leaks are checked where it runs inside a test
    // process (the frame allocation test).
    std::vector<std::string> GetGameEnvironment(const char* autoplay = nullptr);

    // A path of the build as the programs under test see it: under Wine the host's root is drive Z:.
    std::string HostPath(const std::string& path);

    // A program run in the working folder, its standard output and error going to "stdout.txt" and "stderr.txt"
    // there; the command line is in UTF-8 and each argument reaches the program as it stands. One still running
    // when the object goes is ended, so a program that hangs fails its test instead of hanging it.
    class cChildProcess
    {
    public:
        cChildProcess(std::vector<std::string> commandLine, std::vector<std::string> environment = GetEnvironment());
        ~cChildProcess();
        cChildProcess(const cChildProcess&) = delete;
        cChildProcess& operator=(const cChildProcess&) = delete;

        bool IsStarted() const { return m_processId != 0; }
        std::uint32_t GetProcessId() const { return m_processId; }

        // Ends it on the spot, as a crash or the task manager would; WaitForExit() then gives its exit code.
        void End();

        // The exit code (on Linux 128 + the signal for a program ended by one), or kTimedOut.
        int WaitForExit(std::chrono::milliseconds timeLimit = kChildTimeLimit);

    private:
        std::uint32_t m_processId = 0;  // 0 once the program has been waited for
        void* m_handle = nullptr;       // what Windows waits on; Linux waits on the process id
    };
}

#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tevrak::test
{
    inline constexpr int kTimedOut = -1000;
    inline constexpr std::chrono::milliseconds kChildTimeLimit{60000};

    // The test's own environment, one "NAME=value" a string.
    std::vector<std::string> GetEnvironment();

    // The environment for a run of the game: the test's own without VANTREL_AUTOPLAY, and under the address
    // sanitizer without its leak check. Once SDL has talked to D-Bus about the focused window, it unloads libdbus
    // at shut-down and leaves blocks behind whose allocating library can no longer be named or suppressed; the
    // game's own leaks are checked where it runs inside a test process (the frame allocation test).
    std::vector<std::string> GetGameEnvironment();

    // A program run in the working folder, its standard output and error going to "stdout.txt" and "stderr.txt"
    // there. One still running when the object goes is killed, so a program that hangs fails its test instead
    // of hanging it.
    class cChildProcess
    {
    public:
        cChildProcess(std::vector<std::string> commandLine, std::vector<std::string> environment = GetEnvironment());
        ~cChildProcess();
        cChildProcess(const cChildProcess&) = delete;
        cChildProcess& operator=(const cChildProcess&) = delete;

        bool IsStarted() const { return m_pid > 0; }
        pid_t GetPid() const { return m_pid; }
        void Signal(int signalNumber);

        // The exit code (128 + the signal for a program ended by one), or kTimedOut.
        int WaitForExit(std::chrono::milliseconds timeLimit = kChildTimeLimit);

    private:
        pid_t m_pid = -1;
    };
}

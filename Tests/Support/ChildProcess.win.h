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

        bool IsStarted() const { return m_process != nullptr; }
        uint32_t GetProcessId() const { return m_processId; }

        // The exit code, or kTimedOut.
        int WaitForExit(std::chrono::milliseconds timeLimit = kChildTimeLimit);

    private:
        void* m_process = nullptr;  // the process handle
        uint32_t m_processId = 0;
    };
}

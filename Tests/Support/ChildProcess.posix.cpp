/*
 * Starts a program with posix_spawn(), polls for its end and collects its exit status. The process
 * id is the whole state: it is set when the start succeeds and cleared once WaitForExit() has
 * collected the program, because the system may then give the number to another process. End()
 * only sends the signal, so WaitForExit() or the destructor still has to collect the program.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace tevrak::test
{
    std::vector<std::string> GetEnvironment()
    {
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable)
        {
            environment.emplace_back(*variable);
        }
        return environment;
    }

    std::vector<std::string> GetGameEnvironment(const char* autoplay)
    {
        std::string sanitizerOptions = "ASAN_OPTIONS=detect_leaks=0";
        std::vector<std::string> environment;
        for (std::string& variable : GetEnvironment())
        {
            if (variable.rfind("ASAN_OPTIONS=", 0) == 0)
            {
                // Options are separated by colons and a later one wins, so "detect_leaks=1"
                // becomes "detect_leaks=1:detect_leaks=0" and the other options keep their values.
                sanitizerOptions = variable + ":detect_leaks=0";
            }
            else if (variable.rfind("VANTREL_AUTOPLAY=", 0) != 0)
            {
                environment.push_back(std::move(variable));
            }
        }
        environment.push_back(sanitizerOptions);
        if (autoplay != nullptr)
        {
            environment.push_back(std::string("VANTREL_AUTOPLAY=") + autoplay);
        }
        return environment;
    }

    std::string HostPath(const std::string& path)
    {
        return path;
    }

    cChildProcess::cChildProcess(std::vector<std::string> commandLine, std::vector<std::string> environment)
    {
        // The pointers lead into the by-value parameters, which live until the constructor
        // returns. posix_spawn() finds the end of both arrays by their closing null.
        std::vector<char*> argv;
        for (std::string& argument : commandLine)
        {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : environment)
        {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        pid_t pid = -1;
        // Descriptors 1 and 2 are replaced in the child only; the test's own output stays where it
        // was.
        posix_spawn_file_actions_addopen(&actions, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // An empty command line leaves just the closing null, so nothing is started and the id
        // stays 0. The program is taken as a path, without a search through PATH.
        if (argv[0] != nullptr && posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        {
            m_processId = static_cast<std::uint32_t>(pid);
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    cChildProcess::~cChildProcess()
    {
        if (m_processId != 0)
        {
            kill(static_cast<pid_t>(m_processId), SIGKILL);
            // A killed child remains as a zombie until its parent waits for it.
            waitpid(static_cast<pid_t>(m_processId), nullptr, 0);
        }
    }

    void cChildProcess::End()
    {
        if (m_processId != 0)
        {
            kill(static_cast<pid_t>(m_processId), SIGKILL);
        }
    }

    int cChildProcess::WaitForExit(const std::chrono::milliseconds timeLimit)
    {
        // Covers a program that never started and one that was already collected.
        if (m_processId == 0)
        {
            return kTimedOut;
        }
        const auto deadline = std::chrono::steady_clock::now() + timeLimit;
        int status = 0;
        // With WNOHANG a result of 0 means that the program is still running.
        while (waitpid(static_cast<pid_t>(m_processId), &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                return kTimedOut;  // the destructor kills it
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_processId = 0;
        // A program ended by SIGKILL, signal 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
}

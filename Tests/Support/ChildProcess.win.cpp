/*
 * Runs a program through CreateProcessW() and holds its process handle until the exit code has
 * been read. Callers use UTF-8, the system UTF-16, and the text is converted in between. The
 * methods go by whether the handle is null: the constructor sets it, with the process id, only
 * when the start succeeds, and WaitForExit() closes and clears it after the program has ended. If
 * that hasn't happened, the destructor ends the program and closes the handle.
 */
#include "ChildProcess.h"

#include <ProgramRunner/CommandLine.win.h>

namespace tevrak::test
{
    using tools::CommandLineOf;
    using tools::CreateOutputFile;
    using tools::StartupWithOutputs;
    using tools::Widened;

    namespace
    {
        std::string Narrowed(const wchar_t* text, size_t length)
        {
            // The first call has no buffer and returns only the number of bytes needed. As the
            // length is given, no closing zero is counted or written.
            const int size = WideCharToMultiByte(
                CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
            std::string narrow(static_cast<size_t>(size), '\0');
            WideCharToMultiByte(
                CP_UTF8, 0, text, static_cast<int>(length), narrow.data(), size, nullptr, nullptr);
            return narrow;
        }

        void CloseIfValid(HANDLE handle)
        {
            if (handle != INVALID_HANDLE_VALUE)
            {
                CloseHandle(handle);
            }
        }
    }

    std::vector<std::string> GetEnvironment()
    {
        std::vector<std::string> environment;
        wchar_t* const block = GetEnvironmentStringsW();
        if (block == nullptr)
        {
            return environment;
        }
        // The block is a run of zero-terminated strings with an empty one at its end. For "A=1",
        // "B=2" the pointer moves on by 4 characters twice and then stands on the last zero.
        for (const wchar_t* variable = block; *variable != L'\0'; variable += wcslen(variable) + 1)
        {
            environment.push_back(Narrowed(variable, wcslen(variable)));
        }
        FreeEnvironmentStringsW(block);
        return environment;
    }

    std::vector<std::string> GetGameEnvironment(const char* autoplay)
    {
        std::vector<std::string> environment;
        for (std::string& variable : GetEnvironment())
        {
            if (variable.rfind("VANTREL_AUTOPLAY=", 0) != 0)
            {
                environment.push_back(std::move(variable));
            }
        }
        if (autoplay != nullptr)
        {
            environment.push_back(std::string("VANTREL_AUTOPLAY=") + autoplay);
        }
        return environment;
    }

    std::string HostPath(const std::string& path)
    {
        // "/home/a" becomes "Z:/home/a"; a relative path or one with a drive letter stays as it
        // is.
        return path.rfind('/', 0) == 0 ? "Z:" + path : path;
    }

    cChildProcess::cChildProcess(std::vector<std::string> commandLine, std::vector<std::string> environment)
    {
        // front() below needs at least one argument; without one the object stays not started.
        if (commandLine.empty())
        {
            return;
        }
        // CreateProcessW() may write into the command line, so it gets a buffer that can be
        // changed.
        std::wstring line = CommandLineOf(commandLine);
        // One "NAME=value" after the other, each ended by a zero, and one more zero after the last.
        std::wstring environmentBlock;
        for (const std::string& variable : environment)
        {
            environmentBlock += Widened(variable);
            // Added as a single character, since a string literal holding only a zero would count
            // as empty and add nothing.
            environmentBlock += L'\0';
        }
        environmentBlock += L'\0';

        const HANDLE output = CreateOutputFile(L"stdout.txt");
        const HANDLE errors = CreateOutputFile(L"stderr.txt");
        STARTUPINFOW startup = StartupWithOutputs(output, errors);
        PROCESS_INFORMATION process{};
        const std::wstring program = Widened(commandLine.front());
        // Without both output files nothing is started. TRUE lets the child inherit their handles,
        // the flag says that the environment block is in wide characters, and the null folder
        // makes the child share the test's working folder.
        if (output != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE &&
            CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                environmentBlock.data(), nullptr, &startup, &process))
        {
            // Closing the thread's handle doesn't stop the thread; only the process handle is
            // needed later.
            CloseHandle(process.hThread);
            m_handle = process.hProcess;
            m_processId = process.dwProcessId;
        }
        // The child holds its own copies.
        CloseIfValid(output);
        CloseIfValid(errors);
    }

    cChildProcess::~cChildProcess()
    {
        if (m_handle != nullptr)
        {
            TerminateProcess(m_handle, 1);
            // TerminateProcess() returns before the program is fully gone. The wait makes sure
            // that it has ended before the test goes on, for example to read or remove its output
            // files.
            WaitForSingleObject(m_handle, INFINITE);
            CloseHandle(m_handle);
        }
    }

    void cChildProcess::End()
    {
        if (m_handle != nullptr)
        {
            TerminateProcess(m_handle, 1);
        }
    }

    int cChildProcess::WaitForExit(const std::chrono::milliseconds timeLimit)
    {
        if (m_handle == nullptr)
        {
            return kTimedOut;
        }
        // A failed wait is treated like a timeout. The handle stays open in both cases, so the
        // caller may wait again or call End().
        if (WaitForSingleObject(m_handle, static_cast<DWORD>(timeLimit.count())) != WAIT_OBJECT_0)
        {
            return kTimedOut;  // the destructor ends it
        }
        DWORD exitCode = 0;
        const int result = GetExitCodeProcess(m_handle, &exitCode) ? static_cast<int>(exitCode) : kTimedOut;
        CloseHandle(m_handle);
        // Keeps the destructor from using a closed handle, and makes a further WaitForExit()
        // return kTimedOut.
        m_handle = nullptr;
        m_processId = 0;
        return result;
    }
}

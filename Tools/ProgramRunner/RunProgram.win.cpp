/*
 * Starts a program with CreateProcessW, its output and errors going to two inherited files, and
 * waits for it up to a time limit. The handles are closed before the files are read back and
 * removed, whether or not the program started. File names come from the process id alone, so calls
 * within one process must not overlap.
 */
#include "RunProgram.h"

#include "CommandLine.win.h"
#include "OutputFile.h"

#include <filesystem>

namespace tevrak::tools
{
    namespace
    {
        // Two minutes.
        constexpr DWORD kTimeLimitInMilliseconds = 120000;
    }

    sProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> programAndArguments{program};
        programAndArguments.insert(programAndArguments.end(), arguments.begin(), arguments.end());
        // Not const, because CreateProcessW may write into the command line it is given.
        std::wstring commandLine = CommandLineOf(programAndArguments);

        sProgramRun run;
        // Named by this process, so that a program run this way can run others in the same folder.
        const std::wstring outputPath = L"program-" + std::to_wstring(GetCurrentProcessId()) + L".out";
        const std::wstring errorPath = L"program-" + std::to_wstring(GetCurrentProcessId()) + L".err";
        const HANDLE output = CreateOutputFile(outputPath.c_str());
        const HANDLE errors = CreateOutputFile(errorPath.c_str());
        STARTUPINFOW startup = StartupWithOutputs(output, errors);
        PROCESS_INFORMATION process{};
        // With no application name, Windows takes the program from the first quoted part of the
        // command line. The TRUE lets the child inherit the two file handles.
        if (output != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE &&
            CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                &process))
        {
            // A program that hangs is ended, so its test fails instead of hanging.
            const bool hasEnded = WaitForSingleObject(process.hProcess, kTimeLimitInMilliseconds) == WAIT_OBJECT_0;
            if (!hasEnded)
            {
                TerminateProcess(process.hProcess, 1);
                // TerminateProcess only asks for the end; this waits until it has happened, before
                // the output is read.
                WaitForSingleObject(process.hProcess, INFINITE);
            }
            DWORD exitCode = 0;
            // A program that was ended here keeps the exit code -1 instead of the 1 given to
            // TerminateProcess.
            if (hasEnded && GetExitCodeProcess(process.hProcess, &exitCode))
            {
                run.exitCode = static_cast<int>(exitCode);
            }
            // CreateProcessW hands over both handles, and the thread's must be closed too though
            // it isn't used.
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        if (output != INVALID_HANDLE_VALUE)
        {
            CloseHandle(output);
        }
        if (errors != INVALID_HANDLE_VALUE)
        {
            CloseHandle(errors);
        }
        run.output = TakeOutputFile(outputPath);
        run.errors = TakeOutputFile(errorPath);
        return run;
    }
}

/*
 * Starts a program directly, with its output and errors going to two files in the working folder,
 * and waits for it up to a time limit. The files are read and removed after the process has ended
 * and the handles here are closed.
 */
#include "RunProgram.h"

#include "CommandLine.win.h"
#include "TestSupport.h"

#include <filesystem>

namespace tevrak::test
{
    namespace
    {
        constexpr DWORD kTimeLimitInMilliseconds = 120000;
    }

    sProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> programAndArguments{program};
        programAndArguments.insert(programAndArguments.end(), arguments.begin(), arguments.end());
        // Not const, because CreateProcessW may write into the command line it is given.
        std::wstring commandLine = CommandLineOf(programAndArguments);

        sProgramRun run;
        const HANDLE output = CreateOutputFile(L"program.out");
        const HANDLE errors = CreateOutputFile(L"program.err");
        STARTUPINFOW startup = StartupWithOutputs(output, errors);
        PROCESS_INFORMATION process{};
        // Handle inheritance is switched on (TRUE) so that the child can write to the two files.
        if (output != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE &&
            CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                &process))
        {
            // A program that hangs is ended, so its test fails instead of hanging.
            const bool hasEnded = WaitForSingleObject(process.hProcess, kTimeLimitInMilliseconds) == WAIT_OBJECT_0;
            if (!hasEnded)
            {
                TerminateProcess(process.hProcess, 1);
                // Termination is only requested by the call above; this waits until the process is
                // really gone.
                WaitForSingleObject(process.hProcess, INFINITE);
            }
            DWORD exitCode = 0;
            // A program that was ended or never started leaves run.exitCode at its initial value.
            if (hasEnded && GetExitCodeProcess(process.hProcess, &exitCode))
            {
                // Codes above the int range turn negative: 0xC0000005 becomes -1073741819.
                run.exitCode = static_cast<int>(exitCode);
            }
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
        run.output = ReadWholeFile("program.out");
        run.errors = ReadWholeFile("program.err");
        // With an error code, a file that cannot be removed does not throw and the result is still
        // returned.
        std::error_code ignored;
        std::filesystem::remove("program.out", ignored);
        std::filesystem::remove("program.err", ignored);
        return run;
    }
}

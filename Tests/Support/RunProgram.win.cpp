#include "RunProgram.h"

#include "TestSupport.h"

#include <windows.h>

#include <filesystem>

namespace tevrak::test
{
    namespace
    {
        constexpr DWORD kTimeLimitInMilliseconds = 120000;

        // Quotes one argument the way the C run-time's command-line parser reads it back.
        std::wstring Quoted(const std::wstring& argument)
        {
            std::wstring quoted = L"\"";
            size_t backslashes = 0;
            for (const wchar_t c : argument)
            {
                if (c == L'\\')
                {
                    ++backslashes;
                    continue;
                }
                quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
                backslashes = 0;
                quoted += c;
            }
            quoted.append(backslashes * 2, L'\\');
            return quoted + L"\"";
        }

        HANDLE CreateOutputFile(const wchar_t* path)
        {
            SECURITY_ATTRIBUTES attributes{sizeof(attributes), nullptr, TRUE};
            return CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, &attributes, CREATE_ALWAYS,
                FILE_ATTRIBUTE_NORMAL, nullptr);
        }

        std::wstring Widened(const std::string& text)
        {
            return std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
        }
    }

    sProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments)
    {
        std::wstring commandLine = Quoted(Widened(program));
        for (const auto& argument : arguments)
        {
            commandLine += L" " + Quoted(Widened(argument));
        }

        sProgramRun run;
        const HANDLE output = CreateOutputFile(L"program.out");
        const HANDLE errors = CreateOutputFile(L"program.err");
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output;
        startup.hStdError = errors;
        PROCESS_INFORMATION process{};
        if (output != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE &&
            CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                &process))
        {
            // A program that hangs is ended, so its test fails instead of hanging.
            const bool hasEnded = WaitForSingleObject(process.hProcess, kTimeLimitInMilliseconds) == WAIT_OBJECT_0;
            if (!hasEnded)
            {
                TerminateProcess(process.hProcess, 1);
                WaitForSingleObject(process.hProcess, INFINITE);
            }
            DWORD exitCode = 0;
            if (hasEnded && GetExitCodeProcess(process.hProcess, &exitCode))
            {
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
        std::filesystem::remove("program.out");
        std::filesystem::remove("program.err");
        return run;
    }
}

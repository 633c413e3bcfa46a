#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tevrak::tools
{
    std::wstring Widened(const std::string& text);

    // The arguments in UTF-8, each quoted the way the C run-time's command-line parser reads it back.
    std::wstring CommandLineOf(const std::vector<std::string>& arguments);

    // A file a child process inherits for its standard output or error; the test may read it meanwhile.
    HANDLE CreateOutputFile(const wchar_t* path);

    // A child's start-up information: the test's standard input, and these files for its output and errors.
    STARTUPINFOW StartupWithOutputs(HANDLE output, HANDLE errors);
}

#pragma once

#include <string>
#include <vector>

namespace tevrak::tools
{
    struct sProgramRun
    {
        int exitCode = -1;  // -1 when the program could not be started or did not end normally
        std::string output;
        std::string errors;
    };

    // Runs a program of ours in the working folder with the given arguments, each passed as it stands, and
    // waits for it; its standard output and error are captured.
    sProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);
}

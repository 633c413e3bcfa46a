#pragma once

// What the framework test program writes to its log: the start of every run, its end on each back end and the
// frame count it reports.

#include <cstdlib>
#include <string>
#include <vector>

namespace tevrak::test
{
    inline const std::vector<std::string> kFrameworkStartLines = {
        "Initialized time",
        "Registered main window class \"Framework Test Window Class\"",
        "Created main window \"Framework Test\"",
        "Set main window resolution to 640 x 480",
        "Test application initialized",
        "The application was successfully initialized",
    };

    // The end of the log of every run that ends normally, as the back end's window system writes it.
    extern const std::vector<std::string> kFrameworkStopLines;

    // The frames the program said it submitted, or -1 when it said nothing.
    inline long SubmittedFrames(const std::vector<std::string>& lines)
    {
        const std::string prefix = "Test application submitted ";
        for (const std::string& line : lines)
        {
            if (line.rfind(prefix, 0) == 0)
            {
                return std::atol(line.c_str() + prefix.size());
            }
        }
        return -1;
    }

    inline std::vector<std::string> Concatenate(std::vector<std::string> first, const std::vector<std::string>& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
}

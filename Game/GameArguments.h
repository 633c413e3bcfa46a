#pragma once

#include <span>
#include <string>

namespace tevrak
{
    inline constexpr const char* kGameUsage = "usage: vantrel [--replay FILE]";
    // Said, with exit code 1, when reading the command line runs out of memory.
    inline constexpr const char* kArgumentsOutOfMemory = "there isn't enough memory to read the command line";

    // The game's command line without the program's name: nothing, or "--replay FILE". The fault, or "" when
    // the arguments are good (then replayPath holds the file, or "" to play).
    std::string ParseGameArguments(std::span<const std::string> arguments, std::string& replayPath);
}

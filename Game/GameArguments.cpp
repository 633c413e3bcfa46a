/*
 * Checks the arguments from first to last, so the message names the first fault, and hands over
 * the path only when all checks pass.
 */
#include "GameArguments.h"

namespace tevrak
{
    std::string ParseGameArguments(const std::span<const std::string> arguments, std::string& replayPath)
    {
        // Cleared before any return, so no earlier path survives.
        replayPath.clear();
        if (arguments.empty())
        {
            return {};
        }
        if (arguments[0] != "--replay")
        {
            return "unknown argument \"" + arguments[0] + "\"";
        }
        if (arguments.size() < 2 || arguments[1].empty())
        {
            return "--replay needs the replay file to play";
        }
        if (arguments.size() > 2)
        {
            return "unexpected \"" + arguments[2] + "\" after the replay file";
        }
        replayPath = arguments[1];
        return {};
    }
}

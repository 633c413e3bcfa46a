// The game's entry: one duel for the whole run, started and stopped by the application framework.
#include "GameArguments.h"
#include "cVantrel.h"

#include <Application/RunApplication.h>
#include <Application/TerminateSignals.posix.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    tevrak::Application::CatchTerminateSignals();
    std::string replayPath;
    try
    {
        // Skips the program's name. With argc 0 there is no name to skip: both ends are argv and
        // the list is empty.
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        if (const std::string fault = tevrak::ParseGameArguments(arguments, replayPath); !fault.empty())
        {
            std::fprintf(stderr, "vantrel: %s\n%s\n", fault.c_str(), tevrak::kGameUsage);
            return 2;
        }
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf(stderr, "vantrel: %s\n", tevrak::kArgumentsOutOfMemory);
        return 1;
    }
    tevrak::cVantrel game;
    if (!replayPath.empty())
    {
        // The game keeps this pointer, not a copy, so replayPath is declared outside the try block
        // and before the game, which makes it outlive both.
        game.WatchReplay(replayPath.c_str());
    }
    return tevrak::Application::RunApplication(game, {nullptr, "", 0});
}

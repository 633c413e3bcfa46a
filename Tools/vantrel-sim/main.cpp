// vantrel-sim: runs the duel without a window or a device, from a script of per-frame action events, and
// prints the duel's state after every simulation step. The same arguments always print the same lines.

#include "BinaryOutput.h"
#include "DuelRunner.h"
#include "DuelScript.h"

#include <Game/cVantrel.h>
#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{
    constexpr int kExitSuccess = 0;
    constexpr int kExitDataFailure = 1;
    constexpr int kExitUsage = 2;
    constexpr uint64_t kDefaultFrameCount = 600;

    constexpr const char* kUsage =
        "usage: vantrel-sim [--demo] [--frames N] [--script FILE] [--data DIR]\n"
        "  --demo          the demo player plays the player's fighter\n"
        "  --frames N      run N frames of one simulation step each (default 600)\n"
        "  --script FILE   action events to deliver, one per line: \"FRAME ACTION EVENT\" or\n"
        "                  \"FIRST-LAST ACTION EVENT\" (frames count from 0; EVENT is Pressed, Released\n"
        "                  or Held); blank lines and lines starting with # are skipped\n"
        "  --data DIR      the folder that holds InputBuffers/ and Input/ (default: the built data)\n"
        "Prints one JSON object per step. The engine's log, tevrak.log, is written to the working folder.\n";

    struct sArguments
    {
        bool isDemo = false;
        uint64_t frameCount = kDefaultFrameCount;
        const char* scriptPath = nullptr;
        const char* dataDirectory = VANTREL_SIM_DATA_DIR;
    };

    int Usage(const char* fault)
    {
        std::fprintf(stderr, "vantrel-sim: %s\n%s", fault, kUsage);
        return kExitUsage;
    }

    // 0 when the arguments are good, else the exit status.
    int ParseArguments(const int argc, char** const argv, sArguments& arguments)
    {
        for (int i = 1; i < argc; ++i)
        {
            const std::string_view option = argv[i];
            if (option == "--help" || option == "-h")
            {
                std::fputs(kUsage, stdout);
                return -1;
            }
            if (option == "--demo")
            {
                arguments.isDemo = true;
                continue;
            }
            if (option != "--frames" && option != "--script" && option != "--data")
            {
                std::string fault = "unknown argument \"" + std::string(option) + "\"";
                return Usage(fault.c_str());
            }
            if (i + 1 >= argc)
            {
                std::string fault = std::string(option) + " needs a value";
                return Usage(fault.c_str());
            }
            const char* const value = argv[++i];
            if (option == "--frames")
            {
                const char* const end = value + std::strlen(value);
                const auto [last, error] = std::from_chars(value, end, arguments.frameCount);
                if (value == end || *value < '0' || *value > '9' || error != std::errc() || last != end)
                {
                    std::string fault = "--frames needs a whole number of frames, not \"" + std::string(value) + "\"";
                    return Usage(fault.c_str());
                }
            }
            else if (option == "--script")
            {
                arguments.scriptPath = value;
            }
            else
            {
                arguments.dataDirectory = value;
            }
        }
        return 0;
    }

    int ReadScript(const char* path, std::vector<tevrak::Sim::sScriptEvent>& events)
    {
        tevrak::Platform::sFileContents contents;
        std::string message;
        if (tevrak::Platform::ReadFileContents(path, contents, &message).IsFailure())
        {
            std::fprintf(stderr, "vantrel-sim: %s\n", message.c_str());
            return kExitUsage;
        }
        const std::string_view text(static_cast<const char*>(contents.data), contents.size);
        const tevrak::cResult result = tevrak::Sim::ParseScript(text, path, events, message);
        contents.Release();
        if (result.IsFailure())
        {
            std::fprintf(stderr, "vantrel-sim: %s\n",
                message.empty() ? "there isn't enough memory for the script" : message.c_str());
            return kExitUsage;
        }
        return 0;
    }

    // The loaders report into the log; show the user what they wrote there (all but the log's own first
    // line).
    void ReportDataFailure(const char* dataDirectory)
    {
        bool hasReported = false;
        std::ifstream log(tevrak::Logging::kFileName);
        std::string line;
        for (bool isFirst = true; std::getline(log, line); isFirst = false)
        {
            if (!isFirst)
            {
                std::fprintf(stderr, "vantrel-sim: %s\n", line.c_str());
                hasReported = true;
            }
        }
        if (!hasReported)
        {
            std::fprintf(stderr, "vantrel-sim: the duel's data in \"%s\" couldn't be loaded\n", dataDirectory);
        }
    }
}

int main(int argc, char** argv)
{
    tevrak::Sim::SetStandardOutputToBinary();
    sArguments arguments;
    if (const int status = ParseArguments(argc, argv, arguments); status != 0)
    {
        return status < 0 ? kExitSuccess : status;
    }
    std::vector<tevrak::Sim::sScriptEvent> script;
    if (arguments.scriptPath != nullptr)
    {
        if (const int status = ReadScript(arguments.scriptPath, script); status != 0)
        {
            return status;
        }
    }

    tevrak::cVantrel game;
    if (game.LoadInputData(arguments.dataDirectory).IsFailure())
    {
        ReportDataFailure(arguments.dataDirectory);
        return kExitDataFailure;
    }
    game.isDemoMode = arguments.isDemo;
    game.ResetRound();

    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof(outputBuffer));
    tevrak::Sim::RunDuel(game, script, arguments.frameCount, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
    {
        std::fprintf(stderr, "vantrel-sim: the duel's states couldn't be written: %s\n", std::strerror(errno));
        return kExitDataFailure;
    }
    return kExitSuccess;
}

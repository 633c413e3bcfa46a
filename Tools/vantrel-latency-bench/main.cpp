// Measures key-to-picture latency as a player feels it: the real game in its window, its light attack pressed
// through the display's own input path at random moments, and the time from each press to the first presented
// frame whose pixels show the attack. Run it from a folder that holds the built data/ (and the settings.ini to
// measure with, such as a frame-rate cap).
#include "LatencyFigures.h"
#include "LatencyRun.h"

#include <Tools/CountArgument.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
    using tevrak::Tools::ReadCount;

    bool ParseArguments(const int argc, char** const argv, tevrak::bench::sLatencyOptions& options)
    {
        for (int i = 1; i + 1 < argc; i += 2)
        {
            const std::string name = argv[i];
            const bool isRead = name == "--presses" ? ReadCount(argv[i + 1], 1, 100000, options.presses)
                                : name == "--seed"  ? ReadCount(argv[i + 1], 0, 4294967295u, options.seed)
                                                    : false;
            if (!isRead)
            {
                return false;
            }
        }
        return argc % 2 == 1;
    }
}

int main(const int argc, char** const argv)
{
    tevrak::bench::sLatencyOptions options;
    if (!ParseArguments(argc, argv, options))
    {
        std::fprintf(stderr, "usage: vantrel-latency-bench [--presses N] [--seed N]\n"
                             "Run it from a folder that holds the built data/, on a display (X, or Wine's).\n");
        return 2;
    }
    tevrak::bench::sLatencyRun run;
    if (!tevrak::bench::RunLatency(options, run))
    {
        return 1;
    }
    tevrak::bench::PrintLatencyFigures(options, run);
    return 0;
}

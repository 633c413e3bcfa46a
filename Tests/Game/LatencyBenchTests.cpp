// The latency benchmark is no test of speed, but it must keep working: its presses reach the game through the
// system's input path, the attack they start is found in the frames presented, and the figures are printed.

#include <Support/RunProgram.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace tevrak::test
{
    TEST(LatencyBench, EveryPressIsSeenInTheGamesFramesAndTheFiguresArePrinted)
    {
        cScopedWorkingDirectory directory;
        // A copy: Wine cannot link to a folder.
        std::filesystem::copy(TEVRAK_DATA_DIR, "data", std::filesystem::copy_options::recursive);
        const sProgramRun run = RunProgram(VANTREL_LATENCY_BENCH_PATH, {"--presses", "3"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // The rows come in this order, each starting with its label.
        const char* const rowStarts[] = {"Key-to-picture latency: 3 presses of the light attack",
                                         "press to picture (ms) ", "press to picture (60 Hz frames) ",
                                         "press to window's pixels (ms) ", "drawing one frame (ms) ", "limit, half a step and one frame's drawing (ms) ",
                                         "presses left out: "};
        size_t next = 0;
        for (const std::string& line : SplitLines(run.output))
        {
            if (next < std::size(rowStarts) && line.rfind(rowStarts[next], 0) == 0)
            {
                ++next;
            }
        }
        EXPECT_EQ(next, std::size(rowStarts)) << run.output;

        EXPECT_EQ(RunProgram(VANTREL_LATENCY_BENCH_PATH, {"--presses", "many"}).exitCode, 2);
    }
}

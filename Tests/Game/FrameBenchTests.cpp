// The frame benchmark is no test of speed, but it must keep working: both renderers run to the end and the
// comparison is printed.

#include <Support/RunProgram.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

namespace tevrak::test
{
    TEST(FrameBench, TheGameAndTheBareRendererBothRunAndTheirRatioIsPrinted)
    {
#if defined(__SANITIZE_ADDRESS__)
        // As in the game's run tests: its runs are checked for memory errors but not for leaks, since SDL unloads
        // libdbus at shut-down and leaves blocks behind whose library can no longer be named or suppressed.
        const char* const options = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(options != nullptr ? options : "") + ":detect_leaks=0").c_str(), 1);
#endif
        cScopedWorkingDirectory directory;
        // A copy: Wine cannot link to a folder.
        std::filesystem::copy(TEVRAK_DATA_DIR, "data", std::filesystem::copy_options::recursive);
        const sProgramRun run =
            RunProgram(VANTREL_FRAME_BENCH_PATH, {"--frames", "20", "--warm-up", "5", "--rounds", "1"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // The rows come in this order, each starting with its label.
        const char* const rowStarts[] = {"Frame benchmark: 1280 x 960, 20 frames after 5 warm-up frames",
                                         "Renderer: ", "Draw calls a frame, mean of the recorded frames: ",
                                         "frames per second ", "loop thread frame time, median (ms) ",
                                         "process start to first presented frame (ms) ",
                                         "peak resident memory (MiB) ", "engine/bare ratio "};
        size_t next = 0;
        for (const std::string& line : SplitLines(run.output))
        {
            if (next < std::size(rowStarts) && line.rfind(rowStarts[next], 0) == 0)
            {
                ++next;
            }
        }
        EXPECT_EQ(next, std::size(rowStarts)) << run.output;
        // The frame log the bare renderer drew from is not left behind.
        EXPECT_FALSE(std::filesystem::exists("frame-bench.frames"));

        EXPECT_EQ(RunProgram(VANTREL_FRAME_BENCH_PATH, {"--frames", "many"}).exitCode, 2);
    }
}

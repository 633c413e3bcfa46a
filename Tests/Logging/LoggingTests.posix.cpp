#include "LoggingProbeRun.h"

#include <Logging/Logging.h>
#include <Support/LogTest.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevrak;

namespace
{
    using LoggingFileTest = test::cLogTest;
}

// Each line ends with a bare line feed.
TEST_F(LoggingFileTest, LinesEndWithLineFeed)
{
    Logging::WriteMessage("first");
    Logging::WriteError("second");
    Logging::CleanUp();
    EXPECT_EQ(test::ReadWholeFile(Logging::kFileName),
              "Opened log file \"tevrak.log\"\nfirst\nsecond\nClosing log file\n");
}

// glibc's printf refuses a wide character it can't convert (mingw-w64's drops it without a word).
TEST_F(LoggingFileTest, UnconvertibleArgumentGivesTheEncodingErrorLineWithTheRawFormat)
{
    const wchar_t unconvertible[] = {static_cast<wchar_t>(0xD800), 0};
    EXPECT_EQ(Logging::WriteError("wide: %ls!", unconvertible), Results::Failure);
    const auto lines = test::SplitLines(test::ReadWholeFile(Logging::kFileName));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], "ENCODING ERROR! Unformatted message was:");
    EXPECT_EQ(lines[lines.size() - 1], "\twide: %ls!");
}

// glibc runs the clean-up registered while the program ends, so the late log closes with its closing line.
TEST(LoggingRun, LogRebuiltAfterTheExitStepIsClosedAtTheEnd)
{
    test::cScopedWorkingDirectory directory;
    EXPECT_EQ(test::RunLoggingProbe("after-exit"),
              (std::vector<std::string>{"Opened log file \"tevrak.log\"", "running", "Closing log file",
                                        "Re-opened log file after it had been destroyed", "late message from exit",
                                        "Closing log file"}));
}

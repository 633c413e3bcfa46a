/*
 * Checks the log's life from opening to program exit, its message size limit, its buffering and
 * its use from two threads. The first open in a process empties the file and later ones append, so
 * the tests that depend on this run the probe as a fresh process and compare its lines. The others
 * run inside the test program, where an earlier test may have opened the log already. They
 * therefore count lines from the end of the file and never check the opening line.
 */
#include "LoggingProbeRun.h"

#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace tevrak;
using tevrak::test::cScopedWorkingDirectory;
using tevrak::test::ReadWholeFile;
using tevrak::test::SplitLines;
using tevrak::test::WriteWholeFile;

namespace
{
    // Each test gets its own folder and starts with the log closed there.
    class LoggingTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Logging::CleanUp(); }
        void TearDown() override { Logging::CleanUp(); }

        // Reads the file as it stands without closing the log, so a test that wants its buffered
        // messages must call CleanUp first.
        std::vector<std::string> Lines() const { return SplitLines(ReadWholeFile(Logging::kFileName)); }

        cScopedWorkingDirectory directory;
    };
}

TEST(LoggingRun, FirstOpenTruncatesAndExitStepCloses)
{
    cScopedWorkingDirectory directory;
    // This line must be gone afterwards, which shows that the first open of a process doesn't
    // append.
    WriteWholeFile(Logging::kFileName, "left over from an earlier run\n");
    EXPECT_EQ(test::RunLoggingProbe("basic"),
              (std::vector<std::string>{"Opened log file \"tevrak.log\"", "hello 42", "Closing log file"}));
}

TEST(LoggingRun, WriteAfterCleanUpReopensForAppending)
{
    cScopedWorkingDirectory directory;
    EXPECT_EQ(test::RunLoggingProbe("reopen"),
              (std::vector<std::string>{"Opened log file \"tevrak.log\"", "before clean-up", "Closing log file",
                                        "Re-opened log file", "after clean-up", "Closing log file"}));
}

TEST(LoggingRun, InitializeOnOpenLogWritesNothing)
{
    cScopedWorkingDirectory directory;
    // The probe initializes twice, cleans up and initializes again. The second call leaves no
    // line, the third gives the re-opening line, and the exit step writes the last closing line.
    EXPECT_EQ(test::RunLoggingProbe("initialize-twice"),
              (std::vector<std::string>{"Opened log file \"tevrak.log\"", "Closing log file", "Re-opened log file",
                                        "Closing log file"}));
}

TEST(LoggingRun, MessageAfterExitStepRebuildsTheLogAndReachesTheFile)
{
    cScopedWorkingDirectory directory;
    const std::vector<std::string> expected{"Opened log file \"tevrak.log\"", "running", "Closing log file",
                                            "Re-opened log file after it had been destroyed",
                                            "late message from exit"};
    // Only the first five lines are compared, because whether a closing line follows the late
    // message depends on the platform's C runtime. The size check keeps begin() + 5 inside the
    // vector.
    const std::vector<std::string> lines = test::RunLoggingProbe("after-exit");
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
}

TEST_F(LoggingTest, MessageOf511CharactersIsWrittenWhole)
{
    // With its terminating zero this fills the 512-byte buffer exactly.
    const std::string text(511, 'a');
    EXPECT_EQ(Logging::WriteMessage("%s", text.c_str()), Results::Success);
    Logging::CleanUp();
    const auto lines = Lines();
    // At least the opening line, the text and the closing line, so the text is second from the
    // end.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], text);
}

TEST_F(LoggingTest, MessageOf512CharactersGivesTheFormattingErrorLine)
{
    // The 'X' marks the one character that doesn't fit: 512 characters and the terminating zero
    // need 513 bytes, so the cut-off line keeps the 511 'b's and loses the 'X'.
    std::string text(512, 'b');
    text.back() = 'X';
    EXPECT_EQ(Logging::WriteMessage("%s", text.c_str()), Results::Failure);
    Logging::CleanUp();
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3],
              "FORMATTING ERROR! (The internal logging buffer of size 512 was not big enough to hold the formatted "
              "message of length 513.) Cut-off message is:");
    EXPECT_EQ(lines[lines.size() - 2], "\t" + std::string(511, 'b'));
}

TEST_F(LoggingTest, ErrorLineFlushesEarlierMessages)
{
    ASSERT_EQ(Logging::WriteMessage("buffered message"), Results::Success);
    // The message was accepted but is still in the buffer. Without this check the test would also
    // pass if every message were flushed at once.
    EXPECT_EQ(ReadWholeFile(Logging::kFileName).find("buffered message"), std::string::npos);
    ASSERT_EQ(Logging::WriteError("an error %s", "happened"), Results::Success);
    // The log is still open, so there is no closing line and the error is the last line.
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "buffered message");
    EXPECT_EQ(lines[lines.size() - 1], "an error happened");
}

TEST_F(LoggingTest, CleanUpOfAClosedLogSucceeds)
{
    // SetUp has closed the log already, so this call finds nothing to close and must still leave
    // Success as the result.
    Logging::CleanUp();
    EXPECT_EQ(Logging::GetCleanUpResult(), Results::Success);
    Logging::WriteMessage("x");
    Logging::CleanUp();
    EXPECT_EQ(Logging::GetCleanUpResult(), Results::Success);
}

TEST_F(LoggingTest, TwoThreadsLoggingAtOnceLeaveOnlyWholeLines)
{
    constexpr int kLinesPerThread = 20000;
    auto writer = [](char tag) {
        for (int i = 0; i < kLinesPerThread; ++i)
        {
            // Every thousandth line goes out as an error, 20 in each thread, so flushing also
            // happens while the other thread writes.
            if (i % 1000 == 999)
            {
                Logging::WriteError("%c%c%c line %d of thread %c", tag, tag, tag, i, tag);
            }
            else
            {
                Logging::WriteMessage("%c%c%c line %d of thread %c", tag, tag, tag, i, tag);
            }
        }
    };
    std::thread a(writer, 'A');
    std::thread b(writer, 'B');
    a.join();
    b.join();
    Logging::CleanUp();

    int counts[2] = {0, 0};
    // The number expected next from each thread. Lines of the two threads may mix in any order,
    // but each thread's own must count up without a gap.
    int next[2] = {0, 0};
    for (const auto& line : Lines())
    {
        // Skips the log's opening and closing lines. A message torn so that it lands here still
        // fails the test, since its number is then missing from its thread's sequence.
        if (line.rfind("AAA", 0) != 0 && line.rfind("BBB", 0) != 0)
        {
            continue;
        }
        const int which = line[0] == 'A' ? 0 : 1;
        const std::string expected = std::string(3, line[0]) + " line " + std::to_string(next[which]) +
                                     " of thread " + line[0];
        ASSERT_EQ(line, expected);
        ++next[which];
        ++counts[which];
    }
    EXPECT_EQ(counts[0], kLinesPerThread);
    EXPECT_EQ(counts[1], kLinesPerThread);
}

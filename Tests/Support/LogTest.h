#pragma once

#include "TestSupport.h"

#include <Logging/Logging.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevrak::test
{
    // A test that reads what was logged: it runs in its own working folder, with the log closed before and
    // after it, so each test's "tevrak.log" holds only its own lines.
    class cLogTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Logging::CleanUp(); }
        void TearDown() override { Logging::CleanUp(); }

        // The log's lines as they stand: the log stays open, and a later line goes on after them.
        static std::vector<std::string> ReadLogLines() { return SplitLines(ReadWholeFile(Logging::kFileName)); }

        // Closes the log (a later line re-opens it) and gives back every line, its opening and closing included.
        static std::vector<std::string> LogLines()
        {
            Logging::CleanUp();
            return ReadLogLines();
        }

        // Closes the log and gives back its lines up to, not including, the line that closes it.
        static std::vector<std::string> LogLinesBeforeClosing()
        {
            std::vector<std::string> lines = LogLines();
            EXPECT_EQ(lines.back(), "Closing log file");
            lines.pop_back();
            return lines;
        }

        // Closes the log and gives back the lines between its opening and its closing line.
        static std::vector<std::string> LoggedLines()
        {
            const std::vector<std::string> lines = LogLines();
            EXPECT_GE(lines.size(), 2u);
            return lines.size() < 2 ? lines : std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
        }

        cScopedWorkingDirectory directory;
    };
}

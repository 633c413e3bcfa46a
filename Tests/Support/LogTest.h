#pragma once

#include "TestSupport.h"

#include <Logging/Logging.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevrak::test
{
    // Closes the log (a later line re-opens it) and gives back its lines up to, not including, the line that
    // closes it.
    inline std::vector<std::string> LogLinesBeforeClosing()
    {
        Logging::CleanUp();
        std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
        EXPECT_EQ(lines.back(), "Closing log file");
        lines.pop_back();
        return lines;
    }

    // A test that reads what was logged: it runs in its own working folder, with the log closed before and
    // after it, so each test's "tevrak.log" holds only its own lines.
    class cLogTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Logging::CleanUp(); }
        void TearDown() override { Logging::CleanUp(); }

        // Closes the log (a later line re-opens it) and gives back every line, its opening and closing included.
        static std::vector<std::string> LogLines()
        {
            Logging::CleanUp();
            return SplitLines(ReadWholeFile(Logging::kFileName));
        }

        cScopedWorkingDirectory directory;
    };
}

#pragma once

#include <Logging/Logging.h>
#include <Support/RunProgram.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevrak::test
{
    // Runs one scenario of the probe, a fresh process, in the working folder and gives back the log it left.
    inline std::vector<std::string> RunLoggingProbe(const char* scenario)
    {
        const sProgramRun run = RunProgram(TEVRAK_LOGGING_PROBE, {scenario});
        EXPECT_EQ(run.exitCode, 0) << scenario << ": " << run.errors;
        return SplitLines(ReadWholeFile(Logging::kFileName));
    }
}

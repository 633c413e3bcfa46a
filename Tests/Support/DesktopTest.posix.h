#pragma once

#include "ChildProcess.posix.h"
#include "TestSupport.h"
#include "XDisplay.posix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tevrak::test
{
    // A program of ours run as a child process on the X display from a temporary folder, watched from outside:
    // its windows, its exit code, its log and what it wrote.
    class cDesktopTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (std::getenv("DISPLAY") == nullptr)
            {
                GTEST_SKIP() << "needs an X display";
            }
            ASSERT_TRUE(display.IsOpen());
        }

        // Makes the built data folder the program's "data/".
        static void LinkData(const char* dataDirectory)
        {
            std::filesystem::create_directory_symlink(dataDirectory, "data");
        }

        static std::vector<std::string> LogLines() { return SplitLines(ReadWholeFile("tevrak.log")); }

        // Everything the program left behind, for a failure's message.
        static std::string Describe()
        {
            return "log:\n" + ReadWholeFile("tevrak.log") + "stdout:\n" + ReadWholeFile("stdout.txt") +
                   "stderr:\n" + ReadWholeFile("stderr.txt");
        }

        cScopedWorkingDirectory directory;
        cXDisplay display;
    };
}

#pragma once

#include "TestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tevrak::test
{
    // The temporary working folder a program of ours runs in: its data, and the log, "stdout.txt" and
    // "stderr.txt" it leaves behind.
    class cRunFolder
    {
    public:
        const std::filesystem::path& Path() const { return m_directory.Path(); }

        // Makes the built data folder "data/" in the working folder: a link on Linux, a copy under Wine (not
        // every file system the tests run on can link to a folder there).
        static void AddData(const std::string& builtData);

        static std::vector<std::string> LogLines() { return SplitLines(ReadWholeFile("tevrak.log")); }

        // Everything the program left behind, for a failure's message.
        static std::string Describe()
        {
            return "log:\n" + ReadWholeFile("tevrak.log") + "stdout:\n" + ReadWholeFile("stdout.txt") +
                   "stderr:\n" + ReadWholeFile("stderr.txt");
        }

    private:
        cScopedWorkingDirectory m_directory;
    };
}

#pragma once

#include <Platform/AtomicFile.h>
#include <Platform/Text.h>
#include <Support/LogTest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tevrak::test
{
    // Who the back end's messages say failed, and its error codes for a folder in the file's place, a folder
    // that isn't there, and a file where a folder should be.
    extern const char* const kFailingSystem;
    extern const unsigned kReplacedFolderError;
    extern const unsigned kMissingFolderError;
    extern const unsigned kFileAsFolderError;

    class cAtomicFileTest : public cLogTest
    {
    protected:
        // The names in a folder, sorted: a temporary left behind shows here.
        static std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
        {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
            {
                names.push_back(entry.path().filename().string());
            }
            std::sort(names.begin(), names.end());
            return names;
        }

        // The logged line with its temporary's name (one per process, the first attempt) as this back end
        // makes it.
        static std::string FailureLine(const std::string& path, const std::string& step, const unsigned error)
        {
            return std::string(kFailingSystem) + " failed to write the file \"" + path + "\": " + step + " (" +
                   path + "." + std::to_string(CurrentProcessId()) + "-0.tmp): " + Platform::GetSystemErrorText(error);
        }

        static unsigned CurrentProcessId();
    };

}

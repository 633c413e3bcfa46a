#pragma once

#include <Platform/FileContents.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <string>

namespace tevrak::test
{
    // Each test reads files in a fresh folder of its own.
    class ReadFileContentsTest : public ::testing::Test
    {
    protected:
        cScopedWorkingDirectory directory;
    };

    inline std::string Bytes(const Platform::sFileContents& contents)
    {
        return std::string(static_cast<const char*>(contents.data), contents.size);
    }

    struct sFailureCase
    {
        std::string path;
        cResult result;
        std::string message;
    };

    // A failed load gives its result and message, leaves nothing to free, and the same result without a message.
    inline void ExpectFailure(const sFailureCase& testCase)
    {
        SCOPED_TRACE(testCase.path);
        Platform::sFileContents contents;
        contents.size = 99;
        std::string message = "replaced";
        EXPECT_EQ(Platform::ReadFileContents(testCase.path.c_str(), contents, &message), testCase.result);
        EXPECT_EQ(message, testCase.message);
        EXPECT_EQ(contents.data, nullptr);
        EXPECT_EQ(contents.size, 0u);

        EXPECT_EQ(Platform::ReadFileContents(testCase.path.c_str(), contents), testCase.result);
        EXPECT_EQ(contents.data, nullptr);
    }

    // A status file of Linux's (it reports 4096 bytes and holds a few) as the back end names it, the reason a test
    // that needs it is skipped where it is missing, and who the back end's messages say failed.
    struct sShortFile
    {
        const char* path;
        const char* missing;
        const char* failingSystem;
    };
    extern const sShortFile kShortFile;
}

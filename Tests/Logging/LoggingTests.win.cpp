#include <Logging/Logging.h>
#include <Support/LogTest.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace tevrak;

namespace
{
    using LoggingFileTest = test::cLogTest;
}

// The log is a text-mode file: every line ends with CR LF.
TEST_F(LoggingFileTest, LinesEndWithCarriageReturnAndLineFeed)
{
    Logging::WriteMessage("first");
    Logging::WriteError("second");
    Logging::CleanUp();
    // The opening line says "Re-opened" when an earlier case of the program closed the log.
    const std::string text = test::ReadWholeFile(Logging::kFileName);
    const std::string lines = "first\r\nsecond\r\nClosing log file\r\n";
    EXPECT_TRUE(text == "Opened log file \"tevrak.log\"\r\n" + lines || text == "Re-opened log file\r\n" + lines)
        << text;
}

// Other programs may read and write the log while it is open, and the log goes on after them.
TEST_F(LoggingFileTest, OpenLogCanBeReadAndWrittenByAnotherProgram)
{
    ASSERT_EQ(Logging::WriteError("written before"), Results::Success);
    const HANDLE other = CreateFileW(L"tevrak.log", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << GetLastError();
    char text[64] = {};
    DWORD count = 0;
    EXPECT_TRUE(ReadFile(other, text, sizeof(text) - 1, &count, nullptr));
    CloseHandle(other);
    EXPECT_NE(std::string(text, count).find("written before\r\n"), std::string::npos);

    EXPECT_EQ(Logging::WriteError("written after"), Results::Success);
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "written after");
}

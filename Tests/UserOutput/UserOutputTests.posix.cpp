#include <Support/ShownMessages.h>
#include <Support/TestSupport.h>
#include <UserOutput/UserOutput.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace tevrak;

TEST(UserOutputWithoutDisplay, ReturnsAndLeavesTheTextOnStandardError)
{
    test::cScopedWorkingDirectory directory;
    // No X11 or Wayland display to reach: the box can't be shown, and the call must not wait for one.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    UserOutput::ShowMessage("Initialization failed! (Check the log file for details.) This program will now exit.");
    const std::string errorOutput = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errorOutput.rfind("Message to User: Initialization failed! (Check the log file for details.) This "
                                "program will now exit.\n",
                                0),
              0u);
}

// glibc's printf refuses a wide character it can't convert (mingw-w64's drops it without a word).
TEST(UserOutputFormatting, UnformattableTextShowsTheRawFormat)
{
    test::cShownMessages shown;
    const wchar_t unconvertible[] = {static_cast<wchar_t>(0xD800), 0};
    UserOutput::ShowMessage("wide: %ls!", unconvertible);
    ASSERT_EQ(shown.texts.size(), 1u);
    EXPECT_EQ(shown.texts[0], "ENCODING ERROR! Unformatted message was:\n\twide: %ls!");
}

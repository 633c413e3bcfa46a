/*
 * Checks the text, caption and standard error output of ShowMessage without opening a box. SetUp
 * installs Capture as the sink, with the fixture's list as its user data, so each message lands in
 * shown. TearDown takes the sink away before that list is destroyed.
 */
#include <Logging/Logging.h>
#include <Support/TestSupport.h>
#include <UserOutput/UserOutput.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tevrak;

namespace
{
    struct sShownMessage
    {
        std::string caption;
        std::string text;
    };

    void Capture(const char* const caption, const char* const text, void* const userData)
    {
        // The text is copied into strings, so the entry stays valid whatever the caller does with
        // its buffers.
        static_cast<std::vector<sShownMessage>*>(userData)->push_back({caption, text});
    }

    // Every test here captures the boxes: none may appear on a real display.
    class UserOutputTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Logging::CleanUp();
            UserOutput::SetMessageSink(&Capture, &shown);
        }
        void TearDown() override { UserOutput::SetMessageSink(nullptr, nullptr); }

        std::string ShowAndCapture(const std::string& text)
        {
            shown.clear();
            UserOutput::ShowMessage("%s", text.c_str());
            // Any count but one comes back as a marker such as "<0 boxes>", so the comparison
            // fails with a readable reason.
            return shown.size() == 1 ? shown[0].text : "<" + std::to_string(shown.size()) + " boxes>";
        }

        test::cScopedWorkingDirectory directory;
        std::vector<sShownMessage> shown;
    };
}

TEST_F(UserOutputTest, FormattedTextIsShownWithTheCaptionAndWrittenToStandardError)
{
    testing::internal::CaptureStderr();
    UserOutput::ShowMessage("Round %d of %s", 3, "five");
    const std::string errorOutput = testing::internal::GetCapturedStderr();

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Message to User");
    EXPECT_EQ(shown[0].text, "Round 3 of five");
    EXPECT_EQ(errorOutput, "Message to User: Round 3 of five\n");
    // Callers log their own lines; the box writes none, so the log was never opened.
    EXPECT_FALSE(std::filesystem::exists(Logging::kFileName));
}

TEST_F(UserOutputTest, TextOf511CharactersIsShownWholeAndLongerTextIsReplaced)
{
    const std::string fits(511, 'a');
    EXPECT_EQ(ShowAndCapture(fits), fits);

    // The buffer of 512 includes the terminating zero, so 511 characters fit and 512 need 513. The
    // X in last place shows where the cut falls: only the 511 b's before it come back.
    std::string tooLong(512, 'b');
    tooLong.back() = 'X';
    EXPECT_EQ(ShowAndCapture(tooLong),
              "FORMATTING ERROR! (The internal user output buffer of size 512 was not big enough to hold the "
              "formatted message of length 513.) Cut-off message is:\n\t" +
                  std::string(511, 'b'));
}

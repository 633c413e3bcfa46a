/*
 * Feeds whole script texts to ParseScript and checks what comes back: the result code, the list of
 * events and the message. One test reads a text that mixes the accepted layouts. The other puts
 * one faulty line at a time between good ones and expects an exact message and an empty event
 * list.
 */
#include <Game/DuelScript.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevrak::test
{
    TEST(cDuelScript, ReadsSingleFramesAndRangesAndSkipsBlankAndCommentLines)
    {
        // The valid lines differ in layout on purpose: leading spaces, tabs or several spaces
        // between fields, a carriage return before the newline, and a last line with no newline at
        // all.
        const std::string text = "# a comment\n"
                                 "\n"
                                 "0 LightAttack Pressed\n"
                                 "   \t\n"
                                 "  3-5\tMoveRight   Held\r\n"
                                 "7-7 Quit Released";
        std::vector<sScriptEvent> events;
        std::string message;
        // Both checks stop the test on failure, since the lines below index three events.
        ASSERT_EQ(ParseScript(text, "s.txt", events, message), Results::Success) << message;
        ASSERT_EQ(events.size(), 3u);
        // A single frame fills both ends, so "0" gives first 0 and last 0.
        EXPECT_EQ(events[0].firstFrame, 0u);
        EXPECT_EQ(events[0].lastFrame, 0u);
        EXPECT_EQ(events[0].action, eAction::LightAttack);
        EXPECT_EQ(events[0].event, Input::eEvent::Pressed);
        EXPECT_EQ(events[1].firstFrame, 3u);
        EXPECT_EQ(events[1].lastFrame, 5u);
        EXPECT_EQ(events[1].action, eAction::MoveRight);
        EXPECT_EQ(events[1].event, Input::eEvent::Held);
        EXPECT_EQ(events[2].action, eAction::Quit);
        EXPECT_EQ(events[2].event, Input::eEvent::Released);
    }

    TEST(cDuelScript, ABadLineIsNamedByFileLineAndFaultAndNothingIsKept)
    {
        // 4294967296 is one more than a 32-bit unsigned number can hold. A hyphen anywhere makes
        // the field a range, so "-5" gets the range message and "+5" the single-number one. The
        // control byte in the last case is shown as "?" in the message.
        const std::pair<const char*, const char*> cases[] = {
            {"5 Kick Pressed", "s.txt:3: unknown action \"Kick\""},
            {"5 dodge Pressed", "s.txt:3: unknown action \"dodge\""},
            {"5 Dodge Tapped", "s.txt:3: unknown event \"Tapped\" (expected Pressed, Released or Held)"},
            {"x Dodge Pressed", "s.txt:3: the frame \"x\" is not a frame number"},
            {"+5 Dodge Pressed", "s.txt:3: the frame \"+5\" is not a frame number"},
            {"4294967296 Dodge Pressed", "s.txt:3: the frame \"4294967296\" is not a frame number"},
            {"-5 Dodge Pressed", "s.txt:3: the frames \"-5\" are not a range of frame numbers"},
            {"2-x Dodge Pressed", "s.txt:3: the frames \"2-x\" are not a range of frame numbers"},
            {"1-2-3 Dodge Pressed", "s.txt:3: the frames \"1-2-3\" are not a range of frame numbers"},
            {"9-3 Dodge Pressed", "s.txt:3: the range \"9-3\" ends before it starts"},
            {"5 Dodge", "s.txt:3: expected FRAME ACTION EVENT or FIRST-LAST ACTION EVENT"},
            {"5 Dodge Pressed now", "s.txt:3: unexpected \"now\" after the event"},
            {"5 Dodge Pressed\x01", "s.txt:3: unknown event \"Pressed?\" (expected Pressed, Released or Held)"},
        };
        for (const auto& [line, expected] : cases)
        {
            std::vector<sScriptEvent> events;
            std::string message;
            // The faulty line is the third, after an event and a comment, so the comment has to be
            // counted too. The valid first line makes the empty list below meaningful: its event
            // must be dropped as well.
            const std::string text = std::string("0 Jump Pressed\n# fine so far\n") + line + "\n1 Jump Pressed\n";
            EXPECT_EQ(ParseScript(text, "s.txt", events, message), Results::InvalidFile) << line;
            EXPECT_EQ(message, expected);
            EXPECT_TRUE(events.empty()) << line;
        }
    }
}

/*
 * Runs key bindings on strokes that the caller's send function delivers and checks the events of
 * each frame. Every case gets new bindings and a new log, then repeats the same steps: send the
 * strokes, rebind if the look asks for it, run one Update, compare. The strokes have to be handled
 * before the Update, so a failed send ends the whole scenario at once.
 */
#include "KeyPressScenario.h"

#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tevrak::test
{
    namespace
    {
        using Input::eKey;

        constexpr sStroke Down(eKey key) { return {key, true}; }
        constexpr sStroke Up(eKey key) { return {key, false}; }

        struct sLook
        {
            std::vector<sStroke> strokes;  // sent before the look
            bool isRebound = false;        // LightAttack moves to Z just before the look
            std::vector<tEvent> expected;
        };

        struct sCase
        {
            const char* name;
            std::vector<sLook> looks;
        };
    }

    void ExpectEveryPressBetweenTwoLooksToReachTheActions(const tSendStrokes& send)
    {
        const sStroke jDown = Down(eKey::J);
        const sStroke jUp = Up(eKey::J);
        const sStroke zDown = Down(eKey::Z);
        const sStroke zUp = Up(eKey::Z);
        // In the last case Z is down but unbound at look 0. At look 1 it goes down again with no
        // release between, and action 2 moves to Z and waits. Look 2 finds Z up, so the tap at
        // look 3 counts. Each case ends with its keys up, because the next one starts from the
        // state it leaves.
        const sCase cases[] = {
            // A press whose key is up already is released at the next look.
            {"a tap inside one frame", {{{jDown, jUp}, false, {{2, Pressed}}}, {{}, false, {{2, Released}}}}},
            {"two taps inside one frame",
             {{{jDown, jUp, jDown, jUp}, false, {{2, Pressed}, {2, Released}, {2, Pressed}}}}},
            {"a press held across frames",
             {{{jDown}, false, {{2, Pressed}, {2, Held}}}, {{}, false, {{2, Held}}}, {{jUp}, false, {{2, Released}}}}},
            {"a click inside one frame",
             {{{Down(eKey::MouseLeft), Up(eKey::MouseLeft)}, false, {{2, Pressed}}}}},
            {"a walking key tapped walks no frame",
             {{{Down(eKey::A), Up(eKey::A)}, false, {{0, Pressed}}}, {{}, false, {{0, Released}}}}},
            {"a press while a rebind holds the key",
             {{{zDown}, false, {}}, {{zDown}, true, {}}, {{zUp}, false, {}},
              {{zDown, zUp}, false, {{2, Pressed}}}}},
        };
        const std::vector<std::pair<int32_t, std::vector<Input::sKeyCombo>>> actions = {
            {0, {{eKey::A}}}, {2, {{eKey::J}, {eKey::MouseLeft}}}};
        for (const sCase& testCase : cases)
        {
            SCOPED_TRACE(testCase.name);
            Input::cKeyBindings bindings;
            sEventLog log;
            for (const auto& [id, keys] : actions)
            {
                ASSERT_EQ(bindings.RegisterAction(kGameActionNames[id], id, &sEventLog::Record, &log),
                          Results::Success);
                ASSERT_EQ(bindings.RebindAction(id, keys), Results::Success);
            }
            // Handles what is still queued and runs one Update before the first look. Its events
            // stay in the log, so a bound key left down by an earlier case would make look 0 fail.
            ASSERT_TRUE(send({}));
            bindings.Update(true);
            for (size_t look = 0; look < testCase.looks.size(); ++look)
            {
                const sLook& step = testCase.looks[look];
                ASSERT_TRUE(send(step.strokes)) << "look " << look;
                if (step.isRebound)
                {
                    ASSERT_EQ(bindings.RebindAction(2, std::vector<Input::sKeyCombo>{{eKey::Z}}), Results::Success);
                }
                bindings.Update(true);
                EXPECT_EQ(log.Take(), step.expected) << "look " << look;
            }
        }
    }
}

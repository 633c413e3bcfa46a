/*
 * Loads the game's built input files and checks that they give the behaviour the game is tuned
 * for, so an edit to the data that changes the controls or timings fails here. The fixture
 * registers the game's actions before each test, since the loaded bindings refer to them. Key
 * events then travel from the fake key states through the bindings' Update into the log, where the
 * tests take them out. The gamepad test passes whole pad states instead and reads back the held
 * actions.
 */
#include "InputTestSupport.h"

#include <Input/cGamepadBindings.h>
#include <Input/cInputBuffer.h>
#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevrak;
using Input::eEvent;
using Input::eKey;
using test::tEvent;

namespace
{
    // The fixture changes the working folder, so a relative path here would be looked up in the
    // wrong place.
    const std::string kDataDirectory = TEVRAK_DATA_DIR;

    // Each test reads the built data from a folder of its own, beside key bindings with the game's actions.
    class BuiltData : public ::testing::Test
    {
    protected:
        // A fatal failure inside a helper only leaves that helper. The macro passes it on, and
        // GoogleTest then skips the test body instead of running it without actions.
        void SetUp() override { ASSERT_NO_FATAL_FAILURE(test::RegisterTheGameActions(bindings, log)); }

        test::cScopedWorkingDirectory directory;
        test::cFakeKeyStates keys;
        test::sEventLog log;
        // Built from keys and later given log, so both are declared above it: members are
        // constructed in order and destroyed in reverse, and the bindings go first.
        Input::cKeyBindings bindings{keys};
        std::string message;
    };
}

TEST_F(BuiltData, TheCombatInputBufferHasTheFourInputsAndAQueueOfFour)
{
    Input::cInputBuffer buffer;
    // The waiting inputs live here, apart from the loaded settings, and the test hands the queue
    // to each call that works on them.
    Input::sInputQueue queue;
    ASSERT_EQ(buffer.Load((kDataDirectory + "/InputBuffers/combat.inputbuffer").c_str()), Results::Success);
    EXPECT_EQ(buffer.GetCapacity(), 4);
    EXPECT_FALSE(buffer.AreDuplicatesAllowed());

    const uint8_t light = buffer.FindInput("LightAttack");
    const uint8_t heavy = buffer.FindInput("HeavyAttack");
    const uint8_t dodge = buffer.FindInput("Dodge");
    const uint8_t jump = buffer.FindInput("Jump");
    for (const uint8_t input : {light, heavy, dodge, jump})
    {
        // Fatal, because the indices found here are pushed below.
        ASSERT_NE(input, Input::kNoInput);
    }
    // A waiting dodge is taken before a waiting attack, whichever was pressed first.
    ASSERT_TRUE(buffer.Push(queue, light));
    ASSERT_TRUE(buffer.Push(queue, heavy));
    ASSERT_TRUE(buffer.Push(queue, dodge));
    // FindBest gives a position in the queue, not an input. The dodge was pushed last, so taking
    // the oldest entry would give the light attack and fail.
    EXPECT_EQ(queue[buffer.FindBest(queue, {})].input, dodge);

    // At 60 steps a second the heavy attack hits in its 24th step and ends in its 42nd. A light press made as
    // it hits is aged 19 times by its end and must still wait; a dodge pressed as the heavy starts is aged 24
    // times by the hit, where it may cancel the rest.
    const auto pressAndAge = [&](uint8_t input, int steps) {
        // The queue is shared with the check above and between calls; leftovers would spoil the
        // count.
        queue.Clear();
        // Not an ASSERT, which can't be used in a function that returns a value.
        EXPECT_TRUE(buffer.Push(queue, input));
        for (int step = 0; step < steps; ++step)
        {
            buffer.Age(queue, 1.0f / 60.0f);
        }
        return queue.size();
    };
    // Steps 24 to 42, both included, make 19, or about 0.32 seconds; 24 steps are 0.4 seconds. An
    // expiry shorter than that would leave 0 waiting instead of 1.
    EXPECT_EQ(pressAndAge(light, 19), 1u);
    EXPECT_EQ(pressAndAge(heavy, 19), 1u);
    EXPECT_EQ(pressAndAge(dodge, 24), 1u);
}

TEST_F(BuiltData, TheDuelBindingsAnswerToLayoutAKeys)
{
    ASSERT_EQ(bindings.LoadBindings((kDataDirectory + "/Input/duel.input").c_str(), &message), Results::Success)
        << message;

    // Movement is delivered while held, the steps forward and back at their press and while held, everything
    // else once per press; nothing reports a release.
    const std::vector<std::pair<eKey, std::vector<tEvent>>> cases = {
        {eKey::A, {{0, eEvent::Held}}},           {eKey::Left, {{0, eEvent::Held}}},
        {eKey::D, {{1, eEvent::Held}}},           {eKey::Right, {{1, eEvent::Held}}},
        {eKey::J, {{2, eEvent::Pressed}}},        {eKey::MouseLeft, {{2, eEvent::Pressed}}},
        {eKey::K, {{3, eEvent::Pressed}}},        {eKey::MouseRight, {{3, eEvent::Pressed}}},
        {eKey::L, {{4, eEvent::Pressed}}},        {eKey::Shift, {{4, eEvent::Pressed}}},
        {eKey::Space, {{5, eEvent::Pressed}}},    {eKey::W, {{5, eEvent::Pressed}}},
        {eKey::R, {{6, eEvent::Pressed}}},        {eKey::Tab, {{7, eEvent::Pressed}}},
        {eKey::Escape, {{8, eEvent::Pressed}}},   {eKey::P, {{9, eEvent::Pressed}}},
        {eKey::Period, {{10, eEvent::Pressed}, {10, eEvent::Held}}},              {eKey::F1, {{11, eEvent::Pressed}}},
        {eKey::Comma, {{12, eEvent::Pressed}, {12, eEvent::Held}}},               {eKey::Up, {}},
        {eKey::F5, {{13, eEvent::Pressed}}},      {eKey::F9, {{14, eEvent::Pressed}}},
        {eKey::F6, {{15, eEvent::Pressed}}},      {eKey::F7, {{16, eEvent::Pressed}}},
    };
    // Each key is updated three times: at the press, while held and after release. Period must
    // give Pressed then Held, then Held alone, then nothing. The lists are compared in order, and
    // Up, which is bound to nothing, must stay silent throughout.
    for (const auto& [key, expected] : cases)
    {
        SCOPED_TRACE(static_cast<int>(key));
        keys.Press({key});
        bindings.Update(true);
        EXPECT_EQ(log.Take(), expected);
        bindings.Update(true);
        std::vector<tEvent> expectedHeld;
        for (const tEvent& event : expected)
        {
            if (event.second == eEvent::Held)
            {
                expectedHeld.push_back(event);
            }
        }
        EXPECT_EQ(log.Take(), expectedHeld);
        // Let go before the next key, or its held events would mix with that key's.
        keys.Release({key});
        bindings.Update(true);
        EXPECT_EQ(log.Take(), std::vector<tEvent>{});
    }
}

TEST_F(BuiltData, TheGamepadMappingBindsTheFightingGameButtonsAndBothWaysToWalk)
{
    // Comes before the mapping is loaded, because loading is given these bindings and the mapping
    // names this action too.
    ASSERT_NO_FATAL_FAILURE(test::RegisterTheTakeOver(bindings, log));
    Input::cGamepadBindings gamepad;
    ASSERT_EQ(gamepad.LoadMapping((kDataDirectory + "/Input/gamepad.mapping").c_str(), bindings, &message),
              Results::Success)
        << message;
    // 0.25 of 32767 is 8191.75, rounded to 8192.
    EXPECT_EQ(gamepad.GetDeadZone(), 8192) << "a quarter of the stick's travel";

    using Input::eGamepadControl;
    const auto button = [](eGamepadControl control) {
        return Input::sGamepadState{true, static_cast<uint16_t>(Input::GamepadControlBit(control)), 0, 0};
    };
    // The stick cases stand on both sides of the dead zone's edge: 8193 either way walks, while
    // exactly 8192 on both axes does nothing, so the edge itself still counts as rest.
    const std::vector<std::pair<Input::sGamepadState, std::vector<int32_t>>> cases = {
        {button(eGamepadControl::DPadLeft), {0}},  {{true, 0, -8193, 0}, {0}},
        {button(eGamepadControl::DPadRight), {1}}, {{true, 0, 8193, 0}, {1}},
        {button(eGamepadControl::X), {2}},         {button(eGamepadControl::Y), {3}},
        {button(eGamepadControl::B), {4}},         {button(eGamepadControl::A), {5}},
        {button(eGamepadControl::Back), {6}},      {button(eGamepadControl::Start), {9}},
        {button(eGamepadControl::RightShoulder), {10}}, {button(eGamepadControl::LeftShoulder), {11}},
        {{true, 1u << Input::kLeftTriggerStateBit, 0, 0}, {12}},
        {button(eGamepadControl::RightStickPress), {test::kTakeOverActionId}},
        {{true, 0, -8192, 8192}, {}},              {button(eGamepadControl::DPadUp), {}},
    };
    for (const auto& [state, expected] : cases)
    {
        SCOPED_TRACE(state.buttons);
        // The stick cases all have 0 for buttons, so this value tells them apart.
        SCOPED_TRACE(state.leftStickX);
        gamepad.Update(true, state);
        const auto held = gamepad.GetHeldActions();
        EXPECT_EQ(std::vector<int32_t>(held.begin(), held.end()), expected);
        // Returns the pad to rest, so that no case starts with the last one's control held.
        gamepad.Update(true, {});
    }
}

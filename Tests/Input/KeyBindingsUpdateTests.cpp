/*
 * Drives cKeyBindings with fake key states and checks the events its callbacks report. A typical
 * test binds actions, sets key states or press counts on the fake, calls Update and compares what
 * the callbacks wrote to the shared log with an exact list. The expected lists go action by action
 * and, within one action, put Pressed before Held. State carries over from one Update to the next,
 * so the steps inside a test can't be reordered. The later tests turn to refused calls, calls from
 * inside a callback, exceptions and allocations.
 */
#include "InputTestSupport.h"

#include <Support/AllocationCounter.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tevrak;
using Input::eEvent;
using Input::eKey;
using Input::eModifier;
using Input::sKeyCombo;
using test::Code;
using test::tEvent;
using test::Pressed;
using test::Released;
using test::Held;

namespace
{

    // gtest builds a new fixture for each test, so no key state, binding or logged event passes
    // from one test to the next.
    class KeyBindingsUpdate : public ::testing::Test
    {
    protected:
        // The action must be registered before it gets its keys, since a rebind of an unknown id
        // fails. The asserts need a void function, and a failing one leaves only this helper, not
        // the test that called it.
        void Register(const char* name, int32_t id, std::vector<sKeyCombo> combos)
        {
            ASSERT_EQ(bindings.RegisterAction(name, id, &test::sEventLog::Record, &log), Results::Success);
            ASSERT_EQ(bindings.RebindAction(id, combos), Results::Success);
        }

        // Returns just the events of this one Update, because Take empties the log. After a direct
        // call of bindings.Update the events stay in the log until the next Take.
        std::vector<tEvent> Update(bool isInForeground = true)
        {
            bindings.Update(isInForeground);
            return log.Take();
        }

        // The bindings keep reading these states, so keys has to be declared before bindings:
        // members are built in this order and destroyed in reverse.
        test::cFakeKeyStates keys;
        test::sEventLog log;
        Input::cKeyBindings bindings{keys};
    };

    using Events = std::vector<tEvent>;
}

TEST_F(KeyBindingsUpdate, EventMasksChooseTheEventsAndKeysHeldAtTheFirstUpdateCount)
{
    test::cScopedWorkingDirectory directory;
    for (const auto& [name, id] : {std::pair{"HeldOnly", 1}, {"PressedAndHeld", 2}, {"ReleasedOnly", 3}, {"All", 4}})
    {
        ASSERT_EQ(bindings.RegisterAction(name, id, &test::sEventLog::Record, &log), Results::Success);
    }
    // The number after each name is the mask of events the action reports: 1 is Pressed, 2
    // Released and 4 Held. So 5 gives a press and a hold but no release, and 7 gives all three.
    const auto asset = test::sAssetBytes::WithHeader(4)
                           .Record("HeldOnly", 4, {{Code(eKey::A), 0}})
                           .Record("PressedAndHeld", 5, {{Code(eKey::B), 0}})
                           .Record("ReleasedOnly", 2, {{Code(eKey::C), 0}})
                           .Record("All", 7, {{Code(eKey::D), 0}});
    test::WriteWholeFile("keys.input", asset.bytes);
    ASSERT_EQ(bindings.LoadBindings("keys.input"), Results::Success);

    // The keys go down before any Update has run, yet the first one reports Pressed: without an
    // earlier look a key counts as having been up.
    keys.Press({eKey::A, eKey::B, eKey::C, eKey::D});
    EXPECT_EQ(Update(), (Events{{1, Held}, {2, Pressed}, {2, Held}, {4, Pressed}, {4, Held}}));
    EXPECT_EQ(Update(), (Events{{1, Held}, {2, Held}, {4, Held}}));
    keys.Release({eKey::A, eKey::B, eKey::C, eKey::D});
    // Actions 1 and 2 end here as well, but their masks 4 and 5 lack the bit 2, so nothing is
    // logged for them.
    EXPECT_EQ(Update(), (Events{{3, Released}, {4, Released}}));
    EXPECT_EQ(Update(), Events{});
}

TEST_F(KeyBindingsUpdate, InTheBackgroundKeysCountAsUpAndHeldKeysMustBeReleasedOnReturn)
{
    Register("Walk", 1, {{eKey::A}});
    Register("Jump", 2, {{eKey::Space}});

    keys.Press({eKey::A});
    EXPECT_EQ(Update(), (Events{{1, Pressed}, {1, Held}}));

    // From zero, the count covers the two background updates and then the first one in front,
    // which asks once for each key code.
    keys.queryCount = 0;
    EXPECT_EQ(Update(false), (Events{{1, Released}}));
    keys.Press({eKey::Space});
    EXPECT_EQ(Update(false), Events{});
    EXPECT_EQ(keys.queryCount, 0) << "the keys are not sampled in the background";

    // Back in front: A and Space are still held from before and count only once released.
    keys.Release({eKey::Space});
    // Nothing is reported for two different reasons: A is down but still waits, while Space is up
    // and this look ends its wait.
    EXPECT_EQ(Update(), Events{});
    EXPECT_EQ(keys.queryCount, static_cast<int>(Input::kKeyCount));
    keys.Press({eKey::Space});
    EXPECT_EQ(Update(), (Events{{2, Pressed}, {2, Held}})) << "Space was seen up once, so it counts again";
    EXPECT_EQ(Update(), (Events{{2, Held}})) << "A is still held from before the window lost the focus";
    keys.Release({eKey::A});
    EXPECT_EQ(Update(), (Events{{2, Held}}));
    keys.Press({eKey::A});
    EXPECT_EQ(Update(), (Events{{1, Pressed}, {1, Held}, {2, Held}}));
}

TEST_F(KeyBindingsUpdate, ACombinationWithModifiersShadowsTheBareKey)
{
    Register("Restart", 1, {{eKey::R}});
    Register("ControlRestart", 2, {{eKey::R, eModifier::Control}});

    // Bare R matches too, as it doesn't demand that the modifiers are up. The combination with
    // Control wins and takes R away from Restart.
    keys.Press({eKey::Control, eKey::R});
    EXPECT_EQ(Update(), (Events{{2, Pressed}, {2, Held}}));
    keys.Release({eKey::Control});
    // Events come action by action, not releases first, so the press of action 1 stands before the
    // release of action 2 although one look causes both.
    EXPECT_EQ(Update(), (Events{{1, Pressed}, {1, Held}, {2, Released}}));
    keys.Press({eKey::Shift});
    EXPECT_EQ(Update(), (Events{{1, Held}})) << "a modifier that no combination names changes nothing";
}

TEST_F(KeyBindingsUpdate, MoreModifierBitsWinNotInclusionAndEqualCombinationsFireTogether)
{
    Register("ShiftR", 1, {{eKey::R, eModifier::Shift}});
    Register("ControlAltR", 2, {{eKey::R, eModifier::Control | eModifier::Alt}});
    Register("AlsoControlAltR", 3, {{eKey::R, eModifier::Control | eModifier::Alt}});

    // All three combinations match. Control with Alt has two modifier bits and Shift has one, so
    // action 2 beats action 1 even though Shift is no part of Control and Alt. Actions 2 and 3
    // tie, and neither shadows the other.
    keys.Press({eKey::Control, eKey::Alt, eKey::Shift, eKey::R});
    EXPECT_EQ(Update(), (Events{{2, Pressed}, {2, Held}, {3, Pressed}, {3, Held}}));
    // Without Alt the combinations with two modifiers no longer match, so Shift+R, held all the
    // time, becomes active with a press of its own.
    keys.Release({eKey::Alt});
    EXPECT_EQ(Update(), (Events{{1, Pressed}, {1, Held}, {2, Released}, {3, Released}}));
}

TEST_F(KeyBindingsUpdate, AnActionWaitingForReleaseShadowsNothing)
{
    Register("Restart", 1, {{eKey::R}});
    Register("ControlRestart", 2, {{eKey::R, eModifier::Control}});
    keys.Press({eKey::R});
    EXPECT_EQ(Update(), (Events{{1, Pressed}, {1, Held}}));

    // Rebound while R is down, the Control+R action waits; meanwhile it does not take R from the other.
    ASSERT_EQ(bindings.RebindAction(2, std::vector<sKeyCombo>{{eKey::R, eModifier::Control}, {eKey::T}}),
              Results::Success);
    // The T makes the new list differ from the old one; an equal list would change nothing and
    // start no wait. Without the wait, Control+R would now shadow bare R and action 1 would be
    // released.
    keys.Press({eKey::Control});
    EXPECT_EQ(Update(), (Events{{1, Held}}));
}

TEST_F(KeyBindingsUpdate, AnActionStaysActiveWhileAnyOfItsCombinationsIs)
{
    // The state belongs to the action, not to the combination. Pressed comes when its first
    // combination becomes active and Released when the last one ends, so letting go of A while
    // Left is down just goes on with Held.
    Register("Walk", 1, {{eKey::A}, {eKey::Left}});
    keys.Press({eKey::A, eKey::Left});
    EXPECT_EQ(Update(), (Events{{1, Pressed}, {1, Held}}));
    keys.Release({eKey::A});
    EXPECT_EQ(Update(), (Events{{1, Held}}));
    keys.Release({eKey::Left});
    EXPECT_EQ(Update(), (Events{{1, Released}}));
}

TEST_F(KeyBindingsUpdate, RebindingWhileKeysAreHeldWaitsUntilTheyAreAllReleased)
{
    Register("MoveLeft", 0, {{eKey::A}, {eKey::Left}});
    keys.Press({eKey::A, eKey::Left});
    EXPECT_EQ(Update(), (Events{{0, Pressed}, {0, Held}}));

    // The same list again changes nothing.
    ASSERT_EQ(bindings.RebindAction(0, std::vector<sKeyCombo>{{eKey::A}, {eKey::Left}}), Results::Success);
    EXPECT_EQ(Update(), (Events{{0, Held}}));

    // Swapping layouts while Left is held: the fighter must not keep walking on the new layout's key.
    ASSERT_EQ(bindings.RebindAction(0, std::vector<sKeyCombo>{{eKey::Left}}), Results::Success);
    // Left is down and in both lists, but the rebind still ends the old press. The action then
    // stays silent until a look finds Left up; A no longer matters to it.
    EXPECT_EQ(Update(), (Events{{0, Released}}));
    keys.Release({eKey::A});
    EXPECT_EQ(Update(), Events{});
    keys.Release({eKey::Left});
    // This look has to come between the release and the next press. Without it the states would
    // show Left down all along and the wait would go on.
    EXPECT_EQ(Update(), Events{});
    keys.Press({eKey::Left});
    EXPECT_EQ(Update(), (Events{{0, Pressed}, {0, Held}}));

    // Keys that are up at the rebind count at once.
    keys.Release({eKey::Left});
    EXPECT_EQ(Update(), (Events{{0, Released}}));
    ASSERT_EQ(bindings.RebindAction(0, std::vector<sKeyCombo>{{eKey::Left}, {eKey::A}}), Results::Success);
    keys.Press({eKey::A});
    EXPECT_EQ(Update(), (Events{{0, Pressed}, {0, Held}}));
}

// Presses the states did not show, as the back ends hand them over between two looks.
TEST_F(KeyBindingsUpdate, PressesBetweenTwoUpdatesEachReportAPressAndHeldFollowsTheStates)
{
    // One step of a case: the presses are counted, down replaces the whole key state, and one
    // Update has to report exactly the expected events.
    struct sLook
    {
        std::vector<eKey> pressed;  // one press each since the last look
        std::vector<eKey> down;     // the states at this look
        Events expected;
    };
    // The looks of a case run in order on the same bindings, so each starts from what the earlier
    // ones left. In the case where the state comes looks late, the tap is over by look 1, and J
    // down at look 3 gives Held without a second Pressed.
    struct sCase
    {
        const char* name;
        std::vector<sLook> looks;
    };
    // A new press that follows one still open gets a Released in between, so two taps in one look
    // give Pressed, Released, Pressed. A press seen in the state and its count are one press,
    // whichever comes first. So the same second look, J counted once and down, has two outcomes:
    // Held alone if the first look showed J down without a count, but Released, Pressed, Held if
    // that press was counted already. Once a look finds the key up and no count has come, the
    // missing count is forgotten and a later tap is a new press.
    const sCase cases[] = {
        // A press whose key is up already is released at the next look.
        {"a tap inside one look", {{{eKey::J}, {}, {{1, Pressed}}}, {{}, {}, {{1, Released}}}, {{}, {}, {}}}},
        {"two taps inside one look",
         {{{eKey::J, eKey::J}, {}, {{1, Pressed}, {1, Released}, {1, Pressed}}}, {{}, {}, {{1, Released}}}}},
        {"a tap then a press still held", {{{eKey::J, eKey::J}, {eKey::J}, {{1, Pressed}, {1, Released},
                                                                             {1, Pressed}, {1, Held}}}}},
        {"a press held across looks",
         {{{eKey::J}, {eKey::J}, {{1, Pressed}, {1, Held}}}, {{}, {eKey::J}, {{1, Held}}}, {{}, {}, {{1, Released}}}}},
        {"a state that shows the press before it is handed over",
         {{{}, {eKey::J}, {{1, Pressed}, {1, Held}}}, {{eKey::J}, {eKey::J}, {{1, Held}}}}},
        {"a press handed over only after its release",
         {{{}, {eKey::J}, {{1, Pressed}, {1, Held}}}, {{eKey::J}, {}, {{1, Released}}}}},
        {"a press never handed over takes no later tap's place",
         {{{}, {eKey::J}, {{1, Pressed}, {1, Held}}}, {{}, {}, {{1, Released}}}, {{eKey::J}, {}, {{1, Pressed}}}}},
        {"a state that comes a look after its press",
         {{{eKey::J}, {}, {{1, Pressed}}}, {{}, {eKey::J}, {{1, Held}}}, {{}, {}, {{1, Released}}}}},
        {"a state that comes looks after its press",
         {{{eKey::J}, {}, {{1, Pressed}}}, {{}, {}, {{1, Released}}}, {{}, {}, {}}, {{}, {eKey::J}, {{1, Held}}},
          {{}, {}, {{1, Released}}}, {{eKey::J}, {eKey::J}, {{1, Pressed}, {1, Held}}}}},
        {"a tap, then a press held", {{{eKey::J}, {}, {{1, Pressed}}},
                                      {{eKey::J}, {eKey::J}, {{1, Released}, {1, Pressed}, {1, Held}}}}},
        {"released and pressed again between two looks",
         {{{eKey::J}, {eKey::J}, {{1, Pressed}, {1, Held}}},
          {{eKey::J}, {eKey::J}, {{1, Released}, {1, Pressed}, {1, Held}}}}},
        {"released and tapped between two looks",
         {{{eKey::J}, {eKey::J}, {{1, Pressed}, {1, Held}}}, {{eKey::J}, {}, {{1, Released}, {1, Pressed}}},
          {{}, {}, {{1, Released}}}}},
        {"another key of an action held all along", {{{eKey::J}, {eKey::J}, {{1, Pressed}, {1, Held}}},
                                                     {{eKey::MouseLeft}, {eKey::J}, {{1, Held}}}}},
        {"a tap of a walking key walks no step", {{{eKey::A}, {}, {{2, Pressed}}}, {{}, {}, {{2, Released}}}}},
        {"a tap with its modifier held", {{{eKey::R}, {eKey::Control}, {{3, Pressed}}}}},
        {"a tap with its modifier tapped too", {{{eKey::Control, eKey::R}, {}, {{3, Pressed}}}}},
        {"a modifier tapped after the key's look", {{{}, {eKey::R}, {{4, Pressed}, {4, Held}}},
                                                    {{eKey::Control}, {eKey::R}, {{4, Held}}}}},
    };
    for (const sCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // New states and bindings for each case, because some cases end with a press still open.
        // The log is shared, but Take empties it after each look.
        test::cFakeKeyStates caseKeys;
        Input::cKeyBindings caseBindings{caseKeys};
        // Two keys on action 1 let a case tap one while the other is held. R is bound bare and
        // with Control, so the modifier cases show whether action 3 or 4 gets the press.
        const std::pair<int32_t, std::vector<sKeyCombo>> actions[] = {{1, {{eKey::J}, {eKey::MouseLeft}}},
                                                                      {2, {{eKey::A}}},
                                                                      {3, {{eKey::R, eModifier::Control}}},
                                                                      {4, {{eKey::R}}}};
        for (const auto& [id, combos] : actions)
        {
            ASSERT_EQ(caseBindings.RegisterAction(test::kGameActionNames[id], id, &test::sEventLog::Record, &log),
                      Results::Success);
            ASSERT_EQ(caseBindings.RebindAction(id, combos), Results::Success);
        }
        for (size_t look = 0; look < testCase.looks.size(); ++look)
        {
            const sLook& step = testCase.looks[look];
            // One call per entry, so a key listed twice counts as two presses.
            for (const eKey key : step.pressed)
            {
                caseKeys.CountPresses({key});
            }
            // A look lists its full state, so the keys of the look before have to be cleared; a
            // key that is not in down is up.
            caseKeys.isDown = {};
            for (const eKey key : step.down)
            {
                caseKeys.Press({key});
            }
            caseBindings.Update(true);
            EXPECT_EQ(log.Take(), step.expected) << "look " << look;
        }
    }
}

TEST_F(KeyBindingsUpdate, PressesWaitLikeTheStatesForKeysHeldAcrossARebindOrTheBackground)
{
    Register("Light", 1, {{eKey::J}});
    keys.CountPresses({eKey::Z});
    // Z has no action yet. What matters is that it is down when the rebind comes.
    keys.Press({eKey::Z});
    EXPECT_EQ(Update(), Events{});
    // Held across the swap to a layout that binds it: the action waits, whatever presses come meanwhile.
    ASSERT_EQ(bindings.RebindAction(1, std::vector<sKeyCombo>{{eKey::Z}}), Results::Success);
    keys.CountPresses({eKey::Z});
    EXPECT_EQ(Update(), Events{});
    // The wait ends at a look that finds Z up; the counted press above did not end it.
    keys.Release({eKey::Z});
    EXPECT_EQ(Update(), Events{});
    keys.CountPresses({eKey::Z});
    EXPECT_EQ(Update(), (Events{{1, Pressed}})) << "released once, its next tap counts";

    // A press made while the window is behind another never counts, nor does one of a key held on return.
    keys.CountPresses({eKey::Z});
    // The Released closes the tap reported before. The press counted just now is lost and does not
    // come up at the next Update in front either.
    EXPECT_EQ(Update(false), (Events{{1, Released}}));
    EXPECT_EQ(Update(), Events{});
    keys.CountPresses({eKey::Z});
    EXPECT_EQ(Update(false), Events{});
    keys.CountPresses({eKey::Z});
    // Z is both counted and down at the first look back in front, and still the action waits until
    // Z has been up once.
    keys.Press({eKey::Z});
    EXPECT_EQ(Update(), Events{});
    keys.Release({eKey::Z});
    EXPECT_EQ(Update(), Events{});
    keys.CountPresses({eKey::Z});
    EXPECT_EQ(Update(), (Events{{1, Pressed}}));
}

TEST_F(KeyBindingsUpdate, InvalidRebindsFailAndKeepTheOldKeys)
{
    Register("Jump", 5, {{eKey::Space}});
    std::vector<sKeyCombo> tooMany;
    // Fills the list with distinct, valid pairs, so its length alone is wrong. Eight modifier
    // values per key reach 256 with the keys 0 to 31, before the bound of 47 is met.
    for (unsigned key = 0; key < 47 && tooMany.size() < 256; ++key)
    {
        for (uint8_t modifiers = 0; modifiers < 8 && tooMany.size() < 256; ++modifiers)
        {
            tooMany.push_back({static_cast<eKey>(key), static_cast<eModifier>(modifiers)});
        }
    }
    // Each list breaks one rule. The repeated W stands first and third, so duplicates have to be
    // found even when they are not neighbours, and the modifier value 8 is just above the values 0
    // to 7 used in the long list.
    const std::vector<std::pair<const char*, std::vector<sKeyCombo>>> cases = {
        {"empty", {}},
        {"256 combinations", tooMany},
        {"Shift with Control", {{eKey::Shift, eModifier::Control}}},
        {"the same pair twice", {{eKey::W}, {eKey::Up}, {eKey::W}}},
        {"key code 63", {{eKey::Count}}},
        {"modifier bit 3", {{eKey::W, static_cast<eModifier>(8)}}},
    };
    for (const auto& [what, list] : cases)
    {
        EXPECT_EQ(bindings.RebindAction(5, list), Results::Failure) << what;
    }
    // The 255 pairs left form a valid list, so the failure for id 4 comes from the id, and the
    // success for id 5 shows that no single pair caused the refusal of 256.
    tooMany.pop_back();
    EXPECT_EQ(bindings.RebindAction(4, tooMany), Results::Failure) << "no action has the id 4";
    EXPECT_EQ(bindings.RebindAction(5, tooMany), Results::Success) << "255 combinations are allowed";
    ASSERT_EQ(bindings.RebindAction(5, std::vector<sKeyCombo>{{eKey::Space}}), Results::Success);

    keys.Press({eKey::Space});
    EXPECT_EQ(Update(), (Events{{5, Pressed}, {5, Held}}));
}

TEST_F(KeyBindingsUpdate, RegisteringAnExistingIdOrNameOrNoNameFails)
{
    Register("Jump", 5, {{eKey::Space}});
    // Each call has one thing wrong: a taken name with a free id, a free name with a taken id, an
    // empty name, a null name.
    EXPECT_EQ(bindings.RegisterAction("Jump", 6, &test::sEventLog::Record, &log), Results::Failure);
    EXPECT_EQ(bindings.RegisterAction("Dodge", 5, &test::sEventLog::Record, &log), Results::Failure);
    EXPECT_EQ(bindings.RegisterAction("", 7, &test::sEventLog::Record, &log), Results::Failure);
    EXPECT_EQ(bindings.RegisterAction(nullptr, 8, &test::sEventLog::Record, &log), Results::Failure);
    // A refused registration must leave nothing behind, or these rebinds would find the id. Id 6
    // is therefore still free for the last call.
    for (const int32_t id : {6, 7, 8})
    {
        EXPECT_EQ(bindings.RebindAction(id, std::vector<sKeyCombo>{{eKey::A}}), Results::Failure) << id;
    }
    // Names differ by their bytes: "jump" is another action.
    EXPECT_EQ(bindings.RegisterAction("jump", 6, &test::sEventLog::Record, &log), Results::Success);
}

TEST_F(KeyBindingsUpdate, FromInsideACallbackNothingCanChangeTheBindings)
{
    struct sProbe
    {
        Input::cKeyBindings* bindings;
        test::cFakeKeyStates* keys;
        // The -1 here and Undefined for the two results differ from the values expected below, so
        // the checks fail if the callback did not run.
        int queriesInNestedUpdate = -1;
        cResult registerResult, rebindResult;
    } probe{&bindings, &keys, -1, Results::Undefined, Results::Undefined};
    const Input::ActionCallback meddle = [](int32_t, eEvent event, void* userData) {
        auto& self = *static_cast<sProbe*>(userData);
        // Held follows Pressed in the same outer Update. Without this return the calls would run
        // again and overwrite what the probe recorded.
        if (event != eEvent::Pressed)
        {
            return;
        }
        const int before = self.keys->queryCount;
        self.bindings->Update(true);
        self.queriesInNestedUpdate = self.keys->queryCount - before;
        self.registerResult = self.bindings->RegisterAction("Late", 9, nullptr, nullptr);
        self.rebindResult = self.bindings->RebindAction(1, std::vector<sKeyCombo>{{eKey::B}});
    };
    ASSERT_EQ(bindings.RegisterAction("Meddle", 1, meddle, &probe), Results::Success);
    ASSERT_EQ(bindings.RebindAction(1, std::vector<sKeyCombo>{{eKey::A}}), Results::Success);
    // Shares the key with Meddle and writes to the log, so a nested dispatch would show up as
    // extra events.
    Register("Watch", 2, {{eKey::A}});

    keys.Press({eKey::A});
    EXPECT_EQ(Update(), (Events{{2, Pressed}, {2, Held}})) << "the nested Update dispatched nothing";
    EXPECT_EQ(probe.queriesInNestedUpdate, 0);
    EXPECT_EQ(probe.registerResult, Results::Failure);
    EXPECT_EQ(probe.rebindResult, Results::Failure);
    EXPECT_EQ(bindings.RebindAction(9, std::vector<sKeyCombo>{{eKey::C}}), Results::Failure) << "Late is not there";
    keys.Release({eKey::A});
    EXPECT_EQ(Update(), (Events{{2, Released}})) << "Meddle still answers to A, not B";
}

TEST_F(KeyBindingsUpdate, ACallbackThatThrowsEndsTheUpdateAndTheNextOneRuns)
{
    const Input::ActionCallback fail = [](int32_t, eEvent event, void*) {
        // Throws for Pressed alone, so the Held and Released of later updates go through.
        if (event == eEvent::Pressed)
        {
            throw std::runtime_error("callback failed");
        }
    };
    ASSERT_EQ(bindings.RegisterAction("Fails", 1, fail, nullptr), Results::Success);
    ASSERT_EQ(bindings.RebindAction(1, std::vector<sKeyCombo>{{eKey::A}}), Results::Success);
    Register("After", 2, {{eKey::A}});

    keys.Press({eKey::A});
    EXPECT_THROW(bindings.Update(true), std::runtime_error);
    EXPECT_EQ(log.Take(), Events{}) << "the actions after the failed callback are not evaluated";
    // The press of action 1 is not reported a second time, or this Update would throw too. Action
    // 2 was not reached before, so its press is still new.
    EXPECT_EQ(Update(), (Events{{2, Pressed}, {2, Held}}));
    // Registering fails while an Update is running, so this success shows that the exception did
    // not leave the bindings in that state.
    EXPECT_EQ(bindings.RegisterAction("Later", 3, nullptr, nullptr), Results::Success);
}

TEST_F(KeyBindingsUpdate, UpdateAllocatesNothing)
{
    // The game's nine actions, with one or two combinations each.
    const std::vector<std::vector<sKeyCombo>> layout = {
        {{eKey::A}, {eKey::Left}}, {{eKey::D}, {eKey::Right}}, {{eKey::J}, {eKey::MouseLeft}},
        {{eKey::K}, {eKey::MouseRight}}, {{eKey::L}, {eKey::Shift}}, {{eKey::Space}, {eKey::W}},
        {{eKey::R}, {eKey::R, eModifier::Control}}, {{eKey::Tab}}, {{eKey::Escape}}};
    for (size_t id = 0; id < layout.size(); ++id)
    {
        Register(("Action" + std::to_string(id)).c_str(), static_cast<int32_t>(id), layout[id]);
    }
    // The log takes its room before the count starts, and clear() keeps the capacity, so recording
    // events doesn't add allocations of its own.
    log.events.reserve(4096);

    test::cAllocationCount allocations;
    // Each frame sets another key than the one before, Control is down in 3 frames of 7, and the
    // frames 49, 99 and so on up to 299 run in the background.
    for (int frame = 0; frame < 300; ++frame)
    {
        keys.Set({static_cast<eKey>(frame % Input::kKeyCount)}, frame % 3 != 0);
        keys.Set({eKey::Control}, frame % 7 < 3);
        bindings.Update(frame % 50 != 49);
        log.events.clear();
    }
    EXPECT_EQ(allocations.Stop(), 0u);
}

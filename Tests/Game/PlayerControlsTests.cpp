// The player's controls on their own: what binding a key or a gamepad button changes, and what the keys file
// gives each action, bad lines included.

#include <Game/KeysFile.h>
#include <Game/cPlayerControls.h>
#include <Input/KeyNames.h>
#include <Input/cGamepadBindings.h>
#include <Input/cKeyBindings.h>
#include <Support/LogTest.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        using Input::eGamepadControl;
        using Input::eKey;

        // The shipped keys: layout A and the practice tools, then R, Tab, Escape, Comma and the save states' for the
        // others.
        const std::vector<std::vector<eKey>> kShippedKeys = {
            {eKey::A, eKey::Left},     {eKey::D, eKey::Right},      {eKey::J, eKey::MouseLeft},
            {eKey::K, eKey::MouseRight}, {eKey::L, eKey::Shift},    {eKey::Space, eKey::W},
            {eKey::R},                 {eKey::Tab},                 {eKey::Escape},
            {eKey::P},                 {eKey::Period},              {eKey::F1},
            {eKey::Comma},             {eKey::F5},                  {eKey::F9},
            {eKey::F6},                {eKey::F7},
        };
        // The constructor looks up kShippedKeys by action id, so its rows must stand in eAction's
        // order: row 2 is light attack's J and MouseLeft, row 3 heavy attack's K and MouseRight. A
        // new action needs its row at the place of its id, not just a higher count here.
        static_assert(kActionCount == 17, "each action of the asset has its keys here");

        // Key bindings with the shipped keys and the player's controls made from them. The tests
        // build a new one wherever they need untouched defaults, so a binding made in one case
        // can't leak into the next.
        class cControlsFixture
        {
        public:
            // The order matters: an action is registered before its keys are bound, and the
            // controls take their defaults last, when the bindings are complete. The checks are
            // EXPECT_EQ because the ASSERT_ macros can't be used in a constructor.
            cControlsFixture()
            {
                for (int32_t id = 0; id < kActionCount; ++id)
                {
                    // The callbacks are null because these tests change bindings and texts but
                    // press no key.
                    EXPECT_EQ(keyBindings.RegisterAction(GetActionName(static_cast<eAction>(id)), id, nullptr, nullptr),
                              Results::Success);
                    std::vector<Input::sKeyCombo> keys;
                    for (const eKey key : kShippedKeys[static_cast<size_t>(id)])
                    {
                        // One combo for each key makes them alternatives: A or Left moves left,
                        // not both together.
                        keys.push_back({key});
                    }
                    EXPECT_EQ(keyBindings.RebindAction(id, keys), Results::Success);
                }
                // What is bound at this moment becomes the defaults that ResetToDefaults and a
                // refused line of the keys file go back to. No gamepad control is bound, so by
                // default the part after the bar is empty, as in "J, MouseLeft |".
                controls.TakeDefaults(keyBindings, gamepadBindings);
            }

            // "J, MouseLeft | X": the row's keys, then its gamepad controls.
            std::string Describe(eAction action) const
            {
                // Get takes a row of the controls, not an action's id, so the action goes through
                // FindRow first.
                const sBoundControls& bound = controls.Get(cPlayerControls::FindRow(action));
                std::string text;
                for (const Input::sKeyCombo combo : bound.GetKeys())
                {
                    text += (text.empty() ? "" : ", ") + std::string(Input::GetKeyName(combo.key));
                }
                // The bar is added even when no gamepad control follows, so an action with keys
                // alone ends in " |".
                text += " |";
                // Goes from the lowest bit up, so gamepad names come out in eGamepadControl's
                // order whatever order they were bound in. Keys, by contrast, keep the order
                // GetKeys gives them.
                for (unsigned control = 0; control < Input::kGamepadControlCount; ++control)
                {
                    if ((bound.gamepadControls & (1u << control)) != 0)
                    {
                        text += std::string(" ") + Input::GetGamepadControlName(static_cast<eGamepadControl>(control));
                    }
                }
                return text;
            }

            Input::cKeyBindings keyBindings{Input::GetNoKeyStates()};
            Input::cGamepadBindings gamepadBindings;
            cPlayerControls controls;
        };
    }

    // Each case binds one key to one action of a new fixture, then checks the result, the row the
    // key came from, and the keys of two actions: the one bound and either the one that lost the
    // key or heavy attack as a bystander.
    TEST(PlayerControls, BindingAKeyReplacesThoseOfItsKindMovesItFromAnotherActionAndRefusesTheReservedOnes)
    {
        struct sCase
        {
            const char* name;
            eAction action;
            eKey key;
            eBindResult result;
            // Also names the owner when the key is refused because it is that action's only one: P
            // stays with Pause, yet the outcome gives Pause's row.
            eAction takenFrom;  // the action itself when nothing is taken
            std::string actionKeys;
            std::string otherKeys;  // of takenFrom, or of Heavy attack
        };
        using enum eAction;
        // Keyboard keys and mouse buttons are replaced separately, and the new one goes last.
        // Light attack starts as J, MouseLeft: U drops J and gives "MouseLeft, U", while
        // MouseMiddle drops MouseLeft and gives "J, MouseMiddle". K also leaves heavy attack with
        // MouseRight alone. Moving P would leave Pause with no key, so that is refused, and the
        // reserved keys are refused before anything changes.
        const sCase cases[] = {
            {"a free key replaces the keyboard's", LightAttack, eKey::U, eBindResult::Bound, LightAttack,
                "MouseLeft, U |", "K, MouseRight |"},
            {"both keys of an action go", MoveLeft, eKey::Q, eBindResult::Bound, MoveLeft, "Q |", "K, MouseRight |"},
            {"a mouse button replaces the mouse's", LightAttack, eKey::MouseMiddle, eBindResult::Bound, LightAttack,
                "J, MouseMiddle |", "K, MouseRight |"},
            {"another action's key moves", LightAttack, eKey::K, eBindResult::Bound, HeavyAttack, "MouseLeft, K |",
                "MouseRight |"},
            {"another action's mouse button moves", LightAttack, eKey::MouseRight, eBindResult::Bound, HeavyAttack,
                "J, MouseRight |", "K |"},
            {"a key of the action's own", Jump, eKey::W, eBindResult::Bound, Jump, "W |", "K, MouseRight |"},
            {"its only key already", Pause, eKey::P, eBindResult::Unchanged, Pause, "P |", "K, MouseRight |"},
            {"another action's only key", LightAttack, eKey::P, eBindResult::OnlyKey, Pause, "J, MouseLeft |", "P |"},
            {"Escape", LightAttack, eKey::Escape, eBindResult::Reserved, LightAttack, "J, MouseLeft |",
                "K, MouseRight |"},
            {"Tab", LightAttack, eKey::Tab, eBindResult::Reserved, LightAttack, "J, MouseLeft |", "K, MouseRight |"},
            {"Enter", LightAttack, eKey::Enter, eBindResult::Reserved, LightAttack, "J, MouseLeft |", "K, MouseRight |"},
            {"Backspace", LightAttack, eKey::Backspace, eBindResult::Reserved, LightAttack, "J, MouseLeft |",
                "K, MouseRight |"},
            {"restart's key", LightAttack, eKey::R, eBindResult::Reserved, LightAttack, "J, MouseLeft |",
                "K, MouseRight |"},
            {"the step back's key", LightAttack, eKey::Comma, eBindResult::Reserved, LightAttack, "J, MouseLeft |",
                "K, MouseRight |"},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            cControlsFixture fixture;
            const sBindOutcome outcome = fixture.controls.BindKey(cPlayerControls::FindRow(c.action), c.key);
            EXPECT_EQ(outcome.result, c.result);
            // The table names the action itself for "taken from nobody", which the outcome reports
            // as kNoRow.
            EXPECT_EQ(outcome.takenFromRow, c.takenFrom == c.action ? kNoRow : cPlayerControls::FindRow(c.takenFrom));
            EXPECT_EQ(fixture.Describe(c.action), c.actionKeys);
            // With nothing taken, heavy attack must still have both its keys, which shows that the
            // binding touched no row but its own.
            EXPECT_EQ(fixture.Describe(c.takenFrom == c.action ? HeavyAttack : c.takenFrom), c.otherKeys);
        }

        // Reset to defaults undoes a move.
        cControlsFixture fixture;
        fixture.controls.BindKey(cPlayerControls::FindRow(LightAttack), eKey::K);
        // Heavy attack was not bound itself, but losing K is enough to make it differ from its
        // defaults.
        EXPECT_FALSE(fixture.controls.HasDefaultKeys(cPlayerControls::FindRow(HeavyAttack)));
        // The reset has to restore both rows: giving J back to light attack alone would leave K
        // missing from heavy attack.
        fixture.controls.ResetToDefaults();
        EXPECT_EQ(fixture.Describe(LightAttack), "J, MouseLeft |");
        EXPECT_EQ(fixture.Describe(HeavyAttack), "K, MouseRight |");
    }

    // Follows one button, Y, from nobody to jump and on to move left, then tries controls that
    // can't be bound. The steps build on each other, so their order can't be changed.
    TEST(PlayerControls, AGamepadButtonReplacesTheActionsButtonsKeepsItsStickAndMovesFromAnother)
    {
        cControlsFixture fixture;
        const size_t moveLeft = cPlayerControls::FindRow(eAction::MoveLeft);
        const size_t jump = cPlayerControls::FindRow(eAction::Jump);
        // A copy of the row, so its keys A and Left stay as they are when the whole row is set
        // back with new gamepad controls.
        sBoundControls stickAndPad = fixture.controls.Get(moveLeft);
        stickAndPad.gamepadControls = Input::GamepadControlBit(eGamepadControl::LeftStickLeft) |
                                      Input::GamepadControlBit(eGamepadControl::DPadLeft);
        // The rest of the test starts from a stick direction and a button on the same action, so
        // there is no point in going on if this is refused.
        ASSERT_TRUE(fixture.controls.Set(moveLeft, stickAndPad));

        EXPECT_EQ(fixture.controls.BindGamepadButton(jump, eGamepadControl::Y).takenFromRow, kNoRow);
        // Y replaces DPadLeft, the action's button, but not LeftStickLeft, and is taken from jump.
        // Losing its last button is allowed for jump, unlike losing its last key.
        EXPECT_EQ(fixture.controls.BindGamepadButton(moveLeft, eGamepadControl::Y).takenFromRow, jump);
        // Y stands before LeftStickLeft because Describe goes by the controls' numbers, not by
        // when they were bound.
        EXPECT_EQ(fixture.Describe(eAction::MoveLeft), "A, Left | Y LeftStickLeft");
        EXPECT_EQ(fixture.Describe(eAction::Jump), "Space, W |");
        EXPECT_EQ(fixture.controls.BindGamepadButton(moveLeft, eGamepadControl::Y).result, eBindResult::Unchanged);
        // B cancels the wait, and a stick direction is no button.
        EXPECT_EQ(fixture.controls.BindGamepadButton(jump, eGamepadControl::B).result, eBindResult::Reserved);
        EXPECT_EQ(fixture.controls.BindGamepadButton(jump, eGamepadControl::LeftStickUp).result, eBindResult::Reserved);
        // Both refusals leave the row as it was, still without a button since Y moved away.
        EXPECT_EQ(fixture.Describe(eAction::Jump), "Space, W |");
    }

    // Takes everything from cLogTest, for the tests whose bad lines are logged. The round trip
    // below uses TEST, and googletest doesn't let TEST and TEST_F share a suite name, so it has
    // another.
    class cKeysFileTest : public cLogTest
    {
    };

    // Each case reads a text into default controls and checks the actions it lists and the number
    // and wording of the logged lines. A line is taken whole or not at all, and a bad one doesn't
    // stop those after it.
    TEST_F(cKeysFileTest, EachGoodLineSetsItsActionAndEachBadOneIsLoggedWithItsNumberAndLeavesTheDefaults)
    {
        struct sCase
        {
            const char* name;
            std::string text;
            // Only the actions listed are compared, so a case can leave out those it isn't about.
            std::vector<std::pair<eAction, std::string>> expected;
            std::vector<std::string> log;
        };
        using enum eAction;
        const sCase cases[] = {
            {"good lines, comments and blank lines",
                "# mine\n\nLightAttack = U, MouseLeft  # the left hand\r\n  Jump=Up;A\nPause = O ;\n",
                {{LightAttack, "U, MouseLeft |"}, {Jump, "Up | A"}, {Pause, "O |"}, {HeavyAttack, "K, MouseRight |"}},
                {}},
            {"no equals sign", "LightAttack U\n", {{LightAttack, "J, MouseLeft |"}},
                {"keys.txt:1: not \"Action = keys\": \"LightAttack U\""}},
            {"unknown action", "\nKick = U\nJump = Up\n", {{Jump, "Up |"}}, {"keys.txt:2: unknown action \"Kick\""}},
            {"an action that isn't the player's", "Quit = Q\n", {}, {"keys.txt:1: unknown action \"Quit\""}},
            {"unknown key", "LightAttack = U, Kay\n", {{LightAttack, "J, MouseLeft |"}},
                {"keys.txt:1: unknown key \"Kay\"; LightAttack keeps its default keys"}},
            {"no keys", "LightAttack = ; X\n", {{LightAttack, "J, MouseLeft |"}},
                {"keys.txt:1: unknown key \"\"; LightAttack keeps its default keys"}},
            {"a reserved key", "LightAttack = Escape\n", {{LightAttack, "J, MouseLeft |"}},
                {"keys.txt:1: the key is another action's \"Escape\"; LightAttack keeps its default keys"}},
            {"a key twice on a line", "LightAttack = U, U\n", {{LightAttack, "J, MouseLeft |"}},
                {"keys.txt:1: no keys, or one twice, in \"U, U\"; LightAttack keeps its default keys"}},
            {"a key of an earlier line", "HeavyAttack = U\nLightAttack = U\n",
                {{HeavyAttack, "U |"}, {LightAttack, "J, MouseLeft |"}},
                {"keys.txt:2: the key is another action's \"U\"; LightAttack keeps its default keys"}},
            {"an unknown gamepad control", "Jump = Up ; Z\n", {{Jump, "Space, W |"}},
                {"keys.txt:1: not a gamepad control of its own \"Z\"; Jump keeps its default keys"}},
            {"an action twice", "Jump = Up\nJump = Q\n", {{Jump, "Space, W |"}},
                {"keys.txt:2: the action is given again \"Jump\"; Jump keeps its default keys"}},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The log starts anew for each case, so the lines counted below are this case's alone.
            Logging::CleanUp();
            std::filesystem::remove(Logging::kFileName);
            cControlsFixture fixture;
            // Puts one known line into the log first, so a case without errors has a log to read
            // as well. It is the 1 in the count and the index below.
            Logging::WriteMessage("Reading");
            ReadKeysText(c.text, kKeysFileName, fixture.controls);
            for (const auto& [action, keys] : c.expected)
            {
                EXPECT_EQ(fixture.Describe(action), keys) << GetActionName(action);
            }
            const std::vector<std::string> logged = LoggedLines();
            // Has to be an ASSERT: the loop below reads logged[i + 1] for each expected message
            // and would run past the end of a shorter log.
            ASSERT_EQ(logged.size(), c.log.size() + 1) << ::testing::PrintToString(logged);
            for (size_t i = 0; i < c.log.size(); ++i)
            {
                // Looks for the message inside the line, so whatever else the log puts on it
                // doesn't matter.
                EXPECT_NE(logged[i + 1].find(c.log[i]), std::string::npos) << logged[i + 1];
            }
        }
    }

    // Changes some controls, writes them and reads the text into default controls, which must then
    // equal the written ones.
    TEST(KeysFile, WhatIsWrittenReadsBackAsTheSameControls)
    {
        cControlsFixture written;
        // Changes two rows at once: light attack gains K and heavy attack loses it.
        written.controls.BindKey(cPlayerControls::FindRow(eAction::LightAttack), eKey::K);
        written.controls.BindGamepadButton(cPlayerControls::FindRow(eAction::Dodge), eGamepadControl::X);
        const std::string text = WriteKeysText(written.controls);
        // A file that is not there yet, or empty, gets every action.
        EXPECT_EQ(EditKeysText("", cControlsFixture().controls, written.controls), text);
        // The leading line break makes the match begin at the start of a line. The semicolon is
        // written even when no gamepad control follows it.
        EXPECT_NE(text.find("\nLightAttack = MouseLeft, K ;\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nHeavyAttack = MouseRight ;\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nDodge = L, Shift ; X\n"), std::string::npos) << text;

        // Starts from the defaults, where K is heavy attack's. Light attack's line can have K only
        // because heavy attack's own line gives it up, so reading must weigh the lines together.
        cControlsFixture read;
        ReadKeysText(text, kKeysFileName, read.controls);
        for (const eAction action : kBindableActions)
        {
            EXPECT_EQ(read.Describe(action), written.Describe(action)) << GetActionName(action);
        }
    }

    // Each case reads a file, binds one key and edits the file's text. EditKeysText compares the
    // controls before and after to find the changed actions, and gets the old text to keep the
    // rest.
    TEST_F(cKeysFileTest, ARewriteSetsOnlyTheChangedActionsLinesAndKeepsTheRestOfThePlayersFile)
    {
        struct sCase
        {
            const char* name;
            std::string text;
            eAction action;  // bound to key
            eKey key;
            std::string expected;
        };
        using enum eAction;
        // A replaced line keeps its indent and its comment but gets the standard spacing:
        // "LightAttack=J;X" becomes "LightAttack = U ; X". A repeated line is commented out
        // because an action given twice would read back as its defaults. In the CR LF case K comes
        // from heavy attack, which thus changes too and, having no line, is appended.
        const sCase cases[] = {
            {"comments, blank lines and a line's own comment and spacing kept",
                "# mine\n\n  LightAttack=J;X\t# left hand\nJump = Up\n", LightAttack, eKey::U,
                "# mine\n\n  LightAttack = U ; X\t# left hand\nJump = Up\n"},
            {"an action without a line appended", "# mine\nJump = Up\n", LightAttack, eKey::U,
                "# mine\nJump = Up\nLightAttack = MouseLeft, U ;\n"},
            {"the last line ended first", "Jump = Up", LightAttack, eKey::U,
                "Jump = Up\nLightAttack = MouseLeft, U ;\n"},
            {"bad lines kept, a bad line of the changed action set",
                "Kick = U\nLightAttack J\nHeavyAttack = Kay\nLightAttack = Kay # typo\n", LightAttack, eKey::U,
                "Kick = U\nLightAttack J\nHeavyAttack = Kay\nLightAttack = MouseLeft, U ; # typo\n"},
            {"an action given twice: the later line becomes a comment",
                "LightAttack = U\n  LightAttack = K # again\n", LightAttack, eKey::U,
                "LightAttack = MouseLeft, U ;\n  # LightAttack = K # again\n"},
            {"CR LF kept, on the lines replaced and the one appended", "# mine\r\nLightAttack = J # me\r\n",
                LightAttack, eKey::K, "# mine\r\nLightAttack = K ; # me\r\nHeavyAttack = MouseRight ;\r\n"},
            {"nothing changed, nothing rewritten", "LightAttack = U # me\nJump=Up\n", LightAttack, eKey::U,
                "LightAttack = U # me\nJump=Up\n"},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            cControlsFixture fixture;
            ReadKeysText(c.text, kKeysFileName, fixture.controls);
            // A copy taken before the binding, so it holds what the file gave. A reference would
            // change along with the controls, and no action would count as changed.
            const cPlayerControls written = fixture.controls;
            fixture.controls.BindKey(cPlayerControls::FindRow(c.action), c.key);
            const std::string edited = EditKeysText(c.text, written, fixture.controls);
            EXPECT_EQ(edited, c.expected);

            // Read back, the file gives what the menu left, whatever bad lines it keeps.
            cControlsFixture read;
            // Reads into default controls, so the comparison depends on the edited text alone.
            ReadKeysText(edited, kKeysFileName, read.controls);
            for (const eAction action : kBindableActions)
            {
                EXPECT_EQ(read.Describe(action), fixture.Describe(action)) << GetActionName(action);
            }
        }
    }
}

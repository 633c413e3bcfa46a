/*
 * Checks how actions reach the game: first by calling the action callback directly, then from fake
 * keys through the key bindings, before and after layout swaps. The last two tests cover a swap
 * that fails partway and an input that the buffer lacks. Effects are read back as one string of
 * words and cleared by the reading, so each comparison sees only what happened since the one
 * before. Messages are checked in the log.
 */
#include "DuelFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        using Input::eEvent;
        using Input::eKey;

        class cActionsTest : public cGameTest
        {
        protected:
            // What the recorded requests and held flags are, then clears them.
            std::string TakeRecorded()
            {
                std::string recorded;
                // The table's order is the order of the words, with the queued inputs after them:
                // a held left and a queued jump give "left Jump ". Each word ends in a blank, so
                // expected strings need it too.
                const std::pair<bool*, const char*> flags[] = {{&duel.state.isMoveLeftHeld, "left "},
                    {&duel.state.isMoveRightHeld, "right "}, {&duel.state.isRestartRequested, "restart "},
                    {&game.isLayoutSwapRequested, "swap "}, {&game.isQuitRequested, "quit "},
                    {&game.isPaused, "pause "}, {&game.isFrameStepRequested, "step "},
                    {&game.isFrameDataShown, "frameData "}};
                for (const auto& [flag, name] : flags)
                {
                    if (*flag)
                    {
                        recorded += name;
                        *flag = false;
                    }
                }
                for (const std::string& name : QueueNames())
                {
                    recorded += name + " ";
                }
                // Without this, a queued press would show up again in the next reading.
                duel.state.queue.Clear();
                return recorded;
            }

            // One frame of the key bindings with the fake keys.
            std::string UpdateKeys()
            {
                game.keyBindings.Update(true);
                return TakeRecorded();
            }

            int CountLines(const std::string& text, const std::string& line)
            {
                int count = 0;
                for (const std::string& each : SplitLines(text))
                {
                    // Only a whole line counts, not one that merely contains the text.
                    count += each == line ? 1 : 0;
                }
                return count;
            }
        };
    }

    TEST_F(cActionsTest, OnActionRecordsHeldMovementPressesAndRequestsAndNothingElse)
    {
        // A pair that isn't listed must do nothing, such as a Pressed for id 0. Id 10 has no
        // entry: its turn comes after TakeRecorded has cleared the pause that id 9 set, and it
        // must then record nothing.
        const std::map<std::pair<int32_t, eEvent>, std::string> effects = {
            {{0, eEvent::Held}, "left "},
            {{1, eEvent::Held}, "right "},
            {{2, eEvent::Pressed}, "LightAttack "},
            {{3, eEvent::Pressed}, "HeavyAttack "},
            {{4, eEvent::Pressed}, "Dodge "},
            {{5, eEvent::Pressed}, "Jump "},
            {{6, eEvent::Pressed}, "restart "},
            {{7, eEvent::Pressed}, "swap "},
            {{8, eEvent::Pressed}, "quit "},
            {{9, eEvent::Pressed}, "pause "},
            {{11, eEvent::Pressed}, "frameData "},
        };
        // Starts below the first id and includes kActionCount itself, so ids outside the actions
        // are sent as well.
        for (int32_t id = -1; id <= kActionCount; ++id)
        {
            for (const eEvent event : {eEvent::Pressed, eEvent::Released, eEvent::Held})
            {
                cVantrel::OnAction(id, event, &game);
                const auto effect = effects.find({id, event});
                EXPECT_EQ(TakeRecorded(), effect == effects.end() ? "" : effect->second)
                    << "id " << id << ", event " << static_cast<int>(event);
            }
        }
    }

    TEST_F(cActionsTest, SwappingBindsLayoutBThenTheTableLayoutAAndKeepsTheOtherActionsKeys)
    {
        // The fixture's asset binds A to MoveLeft, C to LightAttack and G to Restart.
        keys.Set(eKey::C, true);
        EXPECT_EQ(UpdateKeys(), "LightAttack ");
        keys.Set(eKey::C, false);
        // Cleared first, so that finding it set later proves the swap did it.
        game.isTitleDirty = false;

        // Held while swapping, as the frame's key update saw it: it must not start a walk.
        keys.Set(eKey::Left, true);
        // Left has no action yet, but this update lets the bindings see it go down before the
        // swap.
        EXPECT_EQ(UpdateKeys(), "");
        game.SwapKeyLayout();
        EXPECT_TRUE(game.isLayoutB);
        EXPECT_TRUE(game.isTitleDirty);
        // Left now means MoveLeft, yet the key still held from before the swap stays silent. It
        // must be seen up once, then down again, before it walks.
        EXPECT_EQ(UpdateKeys(), "");
        keys.Set(eKey::Left, false);
        EXPECT_EQ(UpdateKeys(), "");
        keys.Set(eKey::Left, true);
        EXPECT_EQ(UpdateKeys(), "left ");
        keys.Set(eKey::Left, false);
        // C moves from LightAttack to Dodge, and A falls silent, while G, which the layouts don't
        // bind, keeps the asset's Restart.
        for (const auto& [key, expected] : std::vector<std::pair<eKey, std::string>>{{eKey::Z, "LightAttack "},
                 {eKey::X, "HeavyAttack "}, {eKey::C, "Dodge "}, {eKey::Up, "Jump "}, {eKey::Right, "right "},
                 {eKey::A, ""}, {eKey::MouseLeft, ""}, {eKey::G, "restart "}})
        {
            keys.Set(key, true);
            EXPECT_EQ(UpdateKeys(), expected) << "layout B, key " << static_cast<int>(key);
            keys.Set(key, false);
            // Lets the bindings see the key up and drops what was recorded, so the next key starts
            // from nothing.
            UpdateKeys();
        }

        game.SwapKeyLayout();
        EXPECT_FALSE(game.isLayoutB);
        // Swapping back gives the table's layout A, not the asset's keys: LightAttack is now on J
        // and the left mouse button. Z belonged to layout B and does nothing.
        for (const auto& [key, expected] : std::vector<std::pair<eKey, std::string>>{{eKey::A, "left "},
                 {eKey::Left, "left "}, {eKey::D, "right "}, {eKey::J, "LightAttack "},
                 {eKey::MouseLeft, "LightAttack "}, {eKey::MouseRight, "HeavyAttack "}, {eKey::Shift, "Dodge "},
                 {eKey::W, "Jump "}, {eKey::Z, ""}, {eKey::G, "restart "}})
        {
            keys.Set(key, true);
            EXPECT_EQ(UpdateKeys(), expected) << "layout A, key " << static_cast<int>(key);
            keys.Set(key, false);
            UpdateKeys();
        }

        const std::string log = ReadLog();
        EXPECT_EQ(CountLines(log, "Switched to key layout B"), 1);
        EXPECT_EQ(CountLines(log, "Switched to key layout A"), 1);
    }

    TEST(cKeyLayoutSwap, AFailedRebindStopsAtThatRowAndChangesNeitherLayoutNorTitle)
    {
        // This test has no fixture, so it takes its own working folder and resets the log; the
        // line count at the end depends on a log without other tests' messages.
        cScopedWorkingDirectory directory;
        Logging::CleanUp();
        cFakeKeyStates keys;
        cVantrel game{keys};
        // Only ids 0 to 2 are registered, so the swap rebinds three rows and fails at id 3.
        for (int32_t id = 0; id < 3; ++id)
        {
            ASSERT_EQ(game.keyBindings.RegisterAction(GetActionName(static_cast<eAction>(id)), id,
                &cVantrel::OnAction, &game), Results::Success);
        }
        game.isTitleDirty = false;
        game.SwapKeyLayout();
        EXPECT_FALSE(game.isLayoutB);
        EXPECT_FALSE(game.isTitleDirty);

        keys.Set(eKey::Left, true);
        game.keyBindings.Update(true);
        EXPECT_TRUE(game.duel.state.isMoveLeftHeld) << "the rows before the failure keep their new keys";

        const std::vector<std::string> lines = SplitLines(ReadLog());
        ASSERT_EQ(lines.size(), 3u);
        // Found by its place, so a new message logged earlier would shift it and fail the test.
        EXPECT_EQ(lines[1], "Rebinding action 3 failed");
    }

    class cMissingDodgeTest : public cActionsTest
    {
    protected:
        std::vector<sInputSpec> Inputs() const override
        {
            // Dodge is left out and LightAttack is listed twice, at 0 and 3, with Jump at 2. The
            // differing values tell the two apart.
            return {{"LightAttack", 0.3f, 1}, {"HeavyAttack", 0.3f, 0}, {"Jump", 0.25f, 2}, {"LightAttack", 0.1f, 9}};
        }
    };

    TEST_F(cMissingDodgeTest, AMissingInputIsLoggedAndItsActionDoesNothing)
    {
        EXPECT_EQ(duel.dodgeInput, Input::kNoInput);
        EXPECT_EQ(duel.lightAttackInput, 0) << "the first of two inputs with one name";
        EXPECT_EQ(duel.jumpInput, 2);
        Press(eAction::Dodge);
        EXPECT_EQ(TakeRecorded(), "");
        // A light attack whose hit is resolved, with the queue just emptied: the step must not
        // take kNoInput in dodgeInput for a queued dodge and leave the attack.
        duel.state.player.state = ePlayerState::LightAttack;
        duel.state.player.isHitResolved = true;
        Step();
        EXPECT_EQ(duel.state.player.state, ePlayerState::LightAttack);
        // Counted after the press and the step, so neither may log the message again.
        EXPECT_EQ(CountLines(ReadLog(), "There is no input named \"Dodge\" in the input buffer"), 1);
    }
}

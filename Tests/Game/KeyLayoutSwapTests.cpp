// The key layout swap of the game: which keys each layout binds, and a failed rebind that changes nothing.

#include "DuelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        using Input::eKey;

        // Counts only lines that equal the text from end to end, so a longer line containing it
        // does not count.
        int CountLines(const std::string& text, const std::string& line)
        {
            int count = 0;
            for (const std::string& each : SplitLines(text))
            {
                count += each == line ? 1 : 0;
            }
            return count;
        }

        class cKeyLayoutTest : public cGameTest
        {
        protected:
            // One frame's input with the fake keys: what it held, pressed and asked to restart, which is then
            // cleared.
            std::string UpdateKeys()
            {
                game.OnFrameInput();
                std::string recorded;
                // The words come in a fixed order, flags first and then the queued presses. Each
                // ends in a space, so expected texts do too, and an empty text means that nothing
                // happened.
                const std::pair<bool, const char*> flags[] = {{duel.state.isMoveLeftHeld, "left "},
                    {duel.state.isMoveRightHeld, "right "}, {duel.state.isRestartRequested, "restart "}};
                for (const auto& [isSet, name] : flags)
                {
                    if (isSet)
                    {
                        recorded += name;
                    }
                }
                for (const std::string& name : QueueNames())
                {
                    recorded += name + " ";
                }
                // A request or a queued press would show up again in the next frame's text. The
                // held flags are left alone, since they follow the keys and fall when a key is let
                // go.
                duel.state.isRestartRequested = false;
                duel.state.queue.Clear();
                return recorded;
            }
        };
    }

    TEST_F(cKeyLayoutTest, SwappingBindsLayoutBThenTheTableLayoutAAndKeepsTheOtherActionsKeys)
    {
        // The fixture's asset binds A to MoveLeft, C to LightAttack and G to Restart.
        keys.Set(eKey::C, true);
        EXPECT_EQ(UpdateKeys(), "LightAttack ");
        keys.Set(eKey::C, false);
        EXPECT_FALSE(game.IsTitleDirty()) << "the frame's input sent the title";

        // Held while swapping, as the frame's key update saw it: it must not start a walk.
        keys.Set(eKey::Left, true);
        // Left has no action in the fixture's bindings, so this frame records nothing but lets the
        // key be seen as down before the swap.
        EXPECT_EQ(UpdateKeys(), "");
        game.SwapKeyLayout();
        EXPECT_TRUE(game.IsLayoutB());
        EXPECT_TRUE(game.IsTitleDirty());
        // Left now means MoveLeft, but it has been down since before the swap. It counts only
        // after the release and the new press below.
        EXPECT_EQ(UpdateKeys(), "");
        keys.Set(eKey::Left, false);
        EXPECT_EQ(UpdateKeys(), "");
        keys.Set(eKey::Left, true);
        EXPECT_EQ(UpdateKeys(), "left ");
        keys.Set(eKey::Left, false);
        // C moves from LightAttack to Dodge, and A and the left mouse button lose their actions. G
        // still restarts, because the swap leaves actions outside the layouts alone.
        for (const auto& [key, expected] : std::vector<std::pair<eKey, std::string>>{{eKey::Z, "LightAttack "},
                 {eKey::X, "HeavyAttack "}, {eKey::C, "Dodge "}, {eKey::Up, "Jump "}, {eKey::Right, "right "},
                 {eKey::A, ""}, {eKey::MouseLeft, ""}, {eKey::G, "restart "}})
        {
            keys.Set(key, true);
            EXPECT_EQ(UpdateKeys(), expected) << "layout B, key " << static_cast<int>(key);
            keys.Set(key, false);
            // A frame with the key up ends any hold, so that "left " or "right " cannot leak into
            // the next key's text.
            UpdateKeys();
        }

        // The way back leads to layout A of the table and not to the fixture's own keys: Left
        // walks as well as A, and J and the left mouse button attack.
        game.SwapKeyLayout();
        EXPECT_FALSE(game.IsLayoutB());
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
        // The log is looked for in the working directory, and the count of lines below needs one
        // that begins with this test, so the folder and the CleanUp come before the game.
        cScopedWorkingDirectory directory;
        Logging::CleanUp();
        cFakeKeyStates keys;
        cVantrel game{keys, kWindowInFront};
        game.mainWindow.store(kGameWindow);
        // Only actions 0, 1 and 2 are registered, so the swap can rebind those and then fails at
        // action 3.
        for (int32_t id = 0; id < 3; ++id)
        {
            ASSERT_EQ(game.GetKeyBindings().RegisterAction(GetActionName(static_cast<eAction>(id)), id,
                &cVantrel::OnAction, &game), Results::Success);
        }
        // This frame clears the title's dirty mark. Without it, a mark from the start could not be
        // told from one set by the swap.
        game.OnFrameInput();
        ASSERT_FALSE(game.IsTitleDirty()) << "the frame's input sent the title";
        game.SwapKeyLayout();
        EXPECT_FALSE(game.IsLayoutB());
        EXPECT_FALSE(game.IsTitleDirty());

        keys.Set(eKey::Left, true);
        // Updating the bindings calls the OnAction registered above, which sets the held flag in
        // the duel's state.
        game.GetKeyBindings().Update(true);
        EXPECT_TRUE(game.GetDuelScreen().GetSession().GetDuel().state.isMoveLeftHeld)
            << "the rows before the failure keep their new keys";

        const std::vector<std::string> lines = SplitLines(ReadLog());
        // The exact count also catches an extra line, such as one claiming that the layout was
        // switched.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1], "Rebinding action 3 failed");
    }
}

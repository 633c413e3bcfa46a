// What each action does to a duel session while it plays: a held walk, a buffered press, a restart, a request to
// the game around it, a practice tool; and an action whose input is missing does nothing.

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

        class cDuelSessionTest : public cSessionTest
        {
        protected:
            // What the request, the practice tools, the held flags and the queue of the session are.
            static std::string Recorded(const cDuelSession& session, const eScreenRequest request)
            {
                const cDuel& duel = session.GetDuel();
                std::string recorded;
                // The order of this table, followed by the queue from oldest to newest, fixes the
                // order of words in the result. Each word ends with a space, and an empty string
                // means that nothing was recorded.
                const std::pair<bool, const char*> flags[] = {{duel.state.isMoveLeftHeld, "left "},
                    {duel.state.isMoveRightHeld, "right "}, {duel.state.isRestartRequested, "restart "},
                    {request == eScreenRequest::SwapLayout, "swap "}, {request == eScreenRequest::Quit, "quit "},
                    {session.IsPaused(), "pause "}, {session.IsFrameStepRequested(), "step "},
                    {session.IsFrameDataShown(), "frameData "}};
                for (const auto& [isSet, name] : flags)
                {
                    if (isSet)
                    {
                        recorded += name;
                    }
                }
                for (const std::string& name : QueueNamesOf(duel))
                {
                    recorded += name + " ";
                }
                return recorded;
            }
        };
    }

    TEST_F(cDuelSessionTest, OnActionRecordsHeldMovementPressesAndRequestsAndNothingElse)
    {
        // Lists only the pairs that leave a trace; every other pair must record nothing. Id 0 Held
        // gives "left ", while id 0 Pressed has no entry and so expects "". Id 10, the frame step,
        // is absent because the session is not paused here and the request is not taken.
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
        // Runs one past the valid ids at both ends, so -1 and kActionCount must be ignored as
        // well.
        for (int32_t id = -1; id <= kActionCount; ++id)
        {
            for (const eEvent event : {eEvent::Pressed, eEvent::Released, eEvent::Held})
            {
                // Each event to a session of its own, at the start of a round.
                cDuelSession fresh;
                Input::cKeyBindings bindings{keys};
                // The bindings' callback does nothing, since the test hands each event to OnAction
                // itself. The data folder was written by the fixture's SetUp.
                ASSERT_EQ(fresh.LoadInputData("data", bindings, [](int32_t, eEvent, void*) {}, nullptr),
                    Results::Success);
                fresh.StartRound();
                const eScreenRequest request = fresh.OnAction(static_cast<eAction>(id), event);
                const auto effect = effects.find({id, event});
                EXPECT_EQ(Recorded(fresh, request), effect == effects.end() ? "" : effect->second)
                    << "id " << id << ", event " << static_cast<int>(event);
            }
        }
    }

    // Replacing Inputs is enough to change the data: the fixture's SetUp passes its result to
    // LoadData, which writes the files and loads them.
    class cMissingDodgeTest : public cDuelSessionTest
    {
    protected:
        std::vector<sInputSpec> Inputs() const override
        {
            // Dodge is left out, and LightAttack stands at both index 0 and index 3 with different
            // timing, so a lookup by name has to choose between them.
            return {{"LightAttack", 0.3f, 1}, {"HeavyAttack", 0.3f, 0}, {"Jump", 0.25f, 2}, {"LightAttack", 0.1f, 9}};
        }
    };

    TEST_F(cMissingDodgeTest, AMissingInputIsLoggedAndItsActionDoesNothing)
    {
        EXPECT_EQ(duel.dodgeInput, Input::kNoInput);
        EXPECT_EQ(duel.lightAttackInput, 0) << "the first of two inputs with one name";
        EXPECT_EQ(duel.jumpInput, 2);
        EXPECT_EQ(Press(eAction::Dodge), eScreenRequest::None);
        // The press left no flag set and nothing in the queue.
        EXPECT_EQ(Recorded(session, eScreenRequest::None), "");
        // Puts the player in an attack whose hit is already resolved, then steps once: with no
        // dodge input to look for, the attack must simply go on.
        duel.state.player.state = ePlayerState::LightAttack;
        duel.state.player.isHitResolved = true;
        Step();
        EXPECT_EQ(duel.state.player.state, ePlayerState::LightAttack);
        // Reading closes the log, so it comes after the press and the step that might have added
        // lines.
        const std::string log = ReadLog();
        int count = 0;
        for (const std::string& line : SplitLines(log))
        {
            count += line == "There is no input named \"Dodge\" in the input buffer" ? 1 : 0;
        }
        // One line in all: the missing input is reported once, and neither the press nor the step
        // reports it again.
        EXPECT_EQ(count, 1);
    }
}

// The practice tools: pause holds the duel still and drops its presses, a frame step runs exactly one step,
// and neither changes what the duel does or what its replay says.

#include "DuelFixture.h"

#include <Game/Replay.h>

#include <gtest/gtest.h>

#include <string>

namespace tevrak::test
{
    namespace
    {
        // Adds whole sessions beside the fixture's own, so the same duel can be played with and
        // without pauses and the two compared.
        class cPracticeTest : public cSessionTest
        {
        protected:
            // A session of its own on the fixture's data, at the start of a round, recording into output.
            void StartRecordedSession(cDuelSession& other, cMemoryOutput& output)
            {
                Input::cKeyBindings bindings{keys};
                ASSERT_EQ(other.LoadInputData("data", bindings, [](int32_t, Input::eEvent, void*) {}, nullptr),
                    Results::Success);
                // The round starts before the recording, so the replay's steps count from the
                // round's first.
                other.StartRound();
                ASSERT_EQ(other.RecordInto(output), Results::Success);
            }

            static void PressIn(cDuelSession& other, eAction action)
            {
                other.OnAction(action, Input::eEvent::Pressed);
            }

            // 150 steps with a light attack at step 10, a heavy one at 40 and a restart at 120; with pauses, the
            // session is paused at steps 5, 40 and 80 for 30 frames each, and presses are tried while it is.
            static void Play(cDuelSession& other, const bool withPauses)
            {
                sStepOutcome outcome;
                for (int step = 0; step < 150; ++step)
                {
                    // The pause comes before the presses of the same step: at step 40 it is over
                    // when the heavy attack is pressed, so that press counts.
                    if (withPauses && (step == 5 || step == 40 || step == 80))
                    {
                        PressIn(other, eAction::Pause);
                        for (int frame = 0; frame < 30; ++frame)
                        {
                            // Were one of these kept, the paused duel would attack where the plain
                            // one doesn't, and the replays would differ.
                            PressIn(other, eAction::LightAttack);
                            other.Step(kPeriod, outcome);
                        }
                        // The same action ends the pause. The 30 frames inside it don't advance
                        // the loop's step, so later presses keep their numbers.
                        PressIn(other, eAction::Pause);
                    }
                    if (step == 10)
                    {
                        PressIn(other, eAction::LightAttack);
                    }
                    if (step == 40)
                    {
                        PressIn(other, eAction::HeavyAttack);
                    }
                    if (step == 120)
                    {
                        PressIn(other, eAction::Restart);
                    }
                    // Presses come before the step of their number, which is why the replay lists
                    // the light attack at 10.
                    other.Step(kPeriod, outcome);
                }
                other.Finish();
            }
        };
    }

    TEST_F(cPracticeTest, APausedDuelStandsStillTakesNoPressesAndStillSwapsAndQuits)
    {
        Step(20);
        Press(eAction::Pause);
        ASSERT_TRUE(session.IsPaused());
        // The state as text, under the fixed number 0 so that only the duel itself can make two
        // lines differ.
        const std::string before = StateLine(0, duel);
        for (int frame = 0; frame < 200; ++frame)
        {
            Press(eAction::LightAttack);
            Press(eAction::Jump);
            Step();
        }
        EXPECT_EQ(StateLine(0, duel), before);
        EXPECT_TRUE(QueueNames().empty());

        // These two are answered with a request to the caller and don't go through the duel's
        // queue, so the pause doesn't stop them.
        EXPECT_EQ(Press(eAction::SwapLayout), eScreenRequest::SwapLayout);
        EXPECT_EQ(Press(eAction::Quit), eScreenRequest::Quit);

        Press(eAction::Pause);
        EXPECT_FALSE(session.IsPaused());
        // The same press that was dropped 200 times is queued again once the pause is over.
        Press(eAction::LightAttack);
        EXPECT_EQ(QueueNames(), std::vector<std::string>{"LightAttack"});
        const float clock = duel.state.clock;
        Step();
        EXPECT_GT(duel.state.clock, clock);
    }

    // A request is used up by one step: of the ten calls that follow it, one moves the clock and
    // nine find the duel paused.
    TEST_F(cPracticeTest, AFrameStepRunsExactlyOneStepAndOnlyWhilePaused)
    {
        Press(eAction::FrameStep);
        EXPECT_FALSE(session.IsFrameStepRequested()) << "nothing to step while the duel runs";

        Step(3);
        Press(eAction::Pause);
        const float clock = duel.state.clock;
        Step(5);
        EXPECT_EQ(duel.state.clock, clock);

        float expectedClock = clock;
        for (int stepCount = 1; stepCount <= 3; ++stepCount)
        {
            Press(eAction::FrameStep);
            Step(10);
            // Added one period at a time so the rounding matches the duel's own sum; three periods
            // multiplied out could differ in the last bit and fail the exact comparison.
            expectedClock += kPeriod;  // as the duel counts its clock
            EXPECT_EQ(duel.state.clock, expectedClock) << stepCount;
        }
        EXPECT_TRUE(session.IsPaused());

        // Unpausing drops a step that was asked for and not yet taken.
        Press(eAction::FrameStep);
        Press(eAction::Pause);
        // Paused again with no step in between, so a request that survived the unpausing would
        // move the clock below.
        Press(eAction::Pause);
        const float pausedClock = duel.state.clock;
        Step(3);
        EXPECT_EQ(duel.state.clock, pausedClock);
    }

    TEST_F(cPracticeTest, ARestartWhilePausedEndsThePauseAndStartsTheNextRound)
    {
        // Marks the old round: only a new one can bring the enemy's health back from 1 to 12.
        duel.state.enemy.health = 1;
        Step(10);
        Press(eAction::Pause);
        Press(eAction::Restart);
        // The pause ends with the press itself, before a step has run.
        EXPECT_FALSE(session.IsPaused());
        Step();
        EXPECT_EQ(duel.state.enemy.health, 12);
    }

    TEST_F(cPracticeTest, PausesLeaveTheDuelAndItsReplayAsTheSameInputsWithoutThem)
    {
        // Declared before its session, so it is destroyed after it and outlives the recording that
        // writes into it.
        cMemoryOutput plainReplay;
        cDuelSession plain;
        StartRecordedSession(plain, plainReplay);
        Play(plain, false);

        cMemoryOutput pausedReplay;
        cDuelSession paused;
        StartRecordedSession(paused, pausedReplay);
        Play(paused, true);

        EXPECT_EQ(StateLine(150, paused.GetDuel()), StateLine(150, plain.GetDuel()));
        // Shows that the recording holds real presses, as two empty texts would be equal as well.
        EXPECT_NE(plainReplay.text.find("\n10 LightAttack Pressed\n"), std::string::npos) << plainReplay.text;
        EXPECT_EQ(pausedReplay.text, plainReplay.text);
    }

    TEST_F(cPracticeTest, AReplayPausesAndStepsLikeAPlayedDuel)
    {
        // A fatal failure inside Watch would only leave Watch, so this wrapper ends the test too.
        ASSERT_NO_FATAL_FAILURE(Watch("# vantrel replay 1\n5 Jump Pressed\n"));

        Step(3);
        Press(eAction::Pause);
        Step(10);
        EXPECT_EQ(session.GetReplayPlayer().GetStepIndex(), 3u);
        Press(eAction::FrameStep);
        Step(10);
        // The request took the replay from 3 to 4 and the other nine calls left it there. The two
        // steps below then run 4 and 5, the second with the replay's jump.
        EXPECT_EQ(session.GetReplayPlayer().GetStepIndex(), 4u);
        Press(eAction::Pause);
        Step(2);
        EXPECT_EQ(session.GetReplayPlayer().GetStepIndex(), 6u);
        EXPECT_EQ(duel.state.player.state, ePlayerState::Jump) << "the replay's press at step 5";
    }

    // Comparing the state right after the toggle, with no step between, shows that the display is
    // the session's matter alone.
    TEST_F(cPracticeTest, TheFrameDataDisplayTogglesAndChangesNothingOfTheDuel)
    {
        Step(5);
        const std::string before = StateLine(0, duel);
        Press(eAction::FrameData);
        EXPECT_TRUE(session.IsFrameDataShown());
        EXPECT_EQ(StateLine(0, duel), before);
        Press(eAction::FrameData);
        EXPECT_FALSE(session.IsFrameDataShown());
    }
}

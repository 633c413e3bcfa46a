/*
 * Sets up duel situations by hand and checks how the demo player answers them: which input it
 * queues, or whether it only holds the walk to the right. Most tests call the demo update alone,
 * so neither fighter moves between looks; the last two step the whole duel with demo mode on. The
 * demo player keeps its memory in the duel's state (the last windup answered, the number of
 * attacks, the time since the round ended), and the tests preset or read those fields to pin its
 * choices.
 */
#include "DuelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        class cDemoPlayerTest : public cDuelTest
        {
        protected:
            void SetUp() override
            {
                cDuelTest::SetUp();
                duel.isDemoMode = true;
            }

            // The enemy winding up close by, stateTime into a windup of the given length.
            void EnemyWindsUp(uint32_t strikeCount, float windupDuration, float stateTime)
            {
                // A gap of 1.5 lies within the distance of 2 at which the demo player stops
                // walking and acts.
                Place(0.0f, 1.5f);
                duel.state.enemy.state = eEnemyState::Windup;
                duel.state.enemy.strikeCount = strikeCount;
                duel.state.enemy.windupDuration = windupDuration;
                duel.state.enemy.stateTime = stateTime;
            }

            // What one demo update pushed: the input's name, or "" for nothing.
            std::string PushedByOneUpdate()
            {
                // Emptied first, so that a name found afterwards can only come from this update.
                duel.state.queue.Clear();
                duel.UpdateDemoPlayer(kPeriod);
                const auto names = QueueNames();
                return names.empty() ? "" : names.back();
            }
        };
    }

    TEST_F(cDemoPlayerTest, ItAnswersTheWindupsOfARoundInACycleOfTwelveOncePerWindup)
    {
        const std::vector<std::string> cycle = {"Dodge", "Jump", "Dodge", "", "Jump", "Dodge", "Dodge", "",
            "Dodge", "Dodge", "Jump", ""};
        // Twenty-four strikes run the cycle twice, which shows that it wraps: strike 13 is
        // answered like strike 1, with a jump.
        for (uint32_t strike = 0; strike < 24; ++strike)
        {
            // The reaction point of this windup is 0.55 * 0.65 = 0.3575 s, so 0.36 s is just past
            // it.
            EnemyWindsUp(strike, 0.65f, 0.36f);
            EXPECT_EQ(PushedByOneUpdate(), cycle[strike % 12]) << "strike " << strike;
            // Windups left unanswered (places 3, 7 and 11 of the cycle) are marked as seen too.
            EXPECT_EQ(duel.state.demoLastReactedStrike, static_cast<int32_t>(strike));
            EXPECT_EQ(PushedByOneUpdate(), "") << "a second look at the same windup, strike " << strike;
        }
        EXPECT_EQ(duel.state.demoAttackCount, 0u) << "no attack during a windup";
    }

    TEST_F(cDemoPlayerTest, ItReactsOnlyOnceTheWindupHasRunMoreThanFiftyFiveHundredths)
    {
        for (const float windup : {0.35f, 0.65f})
        {
            const float point = 0.55f * windup;
            EnemyWindsUp(0, windup, point);
            // Both windup lengths use strike 0, so the second would count as already answered
            // without this reset.
            duel.state.demoLastReactedStrike = -1;
            EXPECT_EQ(PushedByOneUpdate(), "") << windup;
            // The next float above the point is the smallest time that counts as past it; exactly
            // on the point nothing is pushed.
            duel.state.enemy.stateTime = std::nextafter(point, 1.0f);
            EXPECT_EQ(PushedByOneUpdate(), "Dodge") << windup;
        }
    }

    TEST_F(cDemoPlayerTest, ItAttacksLightLightHeavyWithAPauseAndTheRhythmCarriesAcrossRounds)
    {
        Place(0.0f, 1.5f);
        duel.state.enemy.decisionTime = 1000.0f;
        // A count of 4 starts in the middle of the rhythm, as a later round would: 4 % 3 = 1 is
        // the second light, so counts 4 to 8 give light, heavy, light, light, heavy and leave 9.
        duel.state.demoAttackCount = 4;
        std::vector<std::string> presses;
        for (int i = 0; i < 60; ++i)
        {
            const std::string pushed = PushedByOneUpdate();
            if (!pushed.empty())
            {
                presses.push_back(pushed);
            }
        }
        // A press every 14th step: 0.22 s of pause counted down by 1/60 s.
        EXPECT_EQ(presses, (std::vector<std::string>{"LightAttack", "HeavyAttack", "LightAttack", "LightAttack",
            "HeavyAttack"}));
        EXPECT_EQ(duel.state.demoAttackCount, 9u);
    }

    TEST_F(cDemoPlayerTest, FarFromTheEnemyItOnlyWalksInAlsoDuringAWindup)
    {
        Place(-2.5f, 2.5f);
        EXPECT_EQ(PushedByOneUpdate(), "");
        EXPECT_TRUE(duel.state.isMoveRightHeld);

        // Cleared so that the next check sees the walk being held anew, not left over from the
        // first update.
        duel.state.isMoveRightHeld = false;
        duel.state.enemy.state = eEnemyState::Windup;
        duel.state.enemy.windupDuration = 0.65f;
        EXPECT_EQ(PushedByOneUpdate(), "");
        EXPECT_TRUE(duel.state.isMoveRightHeld);
        EXPECT_EQ(duel.state.demoAttackCount, 0u);
    }

    TEST_F(cDemoPlayerTest, FromRoundStartItWalksInThenPressesInTheFirstStepWithinTwo)
    {
        float distanceBefore = 0.0f;
        int steps = 0;
        while (duel.state.demoAttackCount == 0 && steps < 200)
        {
            duel.state.isMoveRightHeld = false;  // as each frame's input does
            // Measured before the step, because the demo player decides on the positions it finds
            // before the fighters move.
            distanceBefore = duel.state.enemy.x - duel.state.player.x;
            Step();
            ++steps;
            if (distanceBefore > 2.0f)
            {
                EXPECT_TRUE(duel.state.isMoveRightHeld) << "step " << steps;
            }
        }
        EXPECT_LE(distanceBefore, 2.0f);
        EXPECT_FALSE(duel.state.isMoveRightHeld);
        EXPECT_EQ(duel.state.player.state, ePlayerState::LightAttack) << "taken at once by an idle fighter";
    }

    TEST_F(cDemoPlayerTest, ItRestartsAFinishedRoundAfterMoreThanTwoAndAHalfSecondsWithoutHitStop)
    {
        for (const float hitStop : {0.0f, 0.1f})
        {
            // Each pass starts from a fresh round, so the first pass leaves nothing behind for the
            // second.
            duel.ResetRound();
            duel.state.enemy.state = eEnemyState::Dead;
            duel.state.enemy.health = 0;
            duel.state.hitStopTime = hitStop;
            int unfrozenSteps = 0;
            int steps = 0;
            while (duel.state.enemy.state == eEnemyState::Dead && steps < 400)
            {
                // Frozen steps are left out of the count, so both passes must reach the same
                // number even though the one with hit-stop takes more steps in all.
                if (duel.state.hitStopTime <= 0.0f)
                {
                    ++unfrozenSteps;
                }
                Step();
                ++steps;
            }
            EXPECT_EQ(duel.state.enemy.health, 12) << "a new round";
            // 151 steps of 1/60 s pass 2.5 s; the restart is taken by the next one.
            EXPECT_EQ(unfrozenSteps, 152) << "hit-stop " << hitStop;
            EXPECT_EQ(duel.state.demoRoundOverTime, 0.0f);
        }
    }
}

/*
 * Checks what a duel holds before its first round, what a reset changes and keeps, and how
 * hit-stop, a restart and a death steer the steps after them. The construction tests read what the
 * constructors left; the others set fields of the fixture's duel directly, hand in actions with
 * Press and move time on with Step. The hit-stop, restart and death tests share one prepared light
 * hit, which has to land in their first Step before the later checks mean anything.
 */
#include "DuelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        class cRoundTest : public cDuelTest
        {
        protected:
            // A light hit on an idle enemy in the next step: 0.06 s of hit-stop follow.
            void PrepareLightHit()
            {
                Place(0.0f, 1.5f);
                // A decision time far beyond the few steps of a test keeps the enemy from starting
                // a move of its own, which would disturb the comparisons.
                duel.state.enemy.decisionTime = 1000.0f;
                duel.state.player.state = ePlayerState::LightAttack;
                // The attack is entered part of the way through, without any press: one step of
                // 1/60 s takes it from 0.11 to about 0.127 s, and the hit lands in that step.
                duel.state.player.stateTime = 0.11f;
            }
        };
    }

    TEST(cDuelConstruction, ANewDuelHasNoRoundYet)
    {
        const cDuel duel;
        EXPECT_FALSE(duel.state.isMoveLeftHeld || duel.state.isMoveRightHeld || duel.state.isRestartRequested ||
                     duel.isDemoMode);
        for (const uint8_t input : {duel.lightAttackInput, duel.heavyAttackInput, duel.dodgeInput, duel.jumpInput})
        {
            EXPECT_EQ(input, Input::kNoInput);
        }
        EXPECT_EQ(duel.state.player.state, ePlayerState::Idle);
        EXPECT_EQ(duel.state.player.x, -2.5f);
        // Health of 0 on both sides marks a duel that was built but not started; ResetRound()
        // gives the 5 and 12 that a round begins with.
        EXPECT_EQ(duel.state.player.health, 0);
        EXPECT_EQ(duel.state.enemy.state, eEnemyState::Idle);
        EXPECT_EQ(duel.state.enemy.x, 2.5f);
        EXPECT_EQ(duel.state.enemy.health, 0);
        // This differs from the 1.2 s that ResetRound() sets, so the two starting values must not
        // be merged without changing one of the tests.
        EXPECT_EQ(duel.state.enemy.decisionTime, 1.0f);
        EXPECT_EQ(duel.state.enemy.windupDuration, 0.6f);
        const sDuelState& state = duel.state;
        EXPECT_EQ(state.hitStopTime + state.sparkTime + state.clock + state.demoCooldownTime + state.demoRoundOverTime,
            0.0f);
        EXPECT_EQ(duel.state.playerRoundWins + duel.state.enemyRoundWins, 0);
        // Strikes are counted from 0, so -1 stands for no strike reacted to yet and can't be
        // mistaken for a count.
        EXPECT_EQ(duel.state.demoLastReactedStrike, -1);
        EXPECT_EQ(duel.state.demoAttackCount, 0u);
    }

    TEST(cVantrelConstruction, ANewGameHasNoRoundYet)
    {
        const cVantrel game;
        EXPECT_FALSE(game.IsLayoutSwapRequested() || game.IsQuitRequested() || game.IsLayoutB());
        const cDuel& duel = game.GetDuelScreen().GetSession().GetDuel();
        EXPECT_EQ(duel.state.player.health + duel.state.enemy.health, 0);
        EXPECT_STREQ(game.GetTitleText(), "");
        // The title counts as changed from the start, even though its text is still empty.
        EXPECT_TRUE(game.IsTitleDirty());
        EXPECT_STREQ(game.GetWindowTitle(), VANTREL_FIRST_TITLE);
        EXPECT_FLOAT_EQ(game.GetSimulationPeriod(), 1.0f / 60.0f);
    }

    TEST_F(cRoundTest, ResetRoundStartsARoundAndKeepsScoresClockAndTheDemoRhythm)
    {
        // Both fighters get values that all differ from those of a new round, so a field that the
        // reset forgot shows up below. The values go by position: a field added or moved in either
        // struct shifts their meaning here.
        duel.state.player = {ePlayerState::Dead, 3.0f, -4.0f, 1.0f, 0.5f, 0, true, 0.1f};
        duel.state.enemy = {eEnemyState::Strike, 0.1f, 4.0f, -0.6f, 0.3f, 0.35f, 0, true, 0.1f, 7};
        duel.state.hitStopTime = 0.1f;
        duel.state.sparkTime = 0.1f;
        duel.state.sparkX = 1.25f;
        duel.state.playerRoundWins = 3;
        duel.state.enemyRoundWins = 2;
        duel.state.clock = 9.0f;
        duel.state.demoCooldownTime = 0.2f;
        duel.state.demoRoundOverTime = 1.0f;
        duel.state.demoLastReactedStrike = 6;
        duel.state.demoAttackCount = 5;
        // Puts a press in the queue, without which the check for an empty queue after the reset
        // would prove nothing.
        Press(eAction::Jump);

        duel.ResetRound();
        EXPECT_EQ(duel.state.player.state, ePlayerState::Idle);
        EXPECT_EQ(duel.state.player.x, -2.5f);
        const sPlayerFighter& player = duel.state.player;
        EXPECT_EQ(player.stateTime + player.jumpHeight + player.lunge + player.hurtFlashTime, 0.0f);
        EXPECT_EQ(duel.state.player.health, 5);
        EXPECT_FALSE(duel.state.player.isHitResolved);
        EXPECT_EQ(duel.state.enemy.state, eEnemyState::Idle);
        EXPECT_EQ(duel.state.enemy.x, 2.5f);
        EXPECT_EQ(duel.state.enemy.stateTime + duel.state.enemy.lunge + duel.state.enemy.hurtFlashTime, 0.0f);
        EXPECT_EQ(duel.state.enemy.decisionTime, 1.2f);
        EXPECT_EQ(duel.state.enemy.windupDuration, 0.6f);
        EXPECT_EQ(duel.state.enemy.health, 12);
        EXPECT_FALSE(duel.state.enemy.stateFlag);
        EXPECT_EQ(duel.state.enemy.strikeCount, 0u);
        EXPECT_EQ(duel.state.hitStopTime + duel.state.sparkTime, 0.0f);
        EXPECT_TRUE(duel.state.queue.empty());
        // The enemy's strike count goes back to 0 in the same reset, so the 6 remembered from the
        // old round must go too, or it would refer to a strike of the new one.
        EXPECT_EQ(duel.state.demoLastReactedStrike, -1);

        // From here on come the values that outlive a round. The spark's place may stay, because
        // its time was set to 0 above.
        EXPECT_EQ(duel.state.sparkX, 1.25f);
        EXPECT_EQ(duel.state.playerRoundWins, 3);
        EXPECT_EQ(duel.state.enemyRoundWins, 2);
        EXPECT_EQ(duel.state.clock, 9.0f);
        EXPECT_EQ(duel.state.demoCooldownTime, 0.2f);
        EXPECT_EQ(duel.state.demoRoundOverTime, 1.0f);
        EXPECT_EQ(duel.state.demoAttackCount, 5u);
    }

    TEST_F(cRoundTest, HitStopFreezesTheDuelForEveryStepThatStartsWithItButNotTheSparkOrTheClock)
    {
        PrepareLightHit();
        Step();
        ASSERT_FLOAT_EQ(duel.state.hitStopTime, 0.06f);
        // Pressed and held during the hit-stop: neither may move the player yet, but the press has
        // to wait in the queue with its age standing still.
        Press(eAction::Jump);
        duel.state.isMoveRightHeld = true;
        // Copies, not references, so that they keep the moment of the hit while the duel steps on.
        const sPlayerFighter player = duel.state.player;
        const sEnemyFighter enemy = duel.state.enemy;
        const float age = duel.state.queue[0].age;

        int frozenSteps = 0;
        // Whether a step is frozen depends on the time left when it starts: 0.06, 0.043, 0.027 and
        // 0.01 s give four frozen steps, and the last leaves about -0.007. The limit of 10 makes a
        // hit-stop that never runs down fail the test instead of hanging it.
        while (duel.state.hitStopTime > 0.0f && frozenSteps < 10)
        {
            const float clock = duel.state.clock;
            const float sparkTime = duel.state.sparkTime;
            Step();
            ++frozenSteps;
            EXPECT_GT(duel.state.clock, clock);
            EXPECT_LT(duel.state.sparkTime, sparkTime);
            EXPECT_TRUE(duel.state.player == player) << "step " << frozenSteps;
            EXPECT_TRUE(duel.state.enemy == enemy) << "step " << frozenSteps;
            EXPECT_EQ(duel.state.queue[0].age, age);
        }
        EXPECT_EQ(frozenSteps, 4) << "0.06 s: the fourth step starts at 0.01 and ends below 0";

        // The first step to start with no hit-stop left moves both fighters and the press's age
        // again. The jump is still queued then, as the light attack isn't over.
        Step();
        EXPECT_GT(duel.state.enemy.stateTime, enemy.stateTime);
        EXPECT_GT(duel.state.player.stateTime, player.stateTime);
        EXPECT_GT(duel.state.queue[0].age, age);
    }

    TEST_F(cRoundTest, ARestartRequestedDuringHitStopStartsAMovingRoundInTheNextStep)
    {
        PrepareLightHit();
        Step();
        ASSERT_GT(duel.state.hitStopTime, 0.0f);
        Press(eAction::Restart);
        // A second press before the step adds nothing: one step serves the request and clears it.
        Press(eAction::Restart);
        const float clock = duel.state.clock;
        Step();
        EXPECT_TRUE(outcome.hasScoreChanged) << "the new round's score is to be shown";
        EXPECT_FALSE(duel.state.isRestartRequested);
        // The reset clears the hit-stop before the step goes on, so the same step already runs the
        // new round: the enemy has been idle for one period and has left 2.5 towards the player.
        EXPECT_EQ(duel.state.hitStopTime, 0.0f);
        EXPECT_EQ(duel.state.sparkTime, 0.0f);
        EXPECT_EQ(duel.state.player.health, 5);
        EXPECT_EQ(duel.state.enemy.health, 12);
        EXPECT_EQ(duel.state.enemy.state, eEnemyState::Idle);
        EXPECT_FLOAT_EQ(duel.state.enemy.stateTime, kPeriod) << "the new round ran in that step";
        EXPECT_LT(duel.state.enemy.x, 2.5f);
        EXPECT_GT(duel.state.clock, clock);
        EXPECT_EQ(duel.state.playerRoundWins, 0);
    }

    TEST_F(cRoundTest, AfterTheEnemyDiesPressesAreDroppedButThePlayerWalksAndTheWinsCarryOver)
    {
        PrepareLightHit();
        // With one point of health left, the light hit kills, which scores the round for the
        // player.
        duel.state.enemy.health = 1;
        Step();
        ASSERT_EQ(duel.state.enemy.state, eEnemyState::Dead);
        EXPECT_EQ(duel.state.playerRoundWins, 1);
        // The hit-stop has to run out first, since frozen steps don't bring the attack any nearer
        // to its end.
        ASSERT_TRUE(StepUntil([&] { return duel.state.hitStopTime <= 0.0f; }, 10));
        Step(30);  // the attack ends

        Press(eAction::HeavyAttack);
        Step();
        // Idle together with an empty queue shows that the press was thrown away, neither started
        // nor kept for later.
        EXPECT_EQ(duel.state.player.state, ePlayerState::Idle);
        EXPECT_TRUE(duel.state.queue.empty());

        const float x = duel.state.player.x;
        duel.state.isMoveLeftHeld = true;
        Step();
        EXPECT_LT(duel.state.player.x, x);
        EXPECT_EQ(duel.state.enemy.state, eEnemyState::Dead);

        Press(eAction::Restart);
        Step();
        EXPECT_EQ(duel.state.enemy.state, eEnemyState::Idle);
        EXPECT_EQ(duel.state.enemy.health, 12);
        EXPECT_EQ(duel.state.playerRoundWins, 1) << "a restart scores nothing and keeps the wins";
        EXPECT_EQ(duel.state.enemyRoundWins, 0);
    }
}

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
                duel.enemy.decisionTime = 1000.0f;
                duel.player.state = ePlayerState::LightAttack;
                duel.player.stateTime = 0.11f;
            }
        };
    }

    TEST(cDuelConstruction, ANewDuelHasNoRoundYet)
    {
        const cDuel duel;
        EXPECT_FALSE(duel.isMoveLeftHeld || duel.isMoveRightHeld || duel.isRestartRequested || duel.isDemoMode);
        for (const uint8_t input : {duel.lightAttackInput, duel.heavyAttackInput, duel.dodgeInput, duel.jumpInput})
        {
            EXPECT_EQ(input, Input::kNoInput);
        }
        EXPECT_EQ(duel.player.state, ePlayerState::Idle);
        EXPECT_EQ(duel.player.x, -2.5f);
        EXPECT_EQ(duel.player.health, 0);
        EXPECT_EQ(duel.enemy.state, eEnemyState::Idle);
        EXPECT_EQ(duel.enemy.x, 2.5f);
        EXPECT_EQ(duel.enemy.health, 0);
        EXPECT_EQ(duel.enemy.decisionTime, 1.0f);
        EXPECT_EQ(duel.enemy.windupDuration, 0.6f);
        EXPECT_EQ(duel.hitStopTime + duel.sparkTime + duel.clock + duel.demoCooldownTime + duel.demoRoundOverTime,
            0.0f);
        EXPECT_EQ(duel.playerRoundWins + duel.enemyRoundWins, 0);
        EXPECT_EQ(duel.demoLastReactedStrike, -1);
        EXPECT_EQ(duel.demoAttackCount, 0u);
    }

    TEST(cVantrelConstruction, ANewGameHasNoRoundYet)
    {
        const cVantrel game;
        EXPECT_FALSE(game.IsLayoutSwapRequested() || game.IsQuitRequested() || game.IsLayoutB());
        const cDuel& duel = game.GetDuelScreen().GetSession().GetDuel();
        EXPECT_EQ(duel.player.health + duel.enemy.health, 0);
        EXPECT_STREQ(game.GetTitleText(), "");
        EXPECT_TRUE(game.IsTitleDirty());
        EXPECT_STREQ(game.GetWindowTitle(), VANTREL_FIRST_TITLE);
        EXPECT_FLOAT_EQ(game.GetSimulationPeriod(), 1.0f / 60.0f);
    }

    TEST_F(cRoundTest, ResetRoundStartsARoundAndKeepsScoresClockAndTheDemoRhythm)
    {
        duel.player = {ePlayerState::Dead, 3.0f, -4.0f, 1.0f, 0.5f, 0, true, 0.1f};
        duel.enemy = {eEnemyState::Strike, 0.1f, 4.0f, -0.6f, 0.3f, 0.35f, 0, true, 0.1f, 7};
        duel.hitStopTime = 0.1f;
        duel.sparkTime = 0.1f;
        duel.sparkX = 1.25f;
        duel.playerRoundWins = 3;
        duel.enemyRoundWins = 2;
        duel.clock = 9.0f;
        duel.demoCooldownTime = 0.2f;
        duel.demoRoundOverTime = 1.0f;
        duel.demoLastReactedStrike = 6;
        duel.demoAttackCount = 5;
        duel.hasScoreChanged = false;
        Press(eAction::Jump);

        duel.ResetRound();
        EXPECT_EQ(duel.player.state, ePlayerState::Idle);
        EXPECT_EQ(duel.player.x, -2.5f);
        EXPECT_EQ(duel.player.stateTime + duel.player.jumpHeight + duel.player.lunge + duel.player.hurtFlashTime, 0.0f);
        EXPECT_EQ(duel.player.health, 5);
        EXPECT_FALSE(duel.player.isHitResolved);
        EXPECT_EQ(duel.enemy.state, eEnemyState::Idle);
        EXPECT_EQ(duel.enemy.x, 2.5f);
        EXPECT_EQ(duel.enemy.stateTime + duel.enemy.lunge + duel.enemy.hurtFlashTime, 0.0f);
        EXPECT_EQ(duel.enemy.decisionTime, 1.2f);
        EXPECT_EQ(duel.enemy.windupDuration, 0.6f);
        EXPECT_EQ(duel.enemy.health, 12);
        EXPECT_FALSE(duel.enemy.stateFlag);
        EXPECT_EQ(duel.enemy.strikeCount, 0u);
        EXPECT_EQ(duel.hitStopTime + duel.sparkTime, 0.0f);
        EXPECT_TRUE(duel.inputBuffer.GetQueue().empty());
        EXPECT_EQ(duel.demoLastReactedStrike, -1);
        EXPECT_TRUE(duel.hasScoreChanged);

        EXPECT_EQ(duel.sparkX, 1.25f);
        EXPECT_EQ(duel.playerRoundWins, 3);
        EXPECT_EQ(duel.enemyRoundWins, 2);
        EXPECT_EQ(duel.clock, 9.0f);
        EXPECT_EQ(duel.demoCooldownTime, 0.2f);
        EXPECT_EQ(duel.demoRoundOverTime, 1.0f);
        EXPECT_EQ(duel.demoAttackCount, 5u);
    }

    TEST_F(cRoundTest, HitStopFreezesTheDuelForEveryStepThatStartsWithItButNotTheSparkOrTheClock)
    {
        PrepareLightHit();
        Step();
        ASSERT_FLOAT_EQ(duel.hitStopTime, 0.06f);
        Press(eAction::Jump);
        duel.isMoveRightHeld = true;
        const sPlayerFighter player = duel.player;
        const sEnemyFighter enemy = duel.enemy;
        const float age = duel.inputBuffer.GetQueue().at(0).age;

        int frozenSteps = 0;
        while (duel.hitStopTime > 0.0f && frozenSteps < 10)
        {
            const float clock = duel.clock;
            const float sparkTime = duel.sparkTime;
            Step();
            ++frozenSteps;
            EXPECT_GT(duel.clock, clock);
            EXPECT_LT(duel.sparkTime, sparkTime);
            EXPECT_TRUE(duel.player == player) << "step " << frozenSteps;
            EXPECT_TRUE(duel.enemy == enemy) << "step " << frozenSteps;
            EXPECT_EQ(duel.inputBuffer.GetQueue().at(0).age, age);
        }
        EXPECT_EQ(frozenSteps, 4) << "0.06 s: the fourth step starts at 0.01 and ends below 0";

        Step();
        EXPECT_GT(duel.enemy.stateTime, enemy.stateTime);
        EXPECT_GT(duel.player.stateTime, player.stateTime);
        EXPECT_GT(duel.inputBuffer.GetQueue().at(0).age, age);
    }

    TEST_F(cRoundTest, ARestartRequestedDuringHitStopStartsAMovingRoundInTheNextStep)
    {
        PrepareLightHit();
        Step();
        ASSERT_GT(duel.hitStopTime, 0.0f);
        Press(eAction::Restart);
        Press(eAction::Restart);
        const float clock = duel.clock;
        Step();
        EXPECT_FALSE(duel.isRestartRequested);
        EXPECT_EQ(duel.hitStopTime, 0.0f);
        EXPECT_EQ(duel.sparkTime, 0.0f);
        EXPECT_EQ(duel.player.health, 5);
        EXPECT_EQ(duel.enemy.health, 12);
        EXPECT_EQ(duel.enemy.state, eEnemyState::Idle);
        EXPECT_FLOAT_EQ(duel.enemy.stateTime, kPeriod) << "the new round ran in that step";
        EXPECT_LT(duel.enemy.x, 2.5f);
        EXPECT_GT(duel.clock, clock);
        EXPECT_EQ(duel.playerRoundWins, 0);
    }

    TEST_F(cRoundTest, AfterTheEnemyDiesPressesAreDroppedButThePlayerWalksAndTheWinsCarryOver)
    {
        PrepareLightHit();
        duel.enemy.health = 1;
        Step();
        ASSERT_EQ(duel.enemy.state, eEnemyState::Dead);
        EXPECT_EQ(duel.playerRoundWins, 1);
        ASSERT_TRUE(StepUntil([&] { return duel.hitStopTime <= 0.0f; }, 10));
        Step(30);  // the attack ends

        Press(eAction::HeavyAttack);
        Step();
        EXPECT_EQ(duel.player.state, ePlayerState::Idle);
        EXPECT_TRUE(duel.inputBuffer.GetQueue().empty());

        const float x = duel.player.x;
        duel.isMoveLeftHeld = true;
        Step();
        EXPECT_LT(duel.player.x, x);
        EXPECT_EQ(duel.enemy.state, eEnemyState::Dead);

        Press(eAction::Restart);
        Step();
        EXPECT_EQ(duel.enemy.state, eEnemyState::Idle);
        EXPECT_EQ(duel.enemy.health, 12);
        EXPECT_EQ(duel.playerRoundWins, 1) << "a restart scores nothing and keeps the wins";
        EXPECT_EQ(duel.enemyRoundWins, 0);
    }
}

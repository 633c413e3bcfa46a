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
                game.enemy.decisionTime = 1000.0f;
                game.player.state = ePlayerState::LightAttack;
                game.player.stateTime = 0.11f;
            }
        };
    }

    TEST(cVantrelConstruction, ANewGameHasNoRoundYet)
    {
        const cVantrel game;
        EXPECT_FALSE(game.isMoveLeftHeld || game.isMoveRightHeld || game.isRestartRequested
                     || game.isLayoutSwapRequested || game.isQuitRequested || game.isLayoutB || game.isDemoMode);
        for (const uint8_t input : {game.lightAttackInput, game.heavyAttackInput, game.dodgeInput, game.jumpInput})
        {
            EXPECT_EQ(input, Input::kNoInput);
        }
        EXPECT_EQ(game.player.state, ePlayerState::Idle);
        EXPECT_EQ(game.player.x, -2.5f);
        EXPECT_EQ(game.player.health, 0);
        EXPECT_EQ(game.enemy.state, eEnemyState::Idle);
        EXPECT_EQ(game.enemy.x, 2.5f);
        EXPECT_EQ(game.enemy.health, 0);
        EXPECT_EQ(game.enemy.decisionTime, 1.0f);
        EXPECT_EQ(game.enemy.windupDuration, 0.6f);
        EXPECT_EQ(game.hitStopTime + game.sparkTime + game.clock + game.demoCooldownTime + game.demoRoundOverTime,
            0.0f);
        EXPECT_EQ(game.playerRoundWins + game.enemyRoundWins, 0);
        EXPECT_EQ(game.demoLastReactedStrike, -1);
        EXPECT_EQ(game.demoAttackCount, 0u);
        EXPECT_STREQ(game.titleText, "");
        EXPECT_TRUE(game.isTitleDirty);
        EXPECT_STREQ(game.GetWindowTitle(), VANTREL_FIRST_TITLE);
        EXPECT_FLOAT_EQ(game.GetSimulationPeriod(), 1.0f / 60.0f);
    }

    TEST_F(cRoundTest, ResetRoundStartsARoundAndKeepsScoresClockLayoutAndTheDemoRhythm)
    {
        game.player = {ePlayerState::Dead, 3.0f, -4.0f, 1.0f, 0.5f, 0, true, 0.1f};
        game.enemy = {eEnemyState::Strike, 0.1f, 4.0f, -0.6f, 0.3f, 0.35f, 0, true, 0.1f, 7};
        game.hitStopTime = 0.1f;
        game.sparkTime = 0.1f;
        game.sparkX = 1.25f;
        game.playerRoundWins = 3;
        game.enemyRoundWins = 2;
        game.clock = 9.0f;
        game.isLayoutB = true;
        game.demoCooldownTime = 0.2f;
        game.demoRoundOverTime = 1.0f;
        game.demoLastReactedStrike = 6;
        game.demoAttackCount = 5;
        game.isTitleDirty = false;
        Press(eAction::Jump);

        game.ResetRound();
        EXPECT_EQ(game.player.state, ePlayerState::Idle);
        EXPECT_EQ(game.player.x, -2.5f);
        EXPECT_EQ(game.player.stateTime + game.player.jumpHeight + game.player.lunge + game.player.hurtFlashTime, 0.0f);
        EXPECT_EQ(game.player.health, 5);
        EXPECT_FALSE(game.player.isHitResolved);
        EXPECT_EQ(game.enemy.state, eEnemyState::Idle);
        EXPECT_EQ(game.enemy.x, 2.5f);
        EXPECT_EQ(game.enemy.stateTime + game.enemy.lunge + game.enemy.hurtFlashTime, 0.0f);
        EXPECT_EQ(game.enemy.decisionTime, 1.2f);
        EXPECT_EQ(game.enemy.windupDuration, 0.6f);
        EXPECT_EQ(game.enemy.health, 12);
        EXPECT_FALSE(game.enemy.stateFlag);
        EXPECT_EQ(game.enemy.strikeCount, 0u);
        EXPECT_EQ(game.hitStopTime + game.sparkTime, 0.0f);
        EXPECT_TRUE(game.inputBuffer.GetQueue().empty());
        EXPECT_EQ(game.demoLastReactedStrike, -1);
        EXPECT_TRUE(game.isTitleDirty);

        EXPECT_EQ(game.sparkX, 1.25f);
        EXPECT_EQ(game.playerRoundWins, 3);
        EXPECT_EQ(game.enemyRoundWins, 2);
        EXPECT_EQ(game.clock, 9.0f);
        EXPECT_TRUE(game.isLayoutB);
        EXPECT_EQ(game.demoCooldownTime, 0.2f);
        EXPECT_EQ(game.demoRoundOverTime, 1.0f);
        EXPECT_EQ(game.demoAttackCount, 5u);
    }

    TEST_F(cRoundTest, HitStopFreezesTheDuelForEveryStepThatStartsWithItButNotTheSparkOrTheClock)
    {
        PrepareLightHit();
        Step();
        ASSERT_FLOAT_EQ(game.hitStopTime, 0.06f);
        Press(eAction::Jump);
        game.isMoveRightHeld = true;
        const sPlayerFighter player = game.player;
        const sEnemyFighter enemy = game.enemy;
        const float age = game.inputBuffer.GetQueue().at(0).age;

        int frozenSteps = 0;
        while (game.hitStopTime > 0.0f && frozenSteps < 10)
        {
            const float clock = game.clock;
            const float sparkTime = game.sparkTime;
            Step();
            ++frozenSteps;
            EXPECT_GT(game.clock, clock);
            EXPECT_LT(game.sparkTime, sparkTime);
            EXPECT_TRUE(game.player == player) << "step " << frozenSteps;
            EXPECT_TRUE(game.enemy == enemy) << "step " << frozenSteps;
            EXPECT_EQ(game.inputBuffer.GetQueue().at(0).age, age);
        }
        EXPECT_EQ(frozenSteps, 4) << "0.06 s: the fourth step starts at 0.01 and ends below 0";

        Step();
        EXPECT_GT(game.enemy.stateTime, enemy.stateTime);
        EXPECT_GT(game.player.stateTime, player.stateTime);
        EXPECT_GT(game.inputBuffer.GetQueue().at(0).age, age);
    }

    TEST_F(cRoundTest, ARestartRequestedDuringHitStopStartsAMovingRoundInTheNextStep)
    {
        PrepareLightHit();
        Step();
        ASSERT_GT(game.hitStopTime, 0.0f);
        Press(eAction::Restart);
        Press(eAction::Restart);
        const float clock = game.clock;
        Step();
        EXPECT_FALSE(game.isRestartRequested);
        EXPECT_EQ(game.hitStopTime, 0.0f);
        EXPECT_EQ(game.sparkTime, 0.0f);
        EXPECT_EQ(game.player.health, 5);
        EXPECT_EQ(game.enemy.health, 12);
        EXPECT_EQ(game.enemy.state, eEnemyState::Idle);
        EXPECT_FLOAT_EQ(game.enemy.stateTime, kPeriod) << "the new round ran in that step";
        EXPECT_LT(game.enemy.x, 2.5f);
        EXPECT_GT(game.clock, clock);
        EXPECT_EQ(game.playerRoundWins, 0);
    }

    TEST_F(cRoundTest, AfterTheEnemyDiesPressesAreDroppedButThePlayerWalksAndTheWinsCarryOver)
    {
        PrepareLightHit();
        game.enemy.health = 1;
        Step();
        ASSERT_EQ(game.enemy.state, eEnemyState::Dead);
        EXPECT_EQ(game.playerRoundWins, 1);
        ASSERT_TRUE(StepUntil([&] { return game.hitStopTime <= 0.0f; }, 10));
        Step(30);  // the attack ends

        Press(eAction::HeavyAttack);
        Step();
        EXPECT_EQ(game.player.state, ePlayerState::Idle);
        EXPECT_TRUE(game.inputBuffer.GetQueue().empty());

        const float x = game.player.x;
        game.isMoveLeftHeld = true;
        Step();
        EXPECT_LT(game.player.x, x);
        EXPECT_EQ(game.enemy.state, eEnemyState::Dead);

        Press(eAction::Restart);
        Step();
        EXPECT_EQ(game.enemy.state, eEnemyState::Idle);
        EXPECT_EQ(game.enemy.health, 12);
        EXPECT_EQ(game.playerRoundWins, 1) << "a restart scores nothing and keeps the wins";
        EXPECT_EQ(game.enemyRoundWins, 0);
    }
}

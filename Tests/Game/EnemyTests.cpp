#include "DuelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        using cEnemyTest = cDuelTest;

        // The enemy at the start of a strike, d away from the player.
        void BeginStrike(cVantrel& game, float distance)
        {
            game.player.x = 0.0f;
            game.enemy.x = distance;
            game.enemy.state = eEnemyState::Strike;
            game.enemy.stateTime = 0.0f;
            game.enemy.stateFlag = false;
        }
    }

    TEST_F(cEnemyTest, ItWalksInAndWindsUpInTheFirstStepThatStartsWithinReach)
    {
        float distanceBefore = game.enemy.x - game.player.x;
        float distanceTwoBefore = distanceBefore;
        int steps = 0;
        while (game.enemy.state == eEnemyState::Idle && steps < 1000)
        {
            distanceTwoBefore = distanceBefore;
            distanceBefore = game.enemy.x - game.player.x;
            Step();
            ++steps;
        }
        ASSERT_EQ(game.enemy.state, eEnemyState::Windup);
        EXPECT_LE(distanceBefore, 1.8f);
        EXPECT_GT(distanceTwoBefore, 1.8f) << "the step that reached 1.8 only walked";
        EXPECT_EQ(game.enemy.x - game.player.x, distanceBefore) << "no walking in the step that winds up";
        EXPECT_FLOAT_EQ(game.enemy.windupDuration, 0.65f);
        EXPECT_LT(game.enemy.decisionTime, 0.0f) << "the decision time ran out on the way";
    }

    TEST_F(cEnemyTest, AgainstAStillPlayerItFollowsItsWindupAndDelayPatternsUntilThePlayerIsDead)
    {
        std::vector<float> windups;
        std::vector<float> delays;
        eEnemyState previous = game.enemy.state;
        ASSERT_TRUE(StepUntil([&] {
            if (game.enemy.state != previous)
            {
                if (game.enemy.state == eEnemyState::Windup)
                {
                    windups.push_back(game.enemy.windupDuration);
                }
                if (previous == eEnemyState::Recover)
                {
                    delays.push_back(game.enemy.decisionTime);
                }
                previous = game.enemy.state;
            }
            return game.player.state == ePlayerState::Dead && game.enemy.state == eEnemyState::Idle;
        }, 5000));

        EXPECT_EQ(windups, (std::vector<float>{0.65f, 0.65f, 0.35f, 0.65f, 0.65f}));
        EXPECT_EQ(delays, (std::vector<float>{1.3f, 0.6f, 1.1f, 0.9f, 1.3f}));
        EXPECT_EQ(game.enemy.strikeCount, 5u);
        EXPECT_EQ(game.player.health, 0);
        EXPECT_EQ(game.enemyRoundWins, 1);
        EXPECT_EQ(game.playerRoundWins, 0);

        Step(300);
        EXPECT_EQ(game.enemy.state, eEnemyState::Idle) << "no new attack on a dead player";
        EXPECT_FLOAT_EQ(game.enemy.decisionTime, 1.3f) << "and no decision count-down";
    }

    struct sStrikeCase
    {
        const char* name;
        float distance;
        ePlayerState playerState;
        float playerStateTime;
        bool expectsHit;

        friend void PrintTo(const sStrikeCase& strike, std::ostream* stream) { *stream << strike.name; }
    };

    class cStrikeTest : public cEnemyTest, public ::testing::WithParamInterface<sStrikeCase>
    {
    };

    TEST_P(cStrikeTest, TheStrikeTestsOnceAtItsHitMoment)
    {
        const sStrikeCase& strike = GetParam();
        BeginStrike(game, strike.distance);
        game.player.state = strike.playerState;
        game.player.stateTime = strike.playerStateTime;
        game.player.health = strike.playerState == ePlayerState::Dead ? 0 : 5;

        Step(3);
        EXPECT_FALSE(game.enemy.stateFlag) << "0.05 s: before the hit moment";
        Step();
        EXPECT_TRUE(game.enemy.stateFlag);
        const int32_t expectedHealth = strike.playerState == ePlayerState::Dead ? 0 : (strike.expectsHit ? 4 : 5);
        EXPECT_EQ(game.player.health, expectedHealth);
        EXPECT_EQ(game.player.state == ePlayerState::Hurt, strike.expectsHit);

        Step(20);
        EXPECT_EQ(game.enemy.state, eEnemyState::Recover);
        EXPECT_EQ(game.enemy.strikeCount, 1u);
        EXPECT_EQ(game.player.health, expectedHealth) << "one strike hits once at most";
    }

    INSTANTIATE_TEST_SUITE_P(Escapes, cStrikeTest, ::testing::Values(
        sStrikeCase{"StandingInReach", 2.0f, ePlayerState::Idle, 0.0f, true},
        sStrikeCase{"StandingAtTheReach", 2.1f, ePlayerState::Idle, 0.0f, true},
        sStrikeCase{"StandingOutOfReach", 2.2f, ePlayerState::Idle, 0.0f, false},
        sStrikeCase{"HighInAJump", 1.4f, ePlayerState::Jump, 0.1f, false},
        sStrikeCase{"JumpTooLowRising", 1.4f, ePlayerState::Jump, 0.0f, true},
        sStrikeCase{"JumpTooLowFalling", 1.4f, ePlayerState::Jump, 0.5f, true},
        sStrikeCase{"EarlyInADodge", 1.4f, ePlayerState::Dodge, 0.1f, false},
        sStrikeCase{"LateInADodge", 1.4f, ePlayerState::Dodge, 0.2f, true},
        sStrikeCase{"Dead", 1.4f, ePlayerState::Dead, 0.0f, false}),
        [](const auto& testCase) { return std::string(testCase.param.name); });

    TEST_F(cEnemyTest, ADodgeBegunInTheStepOfTheHitMomentCounts)
    {
        BeginStrike(game, 1.4f);
        game.enemy.stateTime = 0.05f;
        Press(eAction::Dodge);
        Step();
        EXPECT_TRUE(game.enemy.stateFlag);
        EXPECT_EQ(game.player.state, ePlayerState::Dodge);
        EXPECT_EQ(game.player.health, 5);
    }

    TEST_F(cEnemyTest, AHitInterruptsThePlayerEmptiesTheQueueAndTheLastOneEndsTheRound)
    {
        BeginStrike(game, 1.4f);
        game.player.state = ePlayerState::HeavyAttack;
        game.player.stateTime = 0.1f;
        game.isTitleDirty = false;
        Step(3);
        Press(eAction::LightAttack);
        Step();
        EXPECT_EQ(game.player.state, ePlayerState::Hurt);
        EXPECT_EQ(game.player.stateTime, 0.0f);
        EXPECT_FLOAT_EQ(game.player.hurtFlashTime, 0.1f);
        EXPECT_FLOAT_EQ(game.hitStopTime, 0.1f);
        EXPECT_FLOAT_EQ(game.sparkTime, 0.15f);
        EXPECT_FLOAT_EQ(game.sparkX, game.player.x + 0.6f);
        EXPECT_FLOAT_EQ(game.sparkY, 0.85f);
        EXPECT_TRUE(game.inputBuffer.GetQueue().empty());
        EXPECT_TRUE(game.isTitleDirty);
        EXPECT_EQ(game.enemyRoundWins, 0);

        BeginStrike(game, 1.4f);
        game.player.health = 1;
        game.hitStopTime = 0.0f;
        Step(4);
        EXPECT_EQ(game.player.state, ePlayerState::Dead);
        EXPECT_EQ(game.player.health, 0);
        EXPECT_EQ(game.enemyRoundWins, 1);
    }

    TEST_F(cEnemyTest, AJumpCutShortByAHitIsOnTheFloorInTheFirstStepAfterTheHitStop)
    {
        BeginStrike(game, 1.4f);
        game.player.state = ePlayerState::Jump;
        game.player.stateTime = 0.0f;
        Step(4);
        ASSERT_EQ(game.player.state, ePlayerState::Hurt);
        ASSERT_TRUE(StepUntil([&] { return game.hitStopTime <= 0.0f; }, 10));
        Step();
        EXPECT_EQ(game.player.jumpHeight, 0.0f) << "in the first step after the hit-stop";
    }

    TEST_F(cEnemyTest, AHeavyPushBackStopsAtTheRightLimit)
    {
        Place(2.0f, 4.0f);
        game.enemy.state = eEnemyState::Hurt;
        game.enemy.stateFlag = true;
        ASSERT_TRUE(StepUntil([&] { return game.enemy.state == eEnemyState::Idle; }, 60));
        EXPECT_EQ(game.enemy.x, 4.2f);
    }

    TEST_F(cEnemyTest, AWindupGoesOnIntoAStrikeAgainstADeadPlayerWithoutHitting)
    {
        Place(0.0f, 1.5f);
        game.player.state = ePlayerState::Dead;
        game.player.health = 0;
        game.enemy.state = eEnemyState::Windup;
        game.enemy.windupDuration = 0.65f;
        ASSERT_TRUE(StepUntil([&] { return game.enemy.state == eEnemyState::Idle; }, 200));
        EXPECT_EQ(game.enemy.strikeCount, 1u);
        EXPECT_EQ(game.hitStopTime, 0.0f);
        EXPECT_EQ(game.enemyRoundWins, 0);
    }
}

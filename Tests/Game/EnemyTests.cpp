/*
 * Checks the enemy's walk, windup, strike, recovery and push-back by running the real duel in
 * fixed steps and looking at its state between them. Most tests write a starting moment straight
 * into the shared duel.state, then let the steps do the rest. The step is 1/60 s, and the strike's
 * hit moment falls in its fourth step, which is why counts of 3 and 4 recur. A hit changes both
 * fighters' shared surroundings too: the hit-stop, the spark, the input queue and the score.
 */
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
        void BeginStrike(cDuel& duel, float distance)
        {
            // Sets only the positions and the enemy's strike. The player's state and health and
            // any running hit-stop stay as they were, so a test that needs others sets them
            // itself.
            duel.state.player.x = 0.0f;
            duel.state.enemy.x = distance;
            duel.state.enemy.state = eEnemyState::Strike;
            duel.state.enemy.stateTime = 0.0f;
            // During a strike the flag says that the hit has been tested. Left true from an
            // earlier strike, it would keep this one from hitting.
            duel.state.enemy.stateFlag = false;
        }
    }

    TEST_F(cEnemyTest, ItWalksInAndWindsUpInTheFirstStepThatStartsWithinReach)
    {
        // Two distances are kept because the enemy decides by the distance at the start of a step.
        // If it walks from 1.81 to 1.79, that step still ends in Idle and only the next winds up,
        // leaving 1.79 in distanceBefore and 1.81 in distanceTwoBefore.
        float distanceBefore = duel.state.enemy.x - duel.state.player.x;
        float distanceTwoBefore = distanceBefore;
        int steps = 0;
        // The limit ends the loop if the enemy never winds up; the assertion below then fails.
        while (duel.state.enemy.state == eEnemyState::Idle && steps < 1000)
        {
            distanceTwoBefore = distanceBefore;
            distanceBefore = duel.state.enemy.x - duel.state.player.x;
            Step();
            ++steps;
        }
        ASSERT_EQ(duel.state.enemy.state, eEnemyState::Windup);
        EXPECT_LE(distanceBefore, 1.8f);
        EXPECT_GT(distanceTwoBefore, 1.8f) << "the step that reached 1.8 only walked";
        EXPECT_EQ(duel.state.enemy.x - duel.state.player.x, distanceBefore) << "no walking in the step that winds up";
        EXPECT_FLOAT_EQ(duel.state.enemy.windupDuration, 0.65f);
        EXPECT_LT(duel.state.enemy.decisionTime, 0.0f) << "the decision time ran out on the way";
    }

    TEST_F(cEnemyTest, AgainstAStillPlayerItFollowsItsWindupAndDelayPatternsUntilThePlayerIsDead)
    {
        std::vector<float> windups;
        std::vector<float> delays;
        // The condition below runs between steps and compares with this, so each change of state
        // is noted once, however long the state lasts.
        eEnemyState previous = duel.state.enemy.state;
        ASSERT_TRUE(StepUntil([&] {
            if (duel.state.enemy.state != previous)
            {
                if (duel.state.enemy.state == eEnemyState::Windup)
                {
                    windups.push_back(duel.state.enemy.windupDuration);
                }
                if (previous == eEnemyState::Recover)
                {
                    // Read on leaving Recover, when the next delay has just been set and the
                    // count-down hasn't yet eaten into it.
                    delays.push_back(duel.state.enemy.decisionTime);
                }
                previous = duel.state.enemy.state;
            }
            // Waits for Idle as well as for the death, so that the recovery after the fatal strike
            // still adds its delay. That makes five of each for a player with five health.
            return duel.state.player.state == ePlayerState::Dead && duel.state.enemy.state == eEnemyState::Idle;
        }, 5000));

        EXPECT_EQ(windups, (std::vector<float>{0.65f, 0.65f, 0.35f, 0.65f, 0.65f}));
        EXPECT_EQ(delays, (std::vector<float>{1.3f, 0.6f, 1.1f, 0.9f, 1.3f}));
        EXPECT_EQ(duel.state.enemy.strikeCount, 5u);
        EXPECT_EQ(duel.state.player.health, 0);
        EXPECT_EQ(duel.state.enemyRoundWins, 1);
        EXPECT_EQ(duel.state.playerRoundWins, 0);

        // 300 steps are 5 s, well beyond the 1.3 s delay, so a count-down that still ran would
        // have ended in a new attack.
        Step(300);
        EXPECT_EQ(duel.state.enemy.state, eEnemyState::Idle) << "no new attack on a dead player";
        EXPECT_FLOAT_EQ(duel.state.enemy.decisionTime, 1.3f) << "and no decision count-down";
    }

    // The player's state time is the one at the start of the strike; about 0.067 s more pass
    // before the hit is tested. A dodge begun at 0.1 is then at about 0.167 and escapes, while one
    // at 0.2 is at about 0.267 and is hit.
    struct sStrikeCase
    {
        const char* name;
        float distance;
        ePlayerState playerState;
        float playerStateTime;
        bool expectsHit;

        // Found by GoogleTest through the argument's type, so a failure shows the case's name
        // instead of its raw bytes.
        friend void PrintTo(const sStrikeCase& strike, std::ostream* stream) { *stream << strike.name; }
    };

    class cStrikeTest : public cEnemyTest, public ::testing::WithParamInterface<sStrikeCase>
    {
    };

    TEST_P(cStrikeTest, TheStrikeTestsOnceAtItsHitMoment)
    {
        const sStrikeCase& strike = GetParam();
        BeginStrike(duel, strike.distance);
        duel.state.player.state = strike.playerState;
        duel.state.player.stateTime = strike.playerStateTime;
        // A dead player has no health left, so the state is one the duel itself can reach.
        duel.state.player.health = strike.playerState == ePlayerState::Dead ? 0 : 5;

        Step(3);
        EXPECT_FALSE(duel.state.enemy.stateFlag) << "0.05 s: before the hit moment";
        Step();
        EXPECT_TRUE(duel.state.enemy.stateFlag);
        const int32_t expectedHealth = strike.playerState == ePlayerState::Dead ? 0 : (strike.expectsHit ? 4 : 5);
        EXPECT_EQ(duel.state.player.health, expectedHealth);
        EXPECT_EQ(duel.state.player.state == ePlayerState::Hurt, strike.expectsHit);

        // Long enough to outlast the hit-stop and the rest of the strike; a second test of the
        // same strike would show as another health point lost.
        Step(20);
        EXPECT_EQ(duel.state.enemy.state, eEnemyState::Recover);
        EXPECT_EQ(duel.state.enemy.strikeCount, 1u);
        EXPECT_EQ(duel.state.player.health, expectedHealth) << "one strike hits once at most";
    }

    // The reach includes its end: 2.1 is hit and 2.2 isn't. The jumps, dodges and the dead player
    // stand at 1.4, well inside it, so there the player's state alone decides.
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
        BeginStrike(duel, 1.4f);
        // Puts the enemy one step before its hit moment. The press is taken up and the dodge begun
        // before the strike is tested in that same step; the other way round, the health would be
        // 4.
        duel.state.enemy.stateTime = 0.05f;
        Press(eAction::Dodge);
        Step();
        EXPECT_TRUE(duel.state.enemy.stateFlag);
        EXPECT_EQ(duel.state.player.state, ePlayerState::Dodge);
        EXPECT_EQ(duel.state.player.health, 5);
    }

    TEST_F(cEnemyTest, AHitInterruptsThePlayerEmptiesTheQueueAndTheLastOneEndsTheRound)
    {
        BeginStrike(duel, 1.4f);
        duel.state.player.state = ePlayerState::HeavyAttack;
        duel.state.player.stateTime = 0.1f;
        // Cleared here so that only the hit below can set it.
        hasScoreChanged = false;
        Step(3);
        // Pressed just before the step of the hit, so the press is still fresh when the hit
        // empties the queue.
        Press(eAction::LightAttack);
        Step();
        EXPECT_EQ(duel.state.player.state, ePlayerState::Hurt);
        EXPECT_EQ(duel.state.player.stateTime, 0.0f);
        EXPECT_FLOAT_EQ(duel.state.player.hurtFlashTime, 0.1f);
        EXPECT_FLOAT_EQ(duel.state.hitStopTime, 0.1f);
        EXPECT_FLOAT_EQ(duel.state.sparkTime, 0.15f);
        EXPECT_FLOAT_EQ(duel.state.sparkX, duel.state.player.x + 0.6f);
        EXPECT_FLOAT_EQ(duel.state.sparkY, 0.85f);
        EXPECT_TRUE(duel.state.queue.empty());
        EXPECT_TRUE(hasScoreChanged);
        EXPECT_EQ(duel.state.enemyRoundWins, 0);

        BeginStrike(duel, 1.4f);
        duel.state.player.health = 1;
        // The first hit's stop is still running and would hold the fighters still, so the second
        // strike wouldn't reach its hit moment in four steps.
        duel.state.hitStopTime = 0.0f;
        Step(4);
        EXPECT_EQ(duel.state.player.state, ePlayerState::Dead);
        EXPECT_EQ(duel.state.player.health, 0);
        EXPECT_EQ(duel.state.enemyRoundWins, 1);
    }

    TEST_F(cEnemyTest, AJumpCutShortByAHitIsOnTheFloorInTheFirstStepAfterTheHitStop)
    {
        BeginStrike(duel, 1.4f);
        duel.state.player.state = ePlayerState::Jump;
        // A jump at its very start is still too low at the hit moment, so the strike lands in
        // mid-air.
        duel.state.player.stateTime = 0.0f;
        Step(4);
        ASSERT_EQ(duel.state.player.state, ePlayerState::Hurt);
        // The hit-stop of 0.1 s takes about six steps; ten leave some room.
        ASSERT_TRUE(StepUntil([&] { return duel.state.hitStopTime <= 0.0f; }, 10));
        Step();
        EXPECT_EQ(duel.state.player.jumpHeight, 0.0f) << "in the first step after the hit-stop";
    }

    TEST_F(cEnemyTest, AHeavyPushBackStopsAtTheRightLimit)
    {
        Place(2.0f, 4.0f);
        duel.state.enemy.state = eEnemyState::Hurt;
        // In Hurt the same flag stands for a heavy hit, which pushes the enemy back further. Only
        // 0.2 is left before the limit of 4.2, and the exact comparison below holds because the
        // position is clamped to the limit.
        duel.state.enemy.stateFlag = true;
        ASSERT_TRUE(StepUntil([&] { return duel.state.enemy.state == eEnemyState::Idle; }, 60));
        EXPECT_EQ(duel.state.enemy.x, 4.2f);
    }

    TEST_F(cEnemyTest, AWindupGoesOnIntoAStrikeAgainstADeadPlayerWithoutHitting)
    {
        // At 1.5 the player is within the strike's reach, so only being dead spares him.
        Place(0.0f, 1.5f);
        duel.state.player.state = ePlayerState::Dead;
        duel.state.player.health = 0;
        duel.state.enemy.state = eEnemyState::Windup;
        duel.state.enemy.windupDuration = 0.65f;
        ASSERT_TRUE(StepUntil([&] { return duel.state.enemy.state == eEnemyState::Idle; }, 200));
        EXPECT_EQ(duel.state.enemy.strikeCount, 1u);
        EXPECT_EQ(duel.state.hitStopTime, 0.0f);
        // The health is already 0 here, yet the strike must not count the round as won once more.
        EXPECT_EQ(duel.state.enemyRoundWins, 0);
    }
}

/*
 * Drives a duel one simulation step at a time and checks the player's side of it: attacks and
 * their hit moments, queued presses, dodges, jumps and the limits of movement. A test places the
 * fighters, presses actions or writes a state and its time straight into the duel, calls Step and
 * compares the duel's fields. A step is a sixtieth of a second, so the step counts follow from
 * times: seven steps are 0.1167 s. Two parameterized fixtures run one body over a table of cases,
 * and two more replace the input list to change priorities or add an input the game does not use.
 */
#include "DuelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        class cPlayerTest : public cDuelTest
        {
        protected:
            // The base set-up runs first, so the decision time written after it is the one a test
            // begins with. It holds only until the enemy flinches, as a light hit sets it to 0.2
            // and a heavy one to 0.4.
            void SetUp() override
            {
                cDuelTest::SetUp();
                // An enemy that stands where it is put and never attacks on its own.
                duel.enemy.decisionTime = 1000.0f;
            }

            // Puts the player one step before an attack's hit moment.
            void BeginHitStep(ePlayerState attack)
            {
                duel.player.state = attack;
                // Both times are less than one step of 0.0167 s short of the hit moment: 0.11
                // becomes 0.127 and 0.39 becomes 0.407.
                duel.player.stateTime = attack == ePlayerState::HeavyAttack ? 0.39f : 0.11f;
                // An attack whose hit is already resolved does not hit again, so the flag has to
                // be down for the next step to strike.
                duel.player.isHitResolved = false;
            }
        };
    }

    TEST_F(cPlayerTest, APressedAttackStartsInTheNextStepAndHitsAtItsHitMoment)
    {
        // A gap of 1.7 is within the attack's reach of 2.0.
        Place(0.0f, 1.7f);
        duel.hasScoreChanged = false;
        Press(eAction::LightAttack);
        Step();
        EXPECT_EQ(duel.player.state, ePlayerState::LightAttack);
        // The step that starts an attack does not advance its time, so the hit comes in the eighth
        // step after this one, at 0.133 s.
        EXPECT_EQ(duel.player.stateTime, 0.0f);
        EXPECT_TRUE(QueueNames().empty());

        Step(7);
        EXPECT_EQ(duel.enemy.health, 12) << "0.1167 s into the attack: before the hit moment";
        Step();
        EXPECT_EQ(duel.enemy.health, 11);
        EXPECT_EQ(duel.enemy.state, eEnemyState::Hurt);
        EXPECT_FALSE(duel.enemy.stateFlag);
        EXPECT_FLOAT_EQ(duel.enemy.decisionTime, 0.2f);
        EXPECT_FLOAT_EQ(duel.enemy.hurtFlashTime, 0.1f);
        // The timers still have their full values, since the step that sets them does not count
        // them down.
        EXPECT_FLOAT_EQ(duel.hitStopTime, 0.06f);
        EXPECT_FLOAT_EQ(duel.sparkTime, 0.15f);
        EXPECT_FLOAT_EQ(duel.sparkX, 1.1f);
        EXPECT_FLOAT_EQ(duel.sparkY, 0.85f);
        EXPECT_TRUE(duel.hasScoreChanged);
    }

    // One attack landing on an enemy in a given state, and what the enemy is left with after that
    // single step.
    struct sHitCase
    {
        const char* name;
        eEnemyState enemyState;
        bool isHeavy;
        int32_t enemyHealth;
        eEnemyState expectedState;
        int32_t expectedHealth;
        // The test starts the enemy at 7.0, so 7.0 here means that the hit left the decision time
        // alone.
        float expectedDecisionTime;
        // True after a flinch from a heavy hit, false after one from a light hit.
        bool expectedFlag;
        bool expectsInterruptMessage;

        // GoogleTest finds this by name and prints the case's name in a failure, in place of the
        // raw bytes of the struct.
        friend void PrintTo(const sHitCase& hit, std::ostream* stream) { *stream << hit.name; }
    };

    class cPlayerHitTest : public cPlayerTest, public ::testing::WithParamInterface<sHitCase>
    {
    };

    // Runs exactly one step, the one in which the attack hits. A light hit takes 1 health and a
    // heavy one 3; a light hit does not break a windup or a strike, a heavy one does, and a hit
    // that brings health to 0 kills whatever the state.
    TEST_P(cPlayerHitTest, TheEnemyFlinchesAsItsStateAndTheAttackAllow)
    {
        const sHitCase& hit = GetParam();
        Place(0.0f, 1.5f);
        duel.enemy.state = hit.enemyState;
        duel.enemy.stateTime = 0.0f;
        duel.enemy.windupDuration = 0.65f;
        // An enemy already hurt starts with the flag of a heavy hit, so LightOnHeavyHurt shows
        // that a light hit clears it.
        duel.enemy.stateFlag = hit.enemyState == eEnemyState::Hurt;
        duel.enemy.health = hit.enemyHealth;
        duel.enemy.decisionTime = 7.0f;
        duel.enemy.strikeCount = 2;
        // A queued jump does not cut the attack short, so it is still in the queue after the step
        // unless a kill has emptied it.
        duel.inputBuffer.Push(duel.jumpInput);
        BeginHitStep(hit.isHeavy ? ePlayerState::HeavyAttack : ePlayerState::LightAttack);

        Step();
        EXPECT_EQ(duel.enemy.state, hit.expectedState);
        EXPECT_EQ(duel.enemy.health, hit.expectedHealth);
        EXPECT_FLOAT_EQ(duel.enemy.decisionTime, hit.expectedDecisionTime);
        EXPECT_EQ(duel.enemy.stateFlag, hit.expectedFlag);
        EXPECT_FLOAT_EQ(duel.enemy.hurtFlashTime, 0.1f);
        EXPECT_FLOAT_EQ(duel.hitStopTime, hit.isHeavy ? 0.12f : 0.06f);
        EXPECT_EQ(duel.enemy.strikeCount, 2u) << "an interrupted attack is not counted";
        const bool isDead = hit.expectedState == eEnemyState::Dead;
        EXPECT_EQ(duel.playerRoundWins, isDead ? 1 : 0);
        EXPECT_EQ(duel.inputBuffer.GetQueue().empty(), isDead) << "a kill empties the queue";
        // Only a windup broken by a flinch is logged: a heavy hit on a strike is not, nor is one
        // that kills during the windup.
        const bool hasMessage = ReadLog().find("Windup interrupted\n") != std::string::npos;
        EXPECT_EQ(hasMessage, hit.expectsInterruptMessage);
    }

    // The last argument turns a case's name into the test's suffix, so names must be unique and
    // made of letters, digits or underscores.
    INSTANTIATE_TEST_SUITE_P(Hits, cPlayerHitTest, ::testing::Values(
        sHitCase{"LightOnIdle", eEnemyState::Idle, false, 12, eEnemyState::Hurt, 11, 0.2f, false, false},
        sHitCase{"LightOnRecover", eEnemyState::Recover, false, 12, eEnemyState::Hurt, 11, 0.2f, false, false},
        sHitCase{"LightOnHeavyHurt", eEnemyState::Hurt, false, 12, eEnemyState::Hurt, 11, 0.2f, false, false},
        sHitCase{"LightOnWindup", eEnemyState::Windup, false, 12, eEnemyState::Windup, 11, 7.0f, false, false},
        sHitCase{"LightOnStrike", eEnemyState::Strike, false, 12, eEnemyState::Strike, 11, 7.0f, false, false},
        sHitCase{"HeavyOnWindup", eEnemyState::Windup, true, 12, eEnemyState::Hurt, 9, 0.4f, true, true},
        sHitCase{"HeavyOnStrike", eEnemyState::Strike, true, 12, eEnemyState::Hurt, 9, 0.4f, true, false},
        sHitCase{"HeavyOnIdle", eEnemyState::Idle, true, 12, eEnemyState::Hurt, 9, 0.4f, true, false},
        sHitCase{"LastHitIsHeavyOnWindup", eEnemyState::Windup, true, 3, eEnemyState::Dead, 0, 7.0f, false, false},
        sHitCase{"LastHitIsLight", eEnemyState::Strike, false, 1, eEnemyState::Dead, 0, 7.0f, false, false}),
        [](const auto& testCase) { return std::string(testCase.param.name); });

    TEST_F(cPlayerTest, AnAttackWhoseHitMomentFindsTheEnemyOutOfReachMissesForGood)
    {
        Place(0.0f, 2.3f);  // the enemy walks in: 2.075 at the hit moment, 1.8 before the attack ends
        Press(eAction::LightAttack);
        // The hit moment is in the ninth step, counting the one that starts the attack. The enemy
        // covers 0.025 a step, so the gap is then 2.3 - 0.225 = 2.075, just beyond the reach of
        // 2.0.
        ASSERT_TRUE(StepUntil([&] { return duel.player.isHitResolved; }, 30));
        EXPECT_GT(duel.enemy.x - duel.player.x, 2.0f);
        ASSERT_TRUE(StepUntil([&] { return duel.player.state == ePlayerState::Idle; }, 30));
        // The enemy is within reach before the attack is over, yet its health stays at 12: a miss
        // resolves the hit as finally as a blow does.
        EXPECT_LE(duel.enemy.x - duel.player.x, 2.0f);
        EXPECT_EQ(duel.enemy.health, 12);
        EXPECT_EQ(duel.hitStopTime, 0.0f);
    }

    class cLowDodgePriorityTest : public cPlayerTest
    {
    protected:
        // The last number is the priority. The dodge has the lowest, so if it goes ahead of the
        // others, that is due to the attack being cancelled and not to its rank.
        std::vector<sInputSpec> Inputs() const override
        {
            return {{"LightAttack", 0.3f, 5}, {"HeavyAttack", 0.3f, 6}, {"Dodge", 0.4f, -5}, {"Jump", 0.25f, 7}};
        }
    };

    TEST_F(cLowDodgePriorityTest, ADodgePressedBeforeTheHitMomentWaitsThenCancelsTheAttackAheadOfHigherPriorities)
    {
        Place(-1.0f, 4.0f);  // far out of reach: the attack misses
        Press(eAction::LightAttack);
        Step(2);
        Press(eAction::Dodge);
        Press(eAction::HeavyAttack);
        Press(eAction::Jump);
        // With the two steps above this makes eight, one short of the hit moment in the ninth.
        Step(6);
        EXPECT_EQ(duel.player.state, ePlayerState::LightAttack) << "still drawing back";
        EXPECT_EQ(QueueNames(), (std::vector<std::string>{"Dodge", "HeavyAttack", "Jump"}));
        Step();
        EXPECT_EQ(duel.player.state, ePlayerState::Dodge) << "in the step of the hit moment, hit or miss";
        EXPECT_EQ(QueueNames(), (std::vector<std::string>{"HeavyAttack", "Jump"}));
        EXPECT_EQ(duel.enemy.health, 12);

        ASSERT_TRUE(StepUntil([&] { return duel.player.state != ePlayerState::Dodge; }, 30));
        // The dodge started from -1.0, so 1.5 back is -2.5.
        EXPECT_NEAR(duel.player.x, -2.5f, 1e-5f) << "a whole dodge goes back 1.5";
    }

    TEST_F(cPlayerTest, AnActionQueuedDuringAnAttackFollowsInTheStepItEndsWithoutWalking)
    {
        Place(-1.0f, 4.0f);
        duel.player.state = ePlayerState::HeavyAttack;
        // One step takes this past the end of the heavy attack, to 0.707.
        duel.player.stateTime = 0.69f;
        // The hit counts as done, so this step has only the end of the attack to deal with.
        duel.player.isHitResolved = true;
        Press(eAction::LightAttack);
        duel.isMoveRightHeld = true;
        Step();
        EXPECT_EQ(duel.player.state, ePlayerState::LightAttack);
        EXPECT_EQ(duel.player.stateTime, 0.0f);
        // Exact equality, as holding right must not move the player at all in the step that starts
        // the queued attack.
        EXPECT_EQ(duel.player.x, -1.0f);
        EXPECT_TRUE(QueueNames().empty());
    }

    class cExtraInputTest : public cPlayerTest
    {
    protected:
        std::vector<sInputSpec> Inputs() const override { return {{"LightAttack", 0.3f, 1}, {"Taunt", 0.3f, 9}}; }
    };

    TEST_F(cExtraInputTest, AnEntryOfAnInputTheGameDoesNotUseIsUsedUpWithoutEffect)
    {
        Place(-1.0f, 4.0f);
        // Pushes by index into the list above, where 1 is Taunt; Press takes an eAction, and the
        // game has none for it.
        ASSERT_TRUE(duel.inputBuffer.Push(1));
        duel.isMoveRightHeld = true;
        Step();
        EXPECT_EQ(duel.player.state, ePlayerState::Idle);
        EXPECT_EQ(duel.player.x, -1.0f) << "the step that used the entry does not walk";
        EXPECT_TRUE(QueueNames().empty());
        Step();
        EXPECT_GT(duel.player.x, -1.0f);
    }

    TEST_F(cPlayerTest, AJumpRisesToItsPeakAndLandsAfterItsDuration)
    {
        Place(-1.0f, 4.0f);
        Press(eAction::Jump);
        Step();
        float highest = 0.0f;
        int steps = 0;
        // The step that starts the jump is not counted. The bound of 100 keeps a jump that never
        // lands from hanging the test.
        while (duel.player.state == ePlayerState::Jump && steps < 100)
        {
            Step();
            ++steps;
            highest = std::max(highest, duel.player.jumpHeight);
        }
        // 36 steps of a sixtieth are 0.6 s, with the peak half way, at step 18.
        EXPECT_EQ(steps, 36);
        EXPECT_NEAR(highest, 1.5f, 1e-4f);
        EXPECT_EQ(duel.player.jumpHeight, 0.0f);
    }

    struct sMoveCase
    {
        const char* name;
        float playerX;
        float enemyX;
        std::function<void(cDuel&)> setUp;  // run before every step
        int steps;
        // The expected x, as a function of the enemy's x.
        std::function<float(float)> expectedX;

        friend void PrintTo(const sMoveCase& move, std::ostream* stream) { *stream << move.name; }
    };

    class cPlayerMoveTest : public cPlayerTest, public ::testing::WithParamInterface<sMoveCase>
    {
    };

    // The enemy moves during the steps too, so the expected place is worked out from where it
    // stands at the end.
    TEST_P(cPlayerMoveTest, ThePlayerStaysRightOfTheLeftLimitAndAwayFromTheEnemy)
    {
        const sMoveCase& move = GetParam();
        Place(move.playerX, move.enemyX);
        for (int i = 0; i < move.steps; ++i)
        {
            move.setUp(duel);
            Step();
        }
        EXPECT_FLOAT_EQ(duel.player.x, move.expectedX(duel.enemy.x));
    }

    INSTANTIATE_TEST_SUITE_P(Clamps, cPlayerMoveTest, ::testing::Values(
        sMoveCase{"WalkLeftToTheLimit", -3.0f, 1.0f, [](cDuel& g) { g.isMoveLeftHeld = true; }, 40,
            [](float) { return -4.2f; }},
        sMoveCase{"WalkRightToTheEnemy", -1.0f, 1.5f, [](cDuel& g) { g.isMoveRightHeld = true; }, 40,
            [](float enemyX) { return enemyX - 1.3f; }},
        sMoveCase{"BothHeldStandStill", -1.0f, 1.5f,
            [](cDuel& g) { g.isMoveLeftHeld = g.isMoveRightHeld = true; }, 40, [](float) { return -1.0f; }},
        sMoveCase{"JumpRightToTheEnemy", 0.0f, 1.5f,
            [](cDuel& g) {
                g.isMoveRightHeld = true;
                // A jump lasts 36 steps and the case runs 20, so the gap of 1.3 is checked while
                // the player is still in the air.
                g.inputBuffer.Push(g.jumpInput);
            },
            20, [](float enemyX) { return enemyX - 1.3f; }}),
        [](const auto& testCase) { return std::string(testCase.param.name); });

    TEST_F(cPlayerTest, DodgeAndHurtRecoilStopAtTheLeftLimit)
    {
        for (const ePlayerState state : {ePlayerState::Dodge, ePlayerState::Hurt})
        {
            // The limit is only 0.2 away, while a whole dodge of 1.5 would end at -5.5.
            Place(-4.0f, 1.0f);
            duel.player.state = state;
            duel.player.stateTime = 0.0f;
            ASSERT_TRUE(StepUntil([&] { return duel.player.state == ePlayerState::Idle; }, 60));
            EXPECT_EQ(duel.player.x, -4.2f) << GetStateName(state);
        }
    }
}

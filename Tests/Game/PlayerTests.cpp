/*
 * Runs a duel one step at a time to check the player's attacks, hits, dodges, jumps and walking,
 * and what a hit does to the enemy. The tests place the fighters, then press actions or write
 * straight into duel.state, run steps and read the state back. A press only enters the queue; a
 * later step takes it once the player's state allows, so nothing shows before a step has run. Held
 * directions are plain flags in the state and stay set until changed. Two fixtures replace the
 * list of inputs to try other priorities and an unused input.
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
            // The base class must set up first, as the enemy's timer is changed in the duel it
            // prepares. The timer holds off attacks only: a distant enemy still walks in, which
            // the missed attack below relies on.
            void SetUp() override
            {
                cDuelTest::SetUp();
                // An enemy that stands where it is put and never attacks on its own.
                duel.state.enemy.decisionTime = 1000.0f;
            }

            // Puts the player one step before an attack's hit moment.
            void BeginHitStep(ePlayerState attack)
            {
                duel.state.player.state = attack;
                // One step of 1/60 s takes the light attack from 0.11 to about 0.127 and the heavy
                // one from 0.39 to about 0.407, past their hit moments.
                duel.state.player.stateTime = attack == ePlayerState::HeavyAttack ? 0.39f : 0.11f;
                // A resolved attack doesn't hit again, so a flag left set would let the step pass
                // without a hit.
                duel.state.player.isHitResolved = false;
            }
        };
    }

    TEST_F(cPlayerTest, APressedAttackStartsInTheNextStepAndHitsAtItsHitMoment)
    {
        Place(0.0f, 1.7f);
        // Cleared after placing the fighters, so that the hit has to set it again.
        hasScoreChanged = false;
        Press(eAction::LightAttack);
        Step();
        EXPECT_EQ(duel.state.player.state, ePlayerState::LightAttack);
        // The step that takes the press starts the attack at zero, and its time counts from the
        // step after.
        EXPECT_EQ(duel.state.player.stateTime, 0.0f);
        EXPECT_TRUE(QueueNames().empty());

        // Seven steps are 7/60 = 0.1167 s, just short of the hit; the eighth reaches 0.1333 s and
        // lands it.
        Step(7);
        EXPECT_EQ(duel.state.enemy.health, 12) << "0.1167 s into the attack: before the hit moment";
        Step();
        EXPECT_EQ(duel.state.enemy.health, 11);
        EXPECT_EQ(duel.state.enemy.state, eEnemyState::Hurt);
        // The flag tells the two kinds of hurt apart: a light hit leaves it false, a heavy one
        // sets it.
        EXPECT_FALSE(duel.state.enemy.stateFlag);
        // The hit replaces the 1000 from SetUp.
        EXPECT_FLOAT_EQ(duel.state.enemy.decisionTime, 0.2f);
        EXPECT_FLOAT_EQ(duel.state.enemy.hurtFlashTime, 0.1f);
        EXPECT_FLOAT_EQ(duel.state.hitStopTime, 0.06f);
        EXPECT_FLOAT_EQ(duel.state.sparkTime, 0.15f);
        EXPECT_FLOAT_EQ(duel.state.sparkX, 1.1f);
        EXPECT_FLOAT_EQ(duel.state.sparkY, 0.85f);
        EXPECT_TRUE(hasScoreChanged);
    }

    // One hit: the enemy's state and health before it, the kind of attack, and what the step must
    // leave behind.
    struct sHitCase
    {
        const char* name;
        eEnemyState enemyState;
        bool isHeavy;
        int32_t enemyHealth;
        eEnemyState expectedState;
        int32_t expectedHealth;
        float expectedDecisionTime;
        bool expectedFlag;
        bool expectsInterruptMessage;

        // Googletest finds this friend through its argument and prints the case's name instead of
        // its raw bytes.
        friend void PrintTo(const sHitCase& hit, std::ostream* stream) { *stream << hit.name; }
    };

    class cPlayerHitTest : public cPlayerTest, public ::testing::WithParamInterface<sHitCase>
    {
    };

    // Runs exactly one step, the one in which the attack lands, against an enemy put into the
    // state under test.
    TEST_P(cPlayerHitTest, TheEnemyFlinchesAsItsStateAndTheAttackAllow)
    {
        const sHitCase& hit = GetParam();
        Place(0.0f, 1.5f);
        duel.state.enemy.state = hit.enemyState;
        // At the very start of its state, so a windup of 0.65 s can't run out in the one step and
        // the change of state comes from the hit.
        duel.state.enemy.stateTime = 0.0f;
        duel.state.enemy.windupDuration = 0.65f;
        // An enemy that starts hurt has the flag of a heavy hit, so the light hit has to clear it.
        duel.state.enemy.stateFlag = hit.enemyState == eEnemyState::Hurt;
        duel.state.enemy.health = hit.enemyHealth;
        // A marker value: where 7 is still there afterwards, the hit left the timer alone, as when
        // a light hit meets a windup.
        duel.state.enemy.decisionTime = 7.0f;
        duel.state.enemy.strikeCount = 2;
        // Gives the queue an entry that the attack under way doesn't use up, so an empty queue
        // afterwards can only mean the kill cleared it.
        duel.inputBuffer.Push(duel.state.queue, duel.jumpInput);
        BeginHitStep(hit.isHeavy ? ePlayerState::HeavyAttack : ePlayerState::LightAttack);

        Step();
        EXPECT_EQ(duel.state.enemy.state, hit.expectedState);
        EXPECT_EQ(duel.state.enemy.health, hit.expectedHealth);
        EXPECT_FLOAT_EQ(duel.state.enemy.decisionTime, hit.expectedDecisionTime);
        EXPECT_EQ(duel.state.enemy.stateFlag, hit.expectedFlag);
        EXPECT_FLOAT_EQ(duel.state.enemy.hurtFlashTime, 0.1f);
        EXPECT_FLOAT_EQ(duel.state.hitStopTime, hit.isHeavy ? 0.12f : 0.06f);
        EXPECT_EQ(duel.state.enemy.strikeCount, 2u) << "an interrupted attack is not counted";
        const bool isDead = hit.expectedState == eEnemyState::Dead;
        EXPECT_EQ(duel.state.playerRoundWins, isDead ? 1 : 0);
        EXPECT_EQ(duel.state.queue.empty(), isDead) << "a kill empties the queue";
        // The step tells the interruption; whoever stepped it logs it.
        EXPECT_EQ(outcome.Has(eDuelEvent::WindupInterrupted), hit.expectsInterruptMessage);
        // The log is checked only after this call, because the step itself writes no message.
        LogDuelEvents(outcome);
        const bool hasMessage = ReadLog().find("Windup interrupted\n") != std::string::npos;
        EXPECT_EQ(hasMessage, hit.expectsInterruptMessage);
    }

    // A light hit takes 1 health and a heavy one 3, so 12 becomes 11 or 9. Light hits don't break
    // a windup or a strike; heavy ones break both, but only a broken windup is reported. A kill
    // comes before all that: the heavy hit on a windup with 3 health left gives Dead, no
    // interruption and an untouched timer of 7.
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
        // The flag is set at the hit moment even on a miss, which makes it the mark to stop at.
        ASSERT_TRUE(StepUntil([&] { return duel.state.player.isHitResolved; }, 30));
        EXPECT_GT(duel.state.enemy.x - duel.state.player.x, 2.0f);
        ASSERT_TRUE(StepUntil([&] { return duel.state.player.state == ePlayerState::Idle; }, 30));
        // The enemy is within 2.0 by now and still has 12 health: reach is judged once, at the hit
        // moment.
        EXPECT_LE(duel.state.enemy.x - duel.state.player.x, 2.0f);
        EXPECT_EQ(duel.state.enemy.health, 12);
        EXPECT_EQ(duel.state.hitStopTime, 0.0f);
    }

    // Gives the dodge the lowest priority, so its coming first can't be put down to the order of
    // priorities.
    class cLowDodgePriorityTest : public cPlayerTest
    {
    protected:
        std::vector<sInputSpec> Inputs() const override
        {
            return {{"LightAttack", 0.3f, 5}, {"HeavyAttack", 0.3f, 6}, {"Dodge", 0.4f, -5}, {"Jump", 0.25f, 7}};
        }
    };

    TEST_F(cLowDodgePriorityTest, ADodgePressedBeforeTheHitMomentWaitsThenCancelsTheAttackAheadOfHigherPriorities)
    {
        Place(-1.0f, 4.0f);  // far out of reach: the attack misses
        Press(eAction::LightAttack);
        // The first step starts the attack and the second counts 1/60 s. With the six below that
        // makes 7/60 s, the last step before the hit moment.
        Step(2);
        Press(eAction::Dodge);
        Press(eAction::HeavyAttack);
        Press(eAction::Jump);
        Step(6);
        EXPECT_EQ(duel.state.player.state, ePlayerState::LightAttack) << "still drawing back";
        EXPECT_EQ(QueueNames(), (std::vector<std::string>{"Dodge", "HeavyAttack", "Jump"}));
        Step();
        EXPECT_EQ(duel.state.player.state, ePlayerState::Dodge) << "in the step of the hit moment, hit or miss";
        // The dodge alone leaves the queue; the other two wait for its end.
        EXPECT_EQ(QueueNames(), (std::vector<std::string>{"HeavyAttack", "Jump"}));
        EXPECT_EQ(duel.state.enemy.health, 12);

        ASSERT_TRUE(StepUntil([&] { return duel.state.player.state != ePlayerState::Dodge; }, 30));
        EXPECT_NEAR(duel.state.player.x, -2.5f, 1e-5f) << "a whole dodge goes back 1.5";
    }

    // The heavy attack is put at 0.69 s, so one step of 1/60 s takes it past its end. The held
    // direction would show up as a changed x if the player walked between the two attacks.
    TEST_F(cPlayerTest, AnActionQueuedDuringAnAttackFollowsInTheStepItEndsWithoutWalking)
    {
        Place(-1.0f, 4.0f);
        duel.state.player.state = ePlayerState::HeavyAttack;
        duel.state.player.stateTime = 0.69f;
        // Already resolved, so the step only has to end the attack.
        duel.state.player.isHitResolved = true;
        Press(eAction::LightAttack);
        duel.state.isMoveRightHeld = true;
        Step();
        EXPECT_EQ(duel.state.player.state, ePlayerState::LightAttack);
        EXPECT_EQ(duel.state.player.stateTime, 0.0f);
        EXPECT_EQ(duel.state.player.x, -1.0f);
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
        // Pushes by place in the list, where 1 is Taunt, since no action of the game stands for
        // it.
        ASSERT_TRUE(duel.inputBuffer.Push(duel.state.queue, 1));
        duel.state.isMoveRightHeld = true;
        Step();
        EXPECT_EQ(duel.state.player.state, ePlayerState::Idle);
        EXPECT_EQ(duel.state.player.x, -1.0f) << "the step that used the entry does not walk";
        EXPECT_TRUE(QueueNames().empty());
        // The direction is still held, so the next step walks as soon as no entry takes its place.
        Step();
        EXPECT_GT(duel.state.player.x, -1.0f);
    }

    TEST_F(cPlayerTest, AJumpRisesToItsPeakAndLandsAfterItsDuration)
    {
        Place(-1.0f, 4.0f);
        Press(eAction::Jump);
        Step();
        float highest = 0.0f;
        int steps = 0;
        // The limit of 100 makes a jump that doesn't land fail the count below instead of hanging
        // the test.
        while (duel.state.player.state == ePlayerState::Jump && steps < 100)
        {
            Step();
            ++steps;
            highest = std::max(highest, duel.state.player.jumpHeight);
        }
        // At 1/60 s a step, 36 steps are 0.6 s. The step that started the jump isn't counted.
        EXPECT_EQ(steps, 36);
        EXPECT_NEAR(highest, 1.5f, 1e-4f);
        EXPECT_EQ(duel.state.player.jumpHeight, 0.0f);
    }

    // One way of moving: the starting places, what is held or queued, how many steps to run and
    // where the player must end up.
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

    TEST_P(cPlayerMoveTest, ThePlayerStaysRightOfTheLeftLimitAndAwayFromTheEnemy)
    {
        const sMoveCase& move = GetParam();
        Place(move.playerX, move.enemyX);
        for (int i = 0; i < move.steps; ++i)
        {
            move.setUp(duel);
            Step();
        }
        // Uses the enemy's place after the last step, because the enemy may have moved as well.
        EXPECT_FLOAT_EQ(duel.state.player.x, move.expectedX(duel.state.enemy.x));
    }

    // Each clamped case has steps enough to go past its limit: walking left stops at -4.2, walking
    // right 1.3 short of the enemy, at 0.2 for one at 1.5. The jump's 20 steps fall within its 36,
    // so the distance is kept in the air too.
    INSTANTIATE_TEST_SUITE_P(Clamps, cPlayerMoveTest, ::testing::Values(
        sMoveCase{"WalkLeftToTheLimit", -3.0f, 1.0f, [](cDuel& g) { g.state.isMoveLeftHeld = true; }, 40,
            [](float) { return -4.2f; }},
        sMoveCase{"WalkRightToTheEnemy", -1.0f, 1.5f, [](cDuel& g) { g.state.isMoveRightHeld = true; }, 40,
            [](float enemyX) { return enemyX - 1.3f; }},
        sMoveCase{"BothHeldStandStill", -1.0f, 1.5f,
            [](cDuel& g) { g.state.isMoveLeftHeld = g.state.isMoveRightHeld = true; }, 40, [](float) { return -1.0f; }},
        sMoveCase{"JumpRightToTheEnemy", 0.0f, 1.5f,
            [](cDuel& g) {
                g.state.isMoveRightHeld = true;
                g.inputBuffer.Push(g.state.queue, g.jumpInput);
            },
            20, [](float enemyX) { return enemyX - 1.3f; }}),
        [](const auto& testCase) { return std::string(testCase.param.name); });

    TEST_F(cPlayerTest, DodgeAndHurtRecoilStopAtTheLeftLimit)
    {
        for (const ePlayerState state : {ePlayerState::Dodge, ePlayerState::Hurt})
        {
            // Leaves 0.2 to the limit at -4.2, where a whole dodge of 1.5 would end at -5.5.
            Place(-4.0f, 1.0f);
            duel.state.player.state = state;
            // Both states start from zero, whatever time the pass before left behind.
            duel.state.player.stateTime = 0.0f;
            ASSERT_TRUE(StepUntil([&] { return duel.state.player.state == ePlayerState::Idle; }, 60));
            EXPECT_EQ(duel.state.player.x, -4.2f) << GetStateName(state);
        }
    }
}

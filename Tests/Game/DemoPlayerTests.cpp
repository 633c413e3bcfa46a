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
                game.isDemoMode = true;
            }

            // The enemy winding up close by, stateTime into a windup of the given length.
            void EnemyWindsUp(uint32_t strikeCount, float windupDuration, float stateTime)
            {
                Place(0.0f, 1.5f);
                game.enemy.state = eEnemyState::Windup;
                game.enemy.strikeCount = strikeCount;
                game.enemy.windupDuration = windupDuration;
                game.enemy.stateTime = stateTime;
            }

            // What one demo update pushed: the input's name, or "" for nothing.
            std::string PushedByOneUpdate()
            {
                game.inputBuffer.Clear();
                game.UpdateDemoPlayer(kPeriod);
                const auto names = QueueNames();
                return names.empty() ? "" : names.back();
            }
        };
    }

    TEST_F(cDemoPlayerTest, ItAnswersTheWindupsOfARoundInACycleOfTwelveOncePerWindup)
    {
        const std::vector<std::string> cycle = {"Dodge", "Jump", "Dodge", "", "Jump", "Dodge", "Dodge", "",
            "Dodge", "Dodge", "Jump", ""};
        for (uint32_t strike = 0; strike < 24; ++strike)
        {
            EnemyWindsUp(strike, 0.65f, 0.36f);
            EXPECT_EQ(PushedByOneUpdate(), cycle[strike % 12]) << "strike " << strike;
            EXPECT_EQ(game.demoLastReactedStrike, static_cast<int32_t>(strike));
            EXPECT_EQ(PushedByOneUpdate(), "") << "a second look at the same windup, strike " << strike;
        }
        EXPECT_EQ(game.demoAttackCount, 0u) << "no attack during a windup";
    }

    TEST_F(cDemoPlayerTest, ItReactsOnlyOnceTheWindupHasRunMoreThanFiftyFiveHundredths)
    {
        for (const float windup : {0.35f, 0.65f})
        {
            const float point = 0.55f * windup;
            EnemyWindsUp(0, windup, point);
            game.demoLastReactedStrike = -1;
            EXPECT_EQ(PushedByOneUpdate(), "") << windup;
            game.enemy.stateTime = std::nextafter(point, 1.0f);
            EXPECT_EQ(PushedByOneUpdate(), "Dodge") << windup;
        }
    }

    TEST_F(cDemoPlayerTest, ItAttacksLightLightHeavyWithAPauseAndTheRhythmCarriesAcrossRounds)
    {
        Place(0.0f, 1.5f);
        game.enemy.decisionTime = 1000.0f;
        game.demoAttackCount = 4;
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
        EXPECT_EQ(game.demoAttackCount, 9u);
    }

    TEST_F(cDemoPlayerTest, FarFromTheEnemyItOnlyWalksInAlsoDuringAWindup)
    {
        Place(-2.5f, 2.5f);
        EXPECT_EQ(PushedByOneUpdate(), "");
        EXPECT_TRUE(game.isMoveRightHeld);

        game.isMoveRightHeld = false;
        game.enemy.state = eEnemyState::Windup;
        game.enemy.windupDuration = 0.65f;
        EXPECT_EQ(PushedByOneUpdate(), "");
        EXPECT_TRUE(game.isMoveRightHeld);
        EXPECT_EQ(game.demoAttackCount, 0u);
    }

    TEST_F(cDemoPlayerTest, FromRoundStartItWalksInThenPressesInTheFirstStepWithinTwo)
    {
        float distanceBefore = 0.0f;
        int steps = 0;
        while (game.demoAttackCount == 0 && steps < 200)
        {
            game.isMoveRightHeld = false;  // as each frame's input does
            distanceBefore = game.enemy.x - game.player.x;
            Step();
            ++steps;
            if (distanceBefore > 2.0f)
            {
                EXPECT_TRUE(game.isMoveRightHeld) << "step " << steps;
            }
        }
        EXPECT_LE(distanceBefore, 2.0f);
        EXPECT_FALSE(game.isMoveRightHeld);
        EXPECT_EQ(game.player.state, ePlayerState::LightAttack) << "taken at once by an idle fighter";
    }

    TEST_F(cDemoPlayerTest, ItRestartsAFinishedRoundAfterMoreThanTwoAndAHalfSecondsWithoutHitStop)
    {
        for (const float hitStop : {0.0f, 0.1f})
        {
            game.ResetRound();
            game.enemy.state = eEnemyState::Dead;
            game.enemy.health = 0;
            game.hitStopTime = hitStop;
            int unfrozenSteps = 0;
            int steps = 0;
            while (game.enemy.state == eEnemyState::Dead && steps < 400)
            {
                if (game.hitStopTime <= 0.0f)
                {
                    ++unfrozenSteps;
                }
                Step();
                ++steps;
            }
            EXPECT_EQ(game.enemy.health, 12) << "a new round";
            // 151 steps of 1/60 s pass 2.5 s; the restart is taken by the next one.
            EXPECT_EQ(unfrozenSteps, 152) << "hit-stop " << hitStop;
            EXPECT_EQ(game.demoRoundOverTime, 0.0f);
        }
    }
}

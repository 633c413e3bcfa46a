#include "DuelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tevrak::test
{
    namespace
    {
        using cDuelSoundTest = cDuelTest;

        // The sounds a step should make, told from how the fighters and the score changed in it.
        uint32_t SoundsSeenIn(const sDuelState& before, const sDuelState& after)
        {
            uint32_t sounds = 0;
            const auto add = [&sounds](const eDuelSound sound) { sounds |= 1u << static_cast<uint32_t>(sound); };
            const bool isPlayerNew =
                after.player.state != before.player.state || after.player.stateTime < before.player.stateTime;
            const bool isEnemyNew =
                after.enemy.state != before.enemy.state || after.enemy.stateTime < before.enemy.stateTime;
            if (isPlayerNew)
            {
                switch (after.player.state)
                {
                case ePlayerState::LightAttack:
                    add(eDuelSound::LightSwing);
                    break;
                case ePlayerState::HeavyAttack:
                    add(eDuelSound::HeavySwing);
                    break;
                case ePlayerState::Dodge:
                    add(eDuelSound::Dodge);
                    break;
                case ePlayerState::Jump:
                    add(eDuelSound::Jump);
                    break;
                default:
                    break;
                }
                // A jump that ends on the ground: whatever the player does next may start in the same step.
                if (before.player.state == ePlayerState::Jump && after.player.state != ePlayerState::Hurt &&
                    after.player.state != ePlayerState::Dead)
                {
                    add(eDuelSound::Landing);
                }
            }
            if (isEnemyNew && after.enemy.state == eEnemyState::Windup)
            {
                add(eDuelSound::EnemyWindup);
            }
            if (isEnemyNew && after.enemy.state == eEnemyState::Strike)
            {
                add(eDuelSound::EnemyStrike);
            }
            if (after.enemy.health < before.enemy.health)
            {
                add(eDuelSound::EnemyHit);
            }
            if (after.player.health < before.player.health)
            {
                add(eDuelSound::PlayerHurt);
            }
            if (after.playerRoundWins > before.playerRoundWins)
            {
                add(eDuelSound::EnemyDefeated);
                add(eDuelSound::RoundWon);
            }
            if (after.enemyRoundWins > before.enemyRoundWins)
            {
                add(eDuelSound::PlayerDefeated);
                add(eDuelSound::RoundLost);
            }
            return sounds;
        }
    }

    // Over rounds that the demo plays and rounds that the player stands and takes, each step makes exactly the
    // sounds of what happened in it, and every sound is made.
    TEST_F(cDuelSoundTest, EachStepMakesTheSoundsOfWhatHappenedInIt)
    {
        uint32_t heard = 0;
        uint32_t mismatches = 0;
        for (int step = 0; step < 60 * 60 * 10; ++step)
        {
            const sDuelState before = duel.state;
            // Rounds start again at once, and the player sometimes jumps and gets hit, to hear the rest.
            const bool isRestarting =
                duel.state.player.state == ePlayerState::Dead || duel.state.enemy.state == eEnemyState::Dead;
            duel.state.isRestartRequested = isRestarting;
            duel.isDemoMode = (duel.state.playerRoundWins + duel.state.enemyRoundWins) % 2 == 0;
            if (step % 97 == 0)
            {
                duel.ApplyAction(eAction::Jump, Input::eEvent::Pressed);
            }
            Step();
            if (isRestarting)
            {
                continue;
            }
            // A move the player starts in the step of a hit on them is over before the step ends: its sound can't be
            // told from the states.
            uint32_t compared = ~0u;
            if (duel.state.player.health < before.player.health)
            {
                for (const eDuelSound move :
                     {eDuelSound::LightSwing, eDuelSound::HeavySwing, eDuelSound::Dodge, eDuelSound::Jump})
                {
                    compared &= ~(1u << static_cast<uint32_t>(move));
                }
            }
            const uint32_t expected = SoundsSeenIn(before, duel.state) & compared;
            if ((outcome.sounds & compared) != expected && ++mismatches <= 5)
            {
                ADD_FAILURE() << "step " << step << ": made " << outcome.sounds << ", expected " << expected;
            }
            heard |= outcome.sounds;
        }
        EXPECT_EQ(mismatches, 0u);
        EXPECT_EQ(heard, (1u << kDuelSoundCount) - 1) << "every sound is made at least once";
    }

    TEST_F(cDuelSoundTest, AFrozenStepAndARestartMakeNone)
    {
        Place(0.0f, 1.5f);
        duel.state.enemy.decisionTime = 1000.0f;
        duel.ApplyAction(eAction::LightAttack, Input::eEvent::Pressed);
        ASSERT_TRUE(StepUntil([this] { return outcome.HasMade(eDuelSound::EnemyHit); }));
        ASSERT_GT(duel.state.hitStopTime, 0.0f);
        Step();
        EXPECT_EQ(outcome.sounds, 0u);
        duel.state.isRestartRequested = true;
        Step();
        EXPECT_EQ(outcome.sounds, 0u);
    }
}

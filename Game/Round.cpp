/*
 * Advances a duel by one step and sets up a fresh round. Step takes a pending restart first, then
 * either counts down the hit-stop or lets the input buffer, the demo player, the player and the
 * enemy have their turn, in that order. ResetRound puts both fighters back at their starting
 * values.
 */
#include "cDuel.h"
#include "DuelTuning.h"

#include <algorithm>

namespace tevrak
{
    void cDuel::Step(const float periodSeconds)
    {
        const float dt = periodSeconds;
        clock += dt;
        // Cleared in frozen steps too, so a sound is reported for one step only.
        sounds = 0;
        // Taken before the hit-stop test: ResetRound zeroes hitStopTime, so a restart during a
        // freeze plays on in this same step.
        if (isRestartRequested)
        {
            isRestartRequested = false;
            ResetRound();
        }
        sparkTime = std::max(sparkTime - dt, 0.0f);
        if (hitStopTime > 0.0f)
        {
            // Frozen: nothing ages, acts or moves in this step, even if it ends the hit-stop.
            hitStopTime -= dt;
        }
        else
        {
            if (player.state == ePlayerState::Dead || enemy.state == eEnemyState::Dead)
            {
                inputBuffer.Clear();
            }
            else
            {
                inputBuffer.Age(dt);
            }
            if (isDemoMode)
            {
                UpdateDemoPlayer(dt);
            }
            enemy.hurtFlashTime = std::max(enemy.hurtFlashTime - dt, 0.0f);
            player.hurtFlashTime = std::max(player.hurtFlashTime - dt, 0.0f);
            UpdatePlayer(dt);
            UpdateEnemy(dt);
        }
    }

    void cDuel::ResetRound()
    {
        player.state = ePlayerState::Idle;
        player.stateTime = 0.0f;
        player.x = Duel::kPlayerStartX;
        player.jumpHeight = 0.0f;
        player.lunge = 0.0f;
        player.health = Duel::kPlayerStartHealth;
        player.isHitResolved = false;
        player.hurtFlashTime = 0.0f;

        enemy.state = eEnemyState::Idle;
        enemy.stateTime = 0.0f;
        enemy.x = Duel::kEnemyStartX;
        enemy.lunge = 0.0f;
        enemy.decisionTime = Duel::kEnemyStartDecisionTime;
        enemy.windupDuration = Duel::kEnemyStartWindupDuration;
        enemy.health = Duel::kEnemyStartHealth;
        enemy.stateFlag = false;
        enemy.hurtFlashTime = 0.0f;
        enemy.strikeCount = 0;

        hitStopTime = 0.0f;
        sparkTime = 0.0f;
        inputBuffer.Clear();
        // strikeCount starts again at 0, so -1 keeps a strike number of the last round from
        // matching one of the new.
        demoLastReactedStrike = -1;
        hasScoreChanged = true;
    }
}

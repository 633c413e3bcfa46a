/*
 * Advances the duel by one step and puts a round back to its start. Step works in a set order: a
 * requested restart and the spark's timer first, then the input queue, the demo player, the hurt
 * flashes, the player and the enemy. A hit-stop skips all from the queue on. ResetRound runs only
 * from within Step, so a restart takes effect at the start of a step.
 */
#include "cDuel.h"
#include "DuelTuning.h"

#include <algorithm>

namespace tevrak
{
    sStepOutcome cDuel::Step(const float periodSeconds)
    {
        const float dt = periodSeconds;
        // Cleared before the restart, since ResetRound reports the changed score through
        // m_outcome.
        m_outcome = {};
        state.clock += dt;
        if (state.isRestartRequested)
        {
            state.isRestartRequested = false;
            ResetRound();
        }
        state.sparkTime = std::max(state.sparkTime - dt, 0.0f);
        // The last frozen step can leave a small negative time, such as 0.01 - 0.0167 = -0.0067,
        // which this test treats as over.
        if (state.hitStopTime > 0.0f)
        {
            // Frozen: nothing ages, acts or moves in this step, even if it ends the hit-stop.
            state.hitStopTime -= dt;
        }
        else
        {
            if (state.player.state == ePlayerState::Dead || state.enemy.state == eEnemyState::Dead)
            {
                state.queue.Clear();
            }
            else
            {
                inputBuffer.Age(state.queue, dt);
            }
            if (isDemoMode)
            {
                UpdateDemoPlayer(dt);
            }
            state.enemy.hurtFlashTime = std::max(state.enemy.hurtFlashTime - dt, 0.0f);
            state.player.hurtFlashTime = std::max(state.player.hurtFlashTime - dt, 0.0f);
            UpdatePlayer(dt);
            UpdateEnemy(dt);
        }
        return m_outcome;
    }

    void cDuel::ResetRound()
    {
        // state.clock is not among the fields reset here and runs on from round to round.
        state.player.state = ePlayerState::Idle;
        state.player.stateTime = 0.0f;
        state.player.x = Duel::kPlayerStartX;
        state.player.jumpHeight = 0.0f;
        state.player.lunge = 0.0f;
        state.player.health = Duel::kPlayerStartHealth;
        state.player.isHitResolved = false;
        state.player.hurtFlashTime = 0.0f;

        state.enemy.state = eEnemyState::Idle;
        state.enemy.stateTime = 0.0f;
        state.enemy.x = Duel::kEnemyStartX;
        state.enemy.lunge = 0.0f;
        state.enemy.decisionTime = Duel::kEnemyStartDecisionTime;
        state.enemy.windupDuration = Duel::kEnemyStartWindupDuration;
        state.enemy.health = Duel::kEnemyStartHealth;
        state.enemy.stateFlag = false;
        state.enemy.hurtFlashTime = 0.0f;
        state.enemy.strikeCount = 0;

        state.hitStopTime = 0.0f;
        state.sparkTime = 0.0f;
        state.queue.Clear();
        // strikeCount goes back to 0, so -1 differs from it at the start of the round.
        state.demoLastReactedStrike = -1;
        m_outcome.hasScoreChanged = true;
    }
}

/*
 * Plays the duel by itself, setting held flags and pushing presses into the input queue. Each call
 * takes the first case that fits: wait out a finished round, answer a windup, close the distance,
 * or attack. Its timers and counters live in the duel state, so they carry over between calls.
 */
#include "cDuel.h"

namespace tevrak
{
    namespace
    {
        constexpr float kRoundOverWait = 2.5f;
        constexpr float kCloseInDistance = 2.0f;
        constexpr float kAttackPause = 0.22f;
        constexpr float kReactionPoint = 0.55f;  // share of the windup after which it reacts
    }

    // Plays through the same inputs a human uses, so the fighter keeps every rule of the duel.
    void cDuel::UpdateDemoPlayer(const float dt)
    {
        if (state.player.state == ePlayerState::Dead || state.enemy.state == eEnemyState::Dead)
        {
            state.demoRoundOverTime += dt;
            if (state.demoRoundOverTime > kRoundOverWait)
            {
                state.isRestartRequested = true;
                state.demoRoundOverTime = 0.0f;
            }
            return;
        }

        state.demoCooldownTime -= dt;
        const float distance = state.enemy.x - state.player.x;

        const int32_t strike = static_cast<int32_t>(state.enemy.strikeCount);
        if (state.enemy.state == eEnemyState::Windup &&
            state.enemy.stateTime > kReactionPoint * state.enemy.windupDuration
            && strike != state.demoLastReactedStrike)
        {
            // Noted before the choice below, so that a strike let through isn't weighed again
            // later in the same windup.
            state.demoLastReactedStrike = strike;
            // Every fourth strike of a round is let through.
            if (state.enemy.strikeCount % 4 != 3)
            {
                // Strikes 0 and 2 are dodged, 1 is jumped and 3 is let through; 4 is jumped again,
                // as 4 % 3 is 1.
                inputBuffer.Push(state.queue, state.enemy.strikeCount % 3 == 1 ? jumpInput : dodgeInput);
            }
            return;
        }

        if (distance > kCloseInDistance)
        {
            state.isMoveRightHeld = true;
            return;
        }

        if (state.demoCooldownTime <= 0.0f && state.enemy.state != eEnemyState::Windup)
        {
            // Attack counts 0 and 1 give light, 2 gives heavy.
            const uint32_t attack = state.demoAttackCount++;
            inputBuffer.Push(state.queue, attack % 3 == 2 ? heavyAttackInput : lightAttackInput);
            state.demoCooldownTime = kAttackPause;
        }
    }
}

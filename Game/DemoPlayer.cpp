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
        if (player.state == ePlayerState::Dead || enemy.state == eEnemyState::Dead)
        {
            demoRoundOverTime += dt;
            if (demoRoundOverTime > kRoundOverWait)
            {
                isRestartRequested = true;
                demoRoundOverTime = 0.0f;
            }
            return;
        }

        demoCooldownTime -= dt;
        const float distance = enemy.x - player.x;

        const int32_t strike = static_cast<int32_t>(enemy.strikeCount);
        if (enemy.state == eEnemyState::Windup && enemy.stateTime > kReactionPoint * enemy.windupDuration
            && strike != demoLastReactedStrike)
        {
            demoLastReactedStrike = strike;
            // Every fourth strike of a round is let through.
            if (enemy.strikeCount % 4 != 3)
            {
                inputBuffer.Push(enemy.strikeCount % 3 == 1 ? jumpInput : dodgeInput);
            }
            return;
        }

        if (distance > kCloseInDistance)
        {
            isMoveRightHeld = true;
            return;
        }

        if (demoCooldownTime <= 0.0f && enemy.state != eEnemyState::Windup)
        {
            const uint32_t attack = demoAttackCount++;
            inputBuffer.Push(attack % 3 == 2 ? heavyAttackInput : lightAttackInput);
            demoCooldownTime = kAttackPause;
        }
    }
}

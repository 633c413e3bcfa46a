/*
 * Runs the player's side of the duel one step at a time. UpdatePlayer advances the state's clock,
 * moves the player as the state asks and, once the player is idle, takes the next buffered press
 * or walks. Attacks go through UpdateAttack, which also changes the enemy, the hit-stop, the spark
 * and the score. SetPlayerState is how these methods change state, since it restarts the clock and
 * re-arms the hit test. GetPlayerFrames only reads, and describes the current state from the same
 * tuning values.
 */
#include "cDuel.h"
#include "DuelTuning.h"

#include <Logging/Logging.h>

#include <algorithm>

namespace tevrak
{
    namespace
    {
        constexpr float kPlayerWalkSpeed = 3.2f;
        constexpr float kJumpSidewaysFactor = 0.5f;
        constexpr float kDodgeDuration = 0.4f;
        constexpr float kDodgeDistance = 1.5f;
        constexpr float kJumpDuration = 0.6f;
        constexpr float kJumpHeightFactor = 6.0f;  // (1 - u)·u·6 peaks at 1.5
        constexpr float kHurtDuration = 0.45f;
        constexpr float kHurtSpeed = 2.0f;

        // The times count from the start of the attack. reach is compared with the distance
        // between the two x values, so the drawn lunge doesn't lengthen it.
        struct sAttackTuning
        {
            float duration;
            float hitMoment;
            float reach;
            int32_t damage;
            float lungeScale;
            float hitStopTime;
            float enemyDecisionTime;  // after the enemy flinches
        };
        constexpr sAttackTuning kLightAttack{0.35f, 0.12f, 2.0f, 1, 1.0f, 0.06f, 0.2f};
        constexpr sAttackTuning kHeavyAttack{0.7f, 0.4f, 2.3f, 3, 1.3f, 0.12f, 0.4f};

        constexpr float kLungeDrawBack = 0.15f;
        constexpr float kLungeThrust = 0.75f;  // from the draw-back to 0.6 at the hit moment
        constexpr float kLungeAtHit = 0.6f;

        // +1 for right, -1 for left, 0 when neither or both are held.
        float HeldDirection(const bool isLeftHeld, const bool isRightHeld)
        {
            if (isLeftHeld == isRightHeld)
            {
                return 0.0f;
            }
            return isRightHeld ? 1.0f : -1.0f;
        }
    }

    sStateFrames cDuel::GetPlayerFrames() const
    {
        // The clock starts at zero with each state, so this is the step within the state.
        const float t = player.stateTime;
        sStateFrames frames{Duel::ToSteps(t)};
        // A resolved attack is active for the one step that passed the hit moment. At 60 steps a
        // second, a light attack (0.12) is active at step 8, as 8/60 less one step is 0.117, and
        // in recovery at step 9.
        const auto attackPart = [&](const sAttackTuning& tuning) {
            frames.frameCount = Duel::ToSteps(tuning.duration);
            // The hit is tested in the first step that reaches its moment (hit-stop may hold that step).
            frames.part = !player.isHitResolved                                      ? "start-up"
                          : t - 1.0f / Duel::kStepsPerSecond < tuning.hitMoment ? "active"
                                                                                 : "recovery";
        };
        switch (player.state)
        {
        case ePlayerState::LightAttack:
            attackPart(kLightAttack);
            break;
        case ePlayerState::HeavyAttack:
            attackPart(kHeavyAttack);
            break;
        case ePlayerState::Dodge:
            frames.frameCount = Duel::ToSteps(kDodgeDuration);
            frames.part = t < Duel::kDodgeEscapeTime ? "evading" : "recovery";
            break;
        case ePlayerState::Jump:
            frames.frameCount = Duel::ToSteps(kJumpDuration);
            // Evading depends on the height, not the time; below that height, the half-way point
            // tells the rise from the fall.
            frames.part = player.jumpHeight >= Duel::kJumpEscapeHeight ? "evading"
                          : t < kJumpDuration * 0.5f             ? "start-up"
                                                                 : "recovery";
            break;
        case ePlayerState::Hurt:
            frames.frameCount = Duel::ToSteps(kHurtDuration);
            break;
        case ePlayerState::Idle:
        case ePlayerState::Dead:
            break;
        }
        return frames;
    }

    void cDuel::SetPlayerState(const ePlayerState state)
    {
        player.state = state;
        player.stateTime = 0.0f;
        // Without this an attack that follows another would count as already tested and never hit.
        player.isHitResolved = false;
        switch (state)
        {
        case ePlayerState::LightAttack:
            Make(eDuelSound::LightSwing);
            break;
        case ePlayerState::HeavyAttack:
            Make(eDuelSound::HeavySwing);
            break;
        case ePlayerState::Dodge:
            Make(eDuelSound::Dodge);
            break;
        case ePlayerState::Jump:
            Make(eDuelSound::Jump);
            break;
        case ePlayerState::Idle:
        case ePlayerState::Hurt:
        case ePlayerState::Dead:
            break;
        }
    }

    // The enemy's side is applied last, so keeping the distance wins if both limits can't be met.
    void cDuel::ClampPlayerX()
    {
        player.x = std::max(player.x, Duel::kPlayerLeftLimit);
        player.x = std::min(player.x, enemy.x - Duel::kLeastDistance);
    }

    // The idle part comes after the switch on purpose: a state that ends in this step can start
    // the next buffered move in the same step, with no idle step between.
    void cDuel::UpdatePlayer(const float dt)
    {
        player.stateTime += dt;
        const float t = player.stateTime;
        // Both offsets are worked out afresh each step, so a state that uses neither shows
        // neither.
        player.jumpHeight = 0.0f;
        player.lunge = 0.0f;
        const float direction = HeldDirection(isMoveLeftHeld, isMoveRightHeld);

        switch (player.state)
        {
        case ePlayerState::LightAttack:
            UpdateAttack(kLightAttack.duration, kLightAttack.hitMoment, kLightAttack.reach, kLightAttack.damage,
                false);
            break;
        case ePlayerState::HeavyAttack:
            UpdateAttack(kHeavyAttack.duration, kHeavyAttack.hitMoment, kHeavyAttack.reach, kHeavyAttack.damage,
                true);
            break;
        case ePlayerState::Dodge:
        {
            // The step's share of the eased distance, so the whole dodge covers exactly 1.5.
            const float before = Duel::Smoothstep((t - dt) / kDodgeDuration);
            const float after = Duel::Smoothstep(t / kDodgeDuration);
            // A dodge goes toward -x, away from the enemy, whichever direction is held.
            player.x -= (after - before) * kDodgeDistance;
            ClampPlayerX();
            if (t >= kDodgeDuration)
            {
                SetPlayerState(ePlayerState::Idle);
            }
            break;
        }
        case ePlayerState::Jump:
        {
            const float u = t / kJumpDuration;
            // A quarter of the way through, u is 0.25 and the height 0.75 * 0.25 * 6 = 1.125.
            player.jumpHeight = (1.0f - u) * u * kJumpHeightFactor;
            if (direction != 0.0f)
            {
                // Half the walking speed, 1.6 a second, so a jump carries the player about 0.96 at
                // most.
                player.x += direction * kPlayerWalkSpeed * kJumpSidewaysFactor * dt;
                ClampPlayerX();
            }
            if (t >= kJumpDuration)
            {
                // The last step may overshoot the duration, where the formula goes below zero.
                player.jumpHeight = 0.0f;
                Make(eDuelSound::Landing);
                SetPlayerState(ePlayerState::Idle);
            }
            break;
        }
        case ePlayerState::Hurt:
            // The push fades from 2 a second to nothing, about 0.45 in all.
            player.x -= (1.0f - t / kHurtDuration) * kHurtSpeed * dt;
            ClampPlayerX();
            if (t >= kHurtDuration)
            {
                SetPlayerState(ePlayerState::Idle);
            }
            break;
        case ePlayerState::Dead:
            // A dead player neither takes presses from the queue nor walks.
            return;
        case ePlayerState::Idle:
            break;
        }

        if (player.state != ePlayerState::Idle)
        {
            return;
        }
        const int32_t position = inputBuffer.FindBest({});
        if (position >= 0)
        {
            // Read before the erase, which removes the entry.
            const uint8_t input = inputBuffer.GetQueue()[static_cast<size_t>(position)].input;
            inputBuffer.Erase(position);
            // An entry without an input is dropped, and the player may still walk in this step.
            if (input != Input::kNoInput)
            {
                if (input == lightAttackInput)
                {
                    SetPlayerState(ePlayerState::LightAttack);
                }
                else if (input == heavyAttackInput)
                {
                    SetPlayerState(ePlayerState::HeavyAttack);
                }
                else if (input == dodgeInput)
                {
                    SetPlayerState(ePlayerState::Dodge);
                }
                else if (input == jumpInput)
                {
                    SetPlayerState(ePlayerState::Jump);
                }
                // An entry of any other input is used up without effect; either way nobody walks.
                return;
            }
        }
        if (direction != 0.0f)
        {
            player.x += direction * kPlayerWalkSpeed * dt;
            ClampPlayerX();
        }
    }

    // Works in a fixed order: lunge, hit test, dodge cancel, end of the attack. The caller passes
    // the first four values from the same tuning row that isHeavy picks here for the rest, so the
    // two have to agree.
    void cDuel::UpdateAttack(const float duration, const float hitMoment, const float reach,
        const int32_t damage, const bool isHeavy)
    {
        const sAttackTuning& tuning = isHeavy ? kHeavyAttack : kLightAttack;
        const float t = player.stateTime;

        const float f = hitMoment / duration;
        const float g = t / duration;
        const float k = tuning.lungeScale;
        if (g < f)
        {
            // A light attack starts drawn back at -0.15 and reaches 0.75 - 0.15 = 0.6 at the hit
            // moment, just where the other branch starts its way back to 0. A heavy one scales
            // this by 1.3, from -0.195 to 0.78.
            player.lunge = (Duel::Smoothstep(g / f) * kLungeThrust - kLungeDrawBack) * k;
        }
        else
        {
            player.lunge = (1.0f - Duel::Smoothstep((g - f) / (1.0f - f))) * kLungeAtHit * k;
        }

        if (!player.isHitResolved && t >= hitMoment)
        {
            // Resolved once, hit or miss: an enemy that walks into reach later is not hit.
            player.isHitResolved = true;
            if (enemy.state != eEnemyState::Dead && enemy.x - player.x <= reach)
            {
                // Held at zero, so a heavy hit of 3 on a health of 2 still meets the test for
                // defeat below.
                enemy.health = std::max(enemy.health - damage, 0);
                enemy.hurtFlashTime = Duel::kHurtFlashTime;
                hitStopTime = tuning.hitStopTime;
                sparkTime = Duel::kSparkTime;
                sparkX = enemy.x - Duel::kSparkOffset;
                sparkY = Duel::kSparkHeight;
                hasScoreChanged = true;
                Make(eDuelSound::EnemyHit);
                if (enemy.health == 0)
                {
                    Make(eDuelSound::EnemyDefeated);
                    Make(eDuelSound::RoundWon);
                    ++playerRoundWins;
                    SetEnemyState(eEnemyState::Dead);
                    // Presses queued before the win are dropped, so none of them starts a move
                    // after it.
                    inputBuffer.Clear();
                }
                else if (isHeavy)
                {
                    if (enemy.state == eEnemyState::Windup)
                    {
                        Logging::WriteMessage("Windup interrupted");
                    }
                    // The state changes first, because a change of state clears stateFlag, which
                    // then marks the hit as heavy.
                    SetEnemyState(eEnemyState::Hurt);
                    enemy.decisionTime = tuning.enemyDecisionTime;
                    enemy.stateFlag = true;
                }
                else if (enemy.state != eEnemyState::Windup && enemy.state != eEnemyState::Strike)
                {
                    SetEnemyState(eEnemyState::Hurt);
                    enemy.decisionTime = tuning.enemyDecisionTime;
                }
            }
        }

        // Once the hit test is made, even in this same step, a buffered dodge cuts the rest of the
        // attack short. The filter leaves other presses queued until the player is idle.
        if (player.isHitResolved)
        {
            const uint8_t dodgeFilter[] = {dodgeInput};
            const int32_t position = inputBuffer.FindBest(dodgeFilter);
            if (position >= 0)
            {
                const uint8_t input = inputBuffer.GetQueue()[static_cast<size_t>(position)].input;
                inputBuffer.Erase(position);
                if (input != Input::kNoInput)
                {
                    SetPlayerState(ePlayerState::Dodge);
                    // t still holds the attack's time; going on could end the new dodge at once
                    // through the check below.
                    return;
                }
            }
        }

        if (t >= duration)
        {
            SetPlayerState(ePlayerState::Idle);
        }
    }
}

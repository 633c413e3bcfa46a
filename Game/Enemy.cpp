/*
 * Runs the enemy's side of the duel: walking in, attacking in a windup, strike and recovery, and
 * sliding back when hurt. UpdateEnemy advances the current state by one step and SetEnemyState
 * changes it, restarting the time that all the timings are measured from. Choices follow the
 * strike count instead of chance, so equal states and steps give equal behaviour. A strike that
 * lands goes through HitPlayer, which changes the player, the score and the hit effects directly.
 */
#include "cDuel.h"
#include "DuelTuning.h"

#include <algorithm>

namespace tevrak
{
    namespace
    {
        constexpr float kEnemyWalkSpeed = 1.5f;
        constexpr float kAttackDistance = 1.8f;  // walks in until this close, then may attack
        // By strikeCount mod 3: the third windup of each cycle comes quicker.
        constexpr float kWindupDurations[3] = {0.65f, 0.65f, 0.35f};
        constexpr float kStrikeDuration = 0.25f;
        constexpr float kStrikeHitMoment = 0.06f;
        // Longer than the distance at which an attack starts: a player 1.8 away at the start of
        // the windup must be more than 2.1 away at the hit moment to be out of reach.
        constexpr float kStrikeReach = 2.1f;
        constexpr int32_t kStrikeDamage = 1;
        constexpr float kRecoverDuration = 0.55f;
        // By strikeCount mod 4, after the count has grown.
        constexpr float kDelays[4] = {0.9f, 1.3f, 0.6f, 1.1f};
        constexpr float kLightHurtDuration = 0.25f;
        constexpr float kLightHurtSpeed = 1.0f;
        constexpr float kHeavyHurtDuration = 0.6f;
        constexpr float kHeavyHurtSpeed = 2.5f;
        constexpr float kHitStopTime = 0.1f;
        constexpr float kWindupLean = 0.35f;
        // Equals kWindupLean - 1, the lunge at which a strike ends, so recovery starts without a
        // jump. Change the two together.
        constexpr float kStrikeReturnLunge = -0.65f;
    }

    sStateFrames cDuel::GetEnemyFrames() const
    {
        const float t = state.enemy.stateTime;
        sStateFrames frames{Duel::ToSteps(t)};
        switch (state.enemy.state)
        {
        case eEnemyState::Windup:
            // Uses the duration stored when the windup began, as it varies from strike to strike.
            frames.frameCount = Duel::ToSteps(state.enemy.windupDuration);
            frames.part = "start-up";
            break;
        case eEnemyState::Strike:
            // At 60 steps a second the flag is set in step 4 (t about 0.067). One step earlier is
            // 0.05, below 0.06, so that step is active; in step 5 the earlier time is past the
            // moment and recovery begins.
            frames.frameCount = Duel::ToSteps(kStrikeDuration);
            // The hit is tested in the first step that reaches its moment (hit-stop may hold that step).
            frames.part = !state.enemy.stateFlag                                ? "start-up"
                          : t - 1.0f / Duel::kStepsPerSecond < kStrikeHitMoment ? "active"
                                                                                : "recovery";
            break;
        case eEnemyState::Recover:
            frames.frameCount = Duel::ToSteps(kRecoverDuration);
            frames.part = "recovery";
            break;
        case eEnemyState::Hurt:
            // In Hurt the flag means a heavy hit, not a tested strike.
            frames.frameCount = Duel::ToSteps(state.enemy.stateFlag ? kHeavyHurtDuration : kLightHurtDuration);
            break;
        case eEnemyState::Idle:
        case eEnemyState::Dead:
            break;
        }
        return frames;
    }

    void cDuel::SetEnemyState(const eEnemyState newState)
    {
        state.enemy.state = newState;
        state.enemy.stateTime = 0.0f;
        // The flag's meaning depends on the state, so it must not carry over. Code that starts a
        // heavy Hurt has to set it after this call.
        state.enemy.stateFlag = false;
        if (newState == eEnemyState::Windup)
        {
            Make(eDuelSound::EnemyWindup);
        }
        else if (newState == eEnemyState::Strike)
        {
            Make(eDuelSound::EnemyStrike);
        }
    }

    void cDuel::ClampEnemyX()
    {
        state.enemy.x = std::min(state.enemy.x, Duel::kEnemyRightLimit);
        // Applied last so that the distance to the player wins: with the player at 3.0 the enemy
        // is put at 4.3, beyond the right limit.
        state.enemy.x = std::max(state.enemy.x, state.player.x + Duel::kLeastDistance);
    }

    void cDuel::UpdateEnemy(const float dt)
    {
        state.enemy.lunge = 0.0f;
        state.enemy.stateTime += dt;
        // The time and the distance are taken before the switch, so a state entered in this step
        // first acts in the next one.
        const float t = state.enemy.stateTime;
        const float distance = state.enemy.x - state.player.x;

        switch (state.enemy.state)
        {
        case eEnemyState::Idle:
            if (state.player.state == ePlayerState::Dead)
            {
                break;
            }
            // The wait also runs down while walking, so an enemy that arrives with it used up
            // winds up in its next step within range.
            state.enemy.decisionTime -= dt;
            if (distance > kAttackDistance)
            {
                state.enemy.x -= kEnemyWalkSpeed * dt;
                ClampEnemyX();
            }
            else if (state.enemy.decisionTime <= 0.0f)
            {
                state.enemy.windupDuration = kWindupDurations[state.enemy.strikeCount % 3];
                SetEnemyState(eEnemyState::Windup);
            }
            break;
        case eEnemyState::Windup:
            state.enemy.lunge = Duel::Smoothstep(t / state.enemy.windupDuration) * kWindupLean;
            if (t >= state.enemy.windupDuration)
            {
                SetEnemyState(eEnemyState::Strike);
            }
            break;
        case eEnemyState::Strike:
            // Falls from 0.35 to -0.65 by the hit moment and stays there, as Smoothstep clamps its
            // input.
            state.enemy.lunge = kWindupLean - Duel::Smoothstep(t / kStrikeHitMoment);
            if (!state.enemy.stateFlag && t >= kStrikeHitMoment)
            {
                // Set before the outcome is known, so a strike is tested once, whether it hits or
                // misses.
                state.enemy.stateFlag = true;
                const bool isJumpingClear = state.player.jumpHeight >= Duel::kJumpEscapeHeight;
                const bool isDodgingClear =
                    state.player.state == ePlayerState::Dodge && state.player.stateTime < Duel::kDodgeEscapeTime;
                if (distance <= kStrikeReach && !isJumpingClear && !isDodgingClear
                    && state.player.state != ePlayerState::Dead)
                {
                    HitPlayer();
                }
            }
            if (t >= kStrikeDuration)
            {
                // Must come before recovery picks its delay: after the first strike the count is
                // 1, giving a delay of 1.3 and another windup of 0.65.
                ++state.enemy.strikeCount;
                SetEnemyState(eEnemyState::Recover);
            }
            break;
        case eEnemyState::Recover:
            state.enemy.lunge = (1.0f - Duel::Smoothstep(t / kRecoverDuration)) * kStrikeReturnLunge;
            if (t >= kRecoverDuration)
            {
                state.enemy.decisionTime = kDelays[state.enemy.strikeCount % 4];
                SetEnemyState(eEnemyState::Idle);
            }
            break;
        case eEnemyState::Hurt:
        {
            const bool isHeavy = state.enemy.stateFlag;
            const float duration = isHeavy ? kHeavyHurtDuration : kLightHurtDuration;
            const float speed = isHeavy ? kHeavyHurtSpeed : kLightHurtSpeed;
            // The push fades to nothing over the duration. Unless clamped, it moves the enemy
            // about 0.12 in a light hit and 0.73 in a heavy one.
            state.enemy.x += (1.0f - t / duration) * speed * dt;
            ClampEnemyX();
            if (t >= duration)
            {
                // The decision time is not set here, so the wait goes on from the value it holds.
                SetEnemyState(eEnemyState::Idle);
            }
            break;
        }
        case eEnemyState::Dead:
            break;
        }
    }

    // Must not be called for a dead player, or the enemy would be given another round win; the
    // strike checks this first.
    void cDuel::HitPlayer()
    {
        state.player.health = std::max(state.player.health - kStrikeDamage, 0);
        state.player.hurtFlashTime = Duel::kHurtFlashTime;
        state.hitStopTime = kHitStopTime;
        state.sparkTime = Duel::kSparkTime;
        state.sparkX = state.player.x + Duel::kSparkOffset;
        state.sparkY = Duel::kSparkHeight;
        // Drops presses queued before the hit so that they don't play out after it.
        state.queue.Clear();
        // Set on each hit, not just one that ends the round.
        m_outcome.hasScoreChanged = true;
        state.player.stateTime = 0.0f;
        state.player.isHitResolved = false;
        Make(eDuelSound::PlayerHurt);
        // With 5 health and 1 damage a hit, the fifth hit reaches 0 and takes the other branch,
        // which counts the round for the enemy.
        if (state.player.health > 0)
        {
            state.player.state = ePlayerState::Hurt;
        }
        else
        {
            Make(eDuelSound::PlayerDefeated);
            Make(eDuelSound::RoundLost);
            ++state.enemyRoundWins;
            state.player.state = ePlayerState::Dead;
        }
    }
}

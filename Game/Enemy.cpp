/*
 * Runs the enemy as a timed state machine: Idle, Windup, Strike, Recover and back to Idle, with
 * Hurt also ending in Idle. UpdateEnemy adds dt to the time in the state, and from that time it
 * sets the lunge, moves the enemy or changes state through SetEnemyState. A strike that lands goes
 * to HitPlayer, which changes the player, the hit effects, the queued inputs and the score.
 * stateFlag depends on the state: in Strike the hit has been tested, in Hurt the hit was heavy.
 * GetEnemyFrames reports the same times as steps.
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
        // At 60 steps a second this is reached in the fourth step (0.067).
        constexpr float kStrikeHitMoment = 0.06f;
        // 0.3 more than kAttackDistance, so a player who backs off a little during the windup is
        // still hit.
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
        // Where the strike leaves the lunge: kWindupLean - 1. Change the two together, or the
        // enemy jumps as Recover begins.
        constexpr float kStrikeReturnLunge = -0.65f;
    }

    sStateFrames cDuel::GetEnemyFrames() const
    {
        const float t = enemy.stateTime;
        sStateFrames frames{Duel::ToSteps(t)};
        switch (enemy.state)
        {
        case eEnemyState::Windup:
            frames.frameCount = Duel::ToSteps(enemy.windupDuration);
            frames.part = "start-up";
            break;
        case eEnemyState::Strike:
            // With steps of 1/60 s the flag is set at 0.067. One step less is 0.05, below 0.06, so
            // this step is active; the next one gives 0.067 and is recovery.
            frames.frameCount = Duel::ToSteps(kStrikeDuration);
            // The hit is tested in the first step that reaches its moment (hit-stop may hold that step).
            frames.part = !enemy.stateFlag                                             ? "start-up"
                          : t - 1.0f / Duel::kStepsPerSecond < kStrikeHitMoment ? "active"
                                                                                 : "recovery";
            break;
        case eEnemyState::Recover:
            frames.frameCount = Duel::ToSteps(kRecoverDuration);
            frames.part = "recovery";
            break;
        case eEnemyState::Hurt:
            frames.frameCount = Duel::ToSteps(enemy.stateFlag ? kHeavyHurtDuration : kLightHurtDuration);
            break;
        case eEnemyState::Idle:
        case eEnemyState::Dead:
            break;
        }
        return frames;
    }

    // Every change restarts the time and clears the flag, so a caller that needs the flag set must
    // do so after this call.
    void cDuel::SetEnemyState(const eEnemyState state)
    {
        enemy.state = state;
        enemy.stateTime = 0.0f;
        enemy.stateFlag = false;
        if (state == eEnemyState::Windup)
        {
            Make(eDuelSound::EnemyWindup);
        }
        else if (state == eEnemyState::Strike)
        {
            Make(eDuelSound::EnemyStrike);
        }
    }

    void cDuel::ClampEnemyX()
    {
        enemy.x = std::min(enemy.x, Duel::kEnemyRightLimit);
        // Applied last, so the distance to the player wins if the two limits clash.
        enemy.x = std::max(enemy.x, player.x + Duel::kLeastDistance);
    }

    void cDuel::UpdateEnemy(const float dt)
    {
        // Starts from zero in each step, so states that set no lunge have none.
        enemy.lunge = 0.0f;
        enemy.stateTime += dt;
        const float t = enemy.stateTime;
        const float distance = enemy.x - player.x;

        switch (enemy.state)
        {
        case eEnemyState::Idle:
            if (player.state == ePlayerState::Dead)
            {
                break;
            }
            // Runs down during the walk too, so the enemy may attack in the step after it comes
            // close enough.
            enemy.decisionTime -= dt;
            if (distance > kAttackDistance)
            {
                enemy.x -= kEnemyWalkSpeed * dt;
                ClampEnemyX();
            }
            else if (enemy.decisionTime <= 0.0f)
            {
                enemy.windupDuration = kWindupDurations[enemy.strikeCount % 3];
                SetEnemyState(eEnemyState::Windup);
            }
            break;
        case eEnemyState::Windup:
            enemy.lunge = Duel::Smoothstep(t / enemy.windupDuration) * kWindupLean;
            if (t >= enemy.windupDuration)
            {
                SetEnemyState(eEnemyState::Strike);
            }
            break;
        case eEnemyState::Strike:
            // Swings from 0.35 to -0.65 by the hit moment, then holds, as Smoothstep clamps.
            enemy.lunge = kWindupLean - Duel::Smoothstep(t / kStrikeHitMoment);
            if (!enemy.stateFlag && t >= kStrikeHitMoment)
            {
                // Set whether or not the strike lands, so each strike is tested once.
                enemy.stateFlag = true;
                const bool isJumpingClear = player.jumpHeight >= Duel::kJumpEscapeHeight;
                const bool isDodgingClear = player.state == ePlayerState::Dodge && player.stateTime < Duel::kDodgeEscapeTime;
                if (distance <= kStrikeReach && !isJumpingClear && !isDodgingClear
                    && player.state != ePlayerState::Dead)
                {
                    HitPlayer();
                }
            }
            if (t >= kStrikeDuration)
            {
                // Counted before Recover picks its delay: going from 0 to 1 gives 1.3 seconds.
                ++enemy.strikeCount;
                SetEnemyState(eEnemyState::Recover);
            }
            break;
        case eEnemyState::Recover:
            enemy.lunge = (1.0f - Duel::Smoothstep(t / kRecoverDuration)) * kStrikeReturnLunge;
            if (t >= kRecoverDuration)
            {
                enemy.decisionTime = kDelays[enemy.strikeCount % 4];
                SetEnemyState(eEnemyState::Idle);
            }
            break;
        case eEnemyState::Hurt:
        {
            const bool isHeavy = enemy.stateFlag;
            const float duration = isHeavy ? kHeavyHurtDuration : kLightHurtDuration;
            const float speed = isHeavy ? kHeavyHurtSpeed : kLightHurtSpeed;
            // Pushes away from the player, slowing evenly to a stop: about 0.75 in all for a heavy
            // hit (2.5 * 0.6 / 2).
            enemy.x += (1.0f - t / duration) * speed * dt;
            ClampEnemyX();
            if (t >= duration)
            {
                SetEnemyState(eEnemyState::Idle);
            }
            break;
        }
        case eEnemyState::Dead:
            break;
        }
    }

    void cDuel::HitPlayer()
    {
        player.health = std::max(player.health - kStrikeDamage, 0);
        player.hurtFlashTime = Duel::kHurtFlashTime;
        hitStopTime = kHitStopTime;
        sparkTime = Duel::kSparkTime;
        sparkX = player.x + Duel::kSparkOffset;
        sparkY = Duel::kSparkHeight;
        // Drops inputs queued before the hit, so they can't play out after it.
        inputBuffer.Clear();
        hasScoreChanged = true;
        player.stateTime = 0.0f;
        player.isHitResolved = false;
        Make(eDuelSound::PlayerHurt);
        if (player.health > 0)
        {
            player.state = ePlayerState::Hurt;
        }
        else
        {
            Make(eDuelSound::PlayerDefeated);
            Make(eDuelSound::RoundLost);
            ++enemyRoundWins;
            player.state = ePlayerState::Dead;
        }
    }
}

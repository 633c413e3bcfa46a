/*
 * Runs the player's fighter one step at a time, as a state machine on state.player whose timer,
 * stateTime, restarts at every state change. UpdatePlayer advances the timer, moves the fighter as
 * its state asks and, once it is idle, takes a buffered input or walks. Attacks go through
 * UpdateAttack, which can also change the enemy, the round score, the hit-stop and the spark.
 * States change here through SetPlayerState, because the timer and the hit flag have to be reset
 * together with the state. GetPlayerFrames only reads the same state and tuning to report progress
 * in steps.
 */
#include "cDuel.h"
#include "DuelTuning.h"

#include <algorithm>

namespace tevrak
{
    namespace
    {
        constexpr float kPlayerWalkSpeed = 3.2f;
        // Steering in the air runs at 3.2 · 0.5 = 1.6 a second, so a whole jump of 0.6 s carries
        // the player about 0.96 sideways.
        constexpr float kJumpSidewaysFactor = 0.5f;
        constexpr float kDodgeDuration = 0.4f;
        constexpr float kDodgeDistance = 1.5f;
        constexpr float kJumpDuration = 0.6f;
        constexpr float kJumpHeightFactor = 6.0f;  // (1 - u)·u·6 peaks at 1.5
        constexpr float kHurtDuration = 0.45f;
        constexpr float kHurtSpeed = 2.0f;

        // Times are in seconds, with hitMoment counted from the start of the attack. It has to lie
        // strictly between 0 and duration, as UpdateAttack divides by the parts before and after
        // it.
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

        // The three lunge values belong together: 0.75 - 0.15 = 0.6 is where the thrust ends and
        // where the return begins. Changing one alone makes the fighter jump at the hit moment.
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

    // Reports how far the current state has come. Idle and Dead have no fixed length, so for them
    // only the elapsed steps are filled in, and Hurt gets a length but no part.
    sStateFrames cDuel::GetPlayerFrames() const
    {
        const float t = state.player.stateTime;
        sStateFrames frames{Duel::ToSteps(t)};
        const auto attackPart = [&](const sAttackTuning& tuning) {
            frames.frameCount = Duel::ToSteps(tuning.duration);
            // The hit is tested in the first step that reaches its moment (hit-stop may hold that step).
            frames.part = !state.player.isHitResolved                           ? "start-up"
                          : t - 1.0f / Duel::kStepsPerSecond < tuning.hitMoment ? "active"
                                                                                : "recovery";
        };
        switch (state.player.state)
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
            // The height is tested first, so "start-up" is the low part before the peak at 0.3 s
            // and "recovery" the low part after it.
            frames.part = state.player.jumpHeight >= Duel::kJumpEscapeHeight ? "evading"
                          : t < kJumpDuration * 0.5f                         ? "start-up"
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

    // Entering a state starts it from zero even if it is the current one. Clearing isHitResolved
    // is what lets the next attack test its hit; with the flag left set, that attack would do no
    // damage and could be dodged out of at once.
    void cDuel::SetPlayerState(const ePlayerState newState)
    {
        state.player.state = newState;
        state.player.stateTime = 0.0f;
        state.player.isHitResolved = false;
        switch (newState)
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

    void cDuel::ClampPlayerX()
    {
        // The enemy's side is applied last and so wins if the two limits ever cross: the player is
        // kept kLeastDistance from the enemy even if that is beyond the left limit.
        state.player.x = std::max(state.player.x, Duel::kPlayerLeftLimit);
        state.player.x = std::min(state.player.x, state.enemy.x - Duel::kLeastDistance);
    }

    void cDuel::UpdatePlayer(const float dt)
    {
        state.player.stateTime += dt;
        // A copy, so the tests below still see this step's time after SetPlayerState has reset
        // stateTime.
        const float t = state.player.stateTime;
        // Cleared in every step, so only a jump or an attack has to set them, and a fighter that
        // has left either is back at zero by the next step.
        state.player.jumpHeight = 0.0f;
        state.player.lunge = 0.0f;
        const float direction = HeldDirection(state.isMoveLeftHeld, state.isMoveRightHeld);

        switch (state.player.state)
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
            state.player.x -= (after - before) * kDodgeDistance;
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
            state.player.jumpHeight = (1.0f - u) * u * kJumpHeightFactor;
            if (direction != 0.0f)
            {
                state.player.x += direction * kPlayerWalkSpeed * kJumpSidewaysFactor * dt;
                ClampPlayerX();
            }
            if (t >= kJumpDuration)
            {
                // The last step can overshoot: u = 1.02 would give a height of about -0.12, below
                // the floor.
                state.player.jumpHeight = 0.0f;
                Make(eDuelSound::Landing);
                SetPlayerState(ePlayerState::Idle);
            }
            break;
        }
        case ePlayerState::Hurt:
            // The knockback starts at speed 2 and fades evenly to nothing over 0.45 s, about 0.45
            // in all.
            state.player.x -= (1.0f - t / kHurtDuration) * kHurtSpeed * dt;
            ClampPlayerX();
            if (t >= kHurtDuration)
            {
                SetPlayerState(ePlayerState::Idle);
            }
            break;
        case ePlayerState::Dead:
            // Leaving here keeps a dead player from taking inputs or walking.
            return;
        case ePlayerState::Idle:
            break;
        }

        // A state that ended above is Idle by now, so a buffered input starts its move in this
        // same step, without an idle step between.
        if (state.player.state != ePlayerState::Idle)
        {
            return;
        }
        const int32_t position = inputBuffer.FindBest(state.queue, {});
        if (position >= 0)
        {
            // Read before Erase removes the entry from the queue.
            const uint8_t input = state.queue[static_cast<size_t>(position)].input;
            state.queue.Erase(position);
            // A kNoInput entry is used up as well, but unlike the others it leaves the player free
            // to walk in this step.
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
            state.player.x += direction * kPlayerWalkSpeed * dt;
            ClampPlayerX();
        }
    }

    // Runs one step of an attack: sets the lunge, tests the hit once, lets a dodge cut the rest
    // short and ends the attack when its time is up. The first four arguments must come from the
    // same tuning that isHeavy picks below, or the lunge and the hit-stop won't fit the hit.
    void cDuel::UpdateAttack(const float duration, const float hitMoment, const float reach,
        const int32_t damage, const bool isHeavy)
    {
        const sAttackTuning& tuning = isHeavy ? kHeavyAttack : kLightAttack;
        const float t = state.player.stateTime;

        // f is the hit moment and g the present time, both as shares of the attack; for the light
        // attack f = 0.12 / 0.35, about 0.34. The lunge goes from the draw-back to its furthest at
        // f, then back to 0 at g = 1. With the heavy attack's scale of 1.3 that is -0.195, 0.78
        // and 0.
        const float f = hitMoment / duration;
        const float g = t / duration;
        const float k = tuning.lungeScale;
        if (g < f)
        {
            state.player.lunge = (Duel::Smoothstep(g / f) * kLungeThrust - kLungeDrawBack) * k;
        }
        else
        {
            state.player.lunge = (1.0f - Duel::Smoothstep((g - f) / (1.0f - f))) * kLungeAtHit * k;
        }

        if (!state.player.isHitResolved && t >= hitMoment)
        {
            // Resolved once, hit or miss: an enemy that walks into reach later is not hit.
            state.player.isHitResolved = true;
            // The distance is taken between the plain x positions; the lunge doesn't add to the
            // reach.
            if (state.enemy.state != eEnemyState::Dead && state.enemy.x - state.player.x <= reach)
            {
                // Held at 0, so a heavy hit of 3 on a health of 2 still meets the test for defeat
                // below.
                state.enemy.health = std::max(state.enemy.health - damage, 0);
                state.enemy.hurtFlashTime = Duel::kHurtFlashTime;
                state.hitStopTime = tuning.hitStopTime;
                state.sparkTime = Duel::kSparkTime;
                state.sparkX = state.enemy.x - Duel::kSparkOffset;
                state.sparkY = Duel::kSparkHeight;
                m_outcome.hasScoreChanged = true;
                Make(eDuelSound::EnemyHit);
                if (state.enemy.health == 0)
                {
                    Make(eDuelSound::EnemyDefeated);
                    Make(eDuelSound::RoundWon);
                    ++state.playerRoundWins;
                    SetEnemyState(eEnemyState::Dead);
                    // Drops the inputs still waiting, so none of them starts a move after the
                    // winning hit.
                    state.queue.Clear();
                }
                else if (isHeavy)
                {
                    // Has to be asked before SetEnemyState replaces the state.
                    if (state.enemy.state == eEnemyState::Windup)
                    {
                        Tell(eDuelEvent::WindupInterrupted);
                    }
                    SetEnemyState(eEnemyState::Hurt);
                    state.enemy.decisionTime = tuning.enemyDecisionTime;
                    // Marks the flinch as a heavy one; cDuelView reads it to tilt the enemy
                    // further and for longer.
                    state.enemy.stateFlag = true;
                }
                else if (state.enemy.state != eEnemyState::Windup && state.enemy.state != eEnemyState::Strike)
                {
                    // Not reached during a windup or a strike: there a light hit costs the enemy
                    // health but doesn't stop its attack.
                    SetEnemyState(eEnemyState::Hurt);
                    state.enemy.decisionTime = tuning.enemyDecisionTime;
                }
            }
        }

        // From the hit test on, even in the same step and even after a miss, a buffered dodge may
        // cut the attack short. The search names only the dodge, so other inputs wait until
        // UpdatePlayer finds the player idle.
        if (state.player.isHitResolved)
        {
            const uint8_t dodgeFilter[] = {dodgeInput};
            const int32_t position = inputBuffer.FindBest(state.queue, dodgeFilter);
            if (position >= 0)
            {
                const uint8_t input = state.queue[static_cast<size_t>(position)].input;
                state.queue.Erase(position);
                if (input != Input::kNoInput)
                {
                    SetPlayerState(ePlayerState::Dodge);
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

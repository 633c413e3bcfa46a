#pragma once

#include <cstdint>

namespace tevrak
{
    enum class ePlayerState : uint8_t
    {
        Idle = 0,
        LightAttack = 1,
        HeavyAttack = 2,
        Dodge = 3,
        Jump = 4,
        Hurt = 5,
        Dead = 6,
    };

    enum class eEnemyState : uint8_t
    {
        Idle = 0,
        Windup = 1,
        Strike = 2,
        Recover = 3,
        Hurt = 4,
        Dead = 5,
    };

    struct sPlayerFighter
    {
        ePlayerState state = ePlayerState::Idle;
        float stateTime = 0.0f;  // counts up
        float x = -2.5f;
        float jumpHeight = 0.0f;
        float lunge = 0.0f;  // drawn offset toward the enemy; not part of x
        int32_t health = 0;
        bool isHitResolved = false;
        float hurtFlashTime = 0.0f;

        bool operator==(const sPlayerFighter&) const = default;
    };

    struct sEnemyFighter
    {
        eEnemyState state = eEnemyState::Idle;
        float stateTime = 0.0f;  // counts up
        float x = 2.5f;
        float lunge = 0.0f;  // drawn offset, negative toward the player; not part of x
        float decisionTime = 1.0f;
        float windupDuration = 0.6f;
        int32_t health = 0;
        // Strike: the hit test has been made. Hurt: the hit was heavy. Cleared on every change of state.
        bool stateFlag = false;
        float hurtFlashTime = 0.0f;
        uint32_t strikeCount = 0;  // finished strikes this round

        bool operator==(const sEnemyFighter&) const = default;
    };

    const char* GetStateName(ePlayerState state);
    const char* GetStateName(eEnemyState state);
}

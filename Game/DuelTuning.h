#pragma once

#include <cstdint>

// The arena and round values that more than one fighter's rules use. All single precision.
namespace tevrak::Duel
{
    inline constexpr float kPlayerStartX = -2.5f;
    inline constexpr float kEnemyStartX = 2.5f;
    inline constexpr float kPlayerLeftLimit = -4.2f;
    inline constexpr float kEnemyRightLimit = 4.2f;
    inline constexpr float kLeastDistance = 1.3f;
    inline constexpr int32_t kPlayerStartHealth = 5;
    inline constexpr int32_t kEnemyStartHealth = 12;
    inline constexpr float kEnemyStartDecisionTime = 1.2f;
    inline constexpr float kEnemyStartWindupDuration = 0.6f;
    inline constexpr float kHurtFlashTime = 0.1f;
    inline constexpr float kSparkTime = 0.15f;
    inline constexpr float kSparkHeight = 0.85f;
    inline constexpr float kSparkOffset = 0.6f;  // from the fighter that was hit, toward the other
    // A strike misses a player who jumps at least this high or is this early in a dodge.
    inline constexpr float kJumpEscapeHeight = 0.6f;
    inline constexpr float kDodgeEscapeTime = 0.25f;
    // The duel is stepped this often a second: its timings in frames are its seconds times this.
    inline constexpr float kStepsPerSecond = 60.0f;

    // Seconds as the nearest whole number of steps (0 for none or less).
    inline uint32_t ToSteps(float seconds)
    {
        return seconds > 0.0f ? static_cast<uint32_t>(seconds * kStepsPerSecond + 0.5f) : 0u;
    }

    // Clamps u to [0, 1], then eases it in and out.
    inline float Smoothstep(float u)
    {
        u = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
        return u * u * (3.0f - 2.0f * u);
    }
}

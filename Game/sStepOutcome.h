#pragma once

#include <cstdint>

namespace tevrak
{
    // What a step did that is heard. A step may do several of them.
    enum class eDuelSound : uint8_t
    {
        LightSwing,
        HeavySwing,
        EnemyHit,
        PlayerHurt,
        Dodge,
        Jump,
        Landing,
        EnemyWindup,
        EnemyStrike,
        EnemyDefeated,
        PlayerDefeated,
        RoundWon,
        RoundLost,
    };
    inline constexpr uint32_t kDuelSoundCount = 13;

    // What a step did that goes into the log.
    enum class eDuelEvent : uint8_t
    {
        WindupInterrupted,  // a heavy hit stopped the enemy's windup
    };
    inline constexpr uint32_t kDuelEventCount = 1;

    // What one step did besides changing the duel's state, for whoever shows, plays and logs it; it tells
    // nothing about the state and nothing later depends on it.
    struct sStepOutcome
    {
        uint32_t sounds = 0;  // bit 1 << sound for each eDuelSound made
        uint32_t events = 0;  // bit 1 << event for each eDuelEvent
        // A hit landed or a round started, so the score or the round's result may have changed.
        bool hasScoreChanged = false;

        bool HasMade(const eDuelSound sound) const { return (sounds >> static_cast<uint32_t>(sound) & 1u) != 0; }
        bool Has(const eDuelEvent event) const { return (events >> static_cast<uint32_t>(event) & 1u) != 0; }
    };

    // Writes the log line of each event of the step, in the order of eDuelEvent.
    void LogDuelEvents(const sStepOutcome& outcome);
}

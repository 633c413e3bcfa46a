#pragma once

#include "Fighters.h"
#include "eAction.h"

#include <Input/InputTypes.h>
#include <Input/cInputBuffer.h>

#include <cstdint>

namespace tevrak
{
    // Where a fighter is in its state, in steps, for the frame-data display.
    struct sStateFrames
    {
        uint32_t frame = 0;       // steps since the state began
        uint32_t frameCount = 0;  // the state's planned length; 0 when it lasts until something happens
        // "start-up" before a hit is tested, "active" in the step it is, "recovery" after; "evading" while a
        // strike would miss; "" where the state has no parts.
        const char* part = "";
    };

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

    // One duel: the player's fighter on the left against a computer enemy on the right, both on one
    // horizontal line, round after round. It is stepped with one step's inputs at a time and read by whoever
    // shows, records or checks it. All timing is counted in simulation steps, and all arithmetic is single
    // precision, so the same inputs give the same duel everywhere.
    class cDuel
    {
    public:
        // The queue of buffered presses. Its owner loads it, then calls FindInputs().
        Input::cInputBuffer inputBuffer;
        uint8_t lightAttackInput = Input::kNoInput;
        uint8_t heavyAttackInput = Input::kNoInput;
        uint8_t dodgeInput = Input::kNoInput;
        uint8_t jumpInput = Input::kNoInput;
        // Held for the next step only: whoever delivers a step's input clears them first.
        bool isMoveLeftHeld = false;
        bool isMoveRightHeld = false;  // the demo player sets it too
        bool isRestartRequested = false;  // taken at the start of the next step
        sPlayerFighter player;
        sEnemyFighter enemy;
        float hitStopTime = 0.0f;  // while above 0 the duel is frozen
        float sparkTime = 0.0f;
        float sparkX = 0.0f;
        float sparkY = 0.0f;
        float clock = 0.0f;  // simulated seconds since construction; never reset
        int32_t playerRoundWins = 0;
        int32_t enemyRoundWins = 0;
        // Set when a hit lands or a round starts, as the score or the round's result may have changed; whoever
        // shows them clears it.
        bool hasScoreChanged = false;
        bool isDemoMode = false;
        float demoCooldownTime = 0.0f;
        float demoRoundOverTime = 0.0f;
        int32_t demoLastReactedStrike = -1;
        uint32_t demoAttackCount = 0;
        // Bit 1 << sound for each eDuelSound the last step made; it tells nothing about the duel's state.
        uint32_t sounds = 0;

        bool HasMade(const eDuelSound sound) const { return (sounds >> static_cast<uint32_t>(sound) & 1u) != 0; }

        // Finds the four buffered inputs by name in the loaded input buffer. A missing one is logged, and its
        // action simply never happens.
        void FindInputs();

        void ResetRound();

        // What an action event does to the duel: a held walk, a buffered press or a restart request. Layout
        // swaps and quits are not the duel's and change nothing.
        void ApplyAction(eAction action, Input::eEvent event);

        void Step(float periodSeconds);

        // Where each fighter is in its state; they read the duel and change nothing.
        sStateFrames GetPlayerFrames() const;
        sStateFrames GetEnemyFrames() const;

        void UpdateDemoPlayer(float dt);
        void UpdatePlayer(float dt);
        void UpdateAttack(float duration, float hitMoment, float reach, int32_t damage, bool isHeavy);
        void UpdateEnemy(float dt);

    private:
        void Make(const eDuelSound sound) { sounds |= 1u << static_cast<uint32_t>(sound); }
        void HitPlayer();
        void ClampPlayerX();
        void ClampEnemyX();
        // Sets the state, restarts its time and clears the attack's hit moment.
        void SetPlayerState(ePlayerState state);
        void SetEnemyState(eEnemyState state);
    };
}

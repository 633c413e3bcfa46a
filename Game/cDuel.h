#pragma once

#include "Fighters.h"
#include "eAction.h"
#include "sDuelState.h"
#include "sStepOutcome.h"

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

    // One duel: the player's fighter on the left against a computer enemy on the right, both on one
    // horizontal line, round after round. It is stepped with one step's inputs at a time and read by whoever
    // shows, records or checks it. All timing is counted in simulation steps, and all arithmetic is single
    // precision, so the same inputs give the same duel everywhere.
    class cDuel
    {
    public:
        cDuel() = default;
        // The configuration is loaded once and the state is saved and restored on its own: a whole duel is
        // never copied.
        cDuel(const cDuel&) = delete;
        cDuel& operator=(const cDuel&) = delete;

        // The configuration, set before the first round and then only read. The input buffer defines the
        // buffered presses: its owner loads it, then calls FindInputs().
        Input::cInputBuffer inputBuffer;
        uint8_t lightAttackInput = Input::kNoInput;
        uint8_t heavyAttackInput = Input::kNoInput;
        uint8_t dodgeInput = Input::kNoInput;
        uint8_t jumpInput = Input::kNoInput;
        bool isDemoMode = false;

        // Everything else: a plain value, copied to save the duel and assigned to restore it.
        sDuelState state;

        // Finds the four buffered inputs by name in the loaded input buffer. A missing one is logged, and its
        // action simply never happens.
        void FindInputs();

        void ResetRound();

        // What an action event does to the duel: a held walk, a buffered press or a restart request. Layout
        // swaps and quits are not the duel's and change nothing.
        void ApplyAction(eAction action, Input::eEvent event);

        // One step of the given length; what it did besides changing the state is returned.
        sStepOutcome Step(float periodSeconds);

        // Where each fighter is in its state; they read the duel and change nothing.
        sStateFrames GetPlayerFrames() const;
        sStateFrames GetEnemyFrames() const;

        // The parts of a step, in the order it runs them.
        void UpdateDemoPlayer(float dt);
        void UpdatePlayer(float dt);
        void UpdateAttack(float duration, float hitMoment, float reach, int32_t damage, bool isHeavy);
        void UpdateEnemy(float dt);

    private:
        void Make(const eDuelSound sound) { m_outcome.sounds |= 1u << static_cast<uint32_t>(sound); }
        void Tell(const eDuelEvent event) { m_outcome.events |= 1u << static_cast<uint32_t>(event); }
        void HitPlayer();
        void ClampPlayerX();
        void ClampEnemyX();
        // Sets the state, restarts its time and clears the attack's hit moment.
        void SetPlayerState(ePlayerState newState);
        void SetEnemyState(eEnemyState newState);

        sStepOutcome m_outcome;  // of the step being made
    };
}

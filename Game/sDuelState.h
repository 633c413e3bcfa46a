#pragma once

#include "Fighters.h"

#include <Input/cInputBuffer.h>

#include <cstdint>

namespace tevrak
{
    // Everything a later step of the duel depends on, as one plain value: a fixed size and no pointers, so a
    // copy saves the duel and an assignment restores it, and neither allocates. What the duel is played with
    // (its tuning, the input buffer's definition) is not in it; DuelStateFields.h lists its fields.
    struct sDuelState
    {
        sPlayerFighter player;
        sEnemyFighter enemy;
        float hitStopTime = 0.0f;  // while above 0 the duel is frozen
        float sparkTime = 0.0f;
        float sparkX = 0.0f;
        float sparkY = 0.0f;
        float clock = 0.0f;  // simulated seconds since construction; never reset
        int32_t playerRoundWins = 0;
        int32_t enemyRoundWins = 0;
        // Held for the next step only: whoever delivers a step's input clears them first. The demo player
        // sets the right one during a step, and it holds for the frame's later steps.
        bool isMoveLeftHeld = false;
        bool isMoveRightHeld = false;
        bool isRestartRequested = false;  // taken at the start of the next step
        float demoCooldownTime = 0.0f;
        float demoRoundOverTime = 0.0f;
        int32_t demoLastReactedStrike = -1;
        uint32_t demoAttackCount = 0;
        // The buffered presses with their ages, by the duel's input buffer.
        Input::sInputQueue queue;
    };
}

#pragma once

#include <Game/DuelScript.h>

#include <Game/cVantrel.h>

#include <cstdint>
#include <cstdio>
#include <span>

namespace tevrak::Sim
{
    // Runs frameCount frames of one simulation step each. A frame clears the held movement, delivers the
    // script's events of that frame in script order, carries out a pending layout swap and runs one step;
    // after the step the duel's state goes to output as one line of JSON. Quit requests are ignored.
    void RunDuel(cVantrel& game, std::span<const sScriptEvent> script, uint64_t frameCount, std::FILE* output);

    // The duel-state line of the game after the given step (counted from 1).
    void WriteDuelState(std::FILE* output, uint64_t step, const cVantrel& game);
}

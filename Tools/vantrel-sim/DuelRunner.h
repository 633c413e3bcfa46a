#pragma once

#include "SoundTrack.h"

#include <Game/DuelScript.h>
#include <Game/cDuel.h>
#include <Game/cReplayRecorder.h>

#include <Input/cKeyBindings.h>
#include <Results/Results.h>

#include <cstdint>
#include <cstdio>
#include <span>

namespace tevrak::Sim
{
    // What the runner plays: the duel, the key bindings its actions are registered with (never sampled, so they
    // read no keys; a layout swap in a script rebinds them as the game's frame input does), a recording, which
    // records only once started, and the sound track, when there is one.
    struct sSimulation
    {
        cDuel duel;
        Input::cKeyBindings keyBindings{Input::GetNoKeyStates()};
        cReplayRecorder recorder;
        cSoundTrack* soundTrack = nullptr;
        bool isLayoutB = false;
        bool isLayoutSwapRequested = false;
        // Each step printed as its number and the checksum of the duel's state, not as its state line.
        bool isPrintingChecksums = false;
    };

    // Loads the duel's input data under dataDirectory, the actions going to the simulation. Stops at the first
    // failure, which has been logged.
    cResult LoadInputData(sSimulation& simulation, const char* dataDirectory);

    // Runs frameCount frames of one simulation step each. A frame clears the held movement, delivers the
    // script's events of that frame in script order (presses recorded first), carries out a pending layout
    // swap and runs one step; after the step the duel's state goes to output as one line of JSON (or its
    // checksum) and the step's sounds to the sound track. Quit requests are ignored.
    void RunDuel(sSimulation& simulation, std::span<const sScriptEvent> script, uint64_t frameCount,
        std::FILE* output);

    // The duel-state line of the duel after the given step (counted from 1).
    void WriteDuelState(std::FILE* output, uint64_t step, const cDuel& duel);
}

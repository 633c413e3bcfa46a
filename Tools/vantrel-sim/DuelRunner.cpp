/*
 * Plays a duel from a script, one fixed step per frame, and prints its state or checksum after
 * each step. Script events go through OnAction, the same callback the key bindings are given,
 * which records presses and passes actions on to the duel. A layout swap just sets a flag in
 * sSimulation, which RunDuel acts on before the step. The recorder brackets the step, and the
 * sound track, if there is one, gets its outcome afterwards.
 */
#include "DuelRunner.h"

#include <Game/DuelChecksum.h>
#include <Game/DuelState.h>
#include <Game/InputData.h>
#include <Game/KeyLayouts.h>

#include <cinttypes>

namespace tevrak::Sim
{
    namespace
    {
        constexpr float kSimulationPeriod = 1.0f / 60.0f;

        void WriteToFile(void* const context, const char* const text, const size_t size)
        {
            std::fwrite(text, 1, size, static_cast<std::FILE*>(context));
        }

        // The press is recorded before the duel acts on it, so the recorder sees the state the
        // press met.
        void OnAction(const int32_t actionId, const Input::eEvent event, void* const userData)
        {
            auto& simulation = *static_cast<sSimulation*>(userData);
            const auto action = static_cast<eAction>(actionId);
            if (event == Input::eEvent::Pressed)
            {
                simulation.recorder.RecordPress(simulation.duel, action);
                if (action == eAction::SwapLayout)
                {
                    // The swap waits until all of the frame's events are delivered; two presses in
                    // one frame still make one swap.
                    simulation.isLayoutSwapRequested = true;
                    return;
                }
            }
            simulation.duel.ApplyAction(action, event);
        }
    }

    cResult LoadInputData(sSimulation& simulation, const char* const dataDirectory)
    {
        return tevrak::LoadInputData(dataDirectory, simulation.duel, simulation.keyBindings, &OnAction, &simulation);
    }

    void RunDuel(sSimulation& simulation, const std::span<const sScriptEvent> script, const uint64_t frameCount,
        std::FILE* const output)
    {
        cDuel& duel = simulation.duel;
        for (uint64_t frame = 0; frame < frameCount; ++frame)
        {
            // Held movement doesn't carry over: an event has to deliver it again on each frame.
            duel.state.isMoveLeftHeld = false;
            duel.state.isMoveRightHeld = false;
            for (const sScriptEvent& event : script)
            {
                // Both ends count: an event for 3-5 is delivered on frames 3, 4 and 5. The whole
                // script is scanned each frame, so its events needn't be sorted.
                if (event.firstFrame <= frame && frame <= event.lastFrame)
                {
                    OnAction(static_cast<int32_t>(event.action), event.event, &simulation);
                }
            }
            const bool hasSwappedLayout = simulation.isLayoutSwapRequested;
            if (hasSwappedLayout)
            {
                simulation.isLayoutSwapRequested = false;
                SwapKeyLayout(simulation.keyBindings, simulation.isLayoutB);
            }
            simulation.recorder.RecordStepStart(duel);
            const sStepOutcome outcome = duel.Step(kSimulationPeriod);
            LogDuelEvents(outcome);
            simulation.recorder.RecordStepEnd(duel);
            if (simulation.isPrintingChecksums)
            {
                // Steps count from 1, so frame 0 prints as step 1.
                std::fprintf(output, "%" PRIu64 " %016" PRIx64 "\n", frame + 1, GetDuelChecksum(duel.state));
            }
            else
            {
                WriteDuelState(output, frame + 1, duel);
            }
            if (simulation.soundTrack != nullptr)
            {
                simulation.soundTrack->AddStep(duel, outcome, hasSwappedLayout);
            }
        }
    }

    void WriteDuelState(std::FILE* const output, const uint64_t step, const cDuel& duel)
    {
        // The qualifier picks the game's function, not this one of the same name.
        tevrak::WriteDuelState(sTextSink{&WriteToFile, output}, step, duel);
    }
}

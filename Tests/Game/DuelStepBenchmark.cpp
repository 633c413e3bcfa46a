// The cost of one simulation step of the duel, of printing one state line as vantrel-sim does, of recording
// the step in a replay as the game does, and of keeping its state for a step back.

#include <DuelRunner.h>
#include <Game/cDuel.h>
#include <Game/cReplayRecorder.h>
#include <Game/cStateRing.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{
    // One step in seconds, at 60 steps per second.
    constexpr float kPeriod = 1.0f / 60.0f;

    // A demo-mode duel on the built data; the demo keeps both fighters busy round after round.
    bool MakeDemoDuel(tevrak::Sim::sSimulation& simulation)
    {
        if (tevrak::Sim::LoadInputData(simulation, VANTREL_DATA_DIR).IsFailure())
        {
            return false;
        }
        // The mode is set before the round is reset, so the measured duel begins with a fresh
        // round already in demo mode.
        simulation.duel.isDemoMode = true;
        simulation.duel.ResetRound();
        return true;
    }

    void SimulationStep(benchmark::State& state)
    {
        tevrak::Sim::sSimulation simulation;
        if (!MakeDemoDuel(simulation))
        {
            state.SkipWithError("the built input data couldn't be loaded");
            return;
        }
        tevrak::cDuel& duel = simulation.duel;
        for (auto _ : state)
        {
            duel.state.isMoveLeftHeld = false;
            duel.state.isMoveRightHeld = false;
            duel.Step(kPeriod);
            benchmark::DoNotOptimize(duel.state.player);
            benchmark::DoNotOptimize(duel.state.enemy);
        }
        state.counters["rounds"] = static_cast<double>(duel.state.playerRoundWins + duel.state.enemyRoundWins);
    }
    BENCHMARK(SimulationStep);

    bool MakeDemoDuelAndRing(tevrak::Sim::sSimulation& simulation, tevrak::cStateRing& ring, benchmark::State& state)
    {
        if (!MakeDemoDuel(simulation) || ring.SetUp(tevrak::cReplayRecorder::kMostStepsDropped + 1).IsFailure())
        {
            state.SkipWithError("the built input data couldn't be loaded or the ring set up");
            return false;
        }
        return true;
    }

    // The state after a step saved for a step back, into the game's ring of the last 600 steps: one copy into a
    // slot last written 600 steps ago; with the step before it, measured again against SimulationStep.
    void SaveStates(benchmark::State& state, const bool isStepping)
    {
        tevrak::Sim::sSimulation simulation;
        tevrak::cStateRing ring;
        if (!MakeDemoDuelAndRing(simulation, ring, state))
        {
            return;
        }
        tevrak::cDuel& duel = simulation.duel;
        for (auto _ : state)
        {
            if (isStepping)
            {
                duel.state.isMoveLeftHeld = false;
                duel.state.isMoveRightHeld = false;
                duel.Step(kPeriod);
            }
            ring.Push(duel.state);
            benchmark::ClobberMemory();
        }
        state.counters["bytes"] = static_cast<double>(sizeof(tevrak::sDuelState));
    }

    void StepStateSaved(benchmark::State& state)
    {
        SaveStates(state, false);
    }
    BENCHMARK(StepStateSaved);

    void SimulationStepWithStateSaved(benchmark::State& state)
    {
        SaveStates(state, true);
    }
    BENCHMARK(SimulationStepWithStateSaved);

    void SimulationStepWithPrinting(benchmark::State& state)
    {
        tevrak::Sim::sSimulation simulation;
        // Writing to the null device leaves the cost of formatting in the figure, without that of
        // a disk or terminal.
        std::FILE* output = std::fopen("/dev/null", "w");
        if (!MakeDemoDuel(simulation) || output == nullptr)
        {
            state.SkipWithError("the built input data or /dev/null couldn't be opened");
            return;
        }
        // The stream uses this 64 KiB buffer until it is closed, so it has to outlive the stream.
        // It must also be set before the first write.
        static char buffer[1 << 16];
        std::setvbuf(output, buffer, _IOFBF, sizeof(buffer));
        for (auto _ : state)
        {
            tevrak::Sim::RunDuel(simulation, {}, 1, output);
        }
        std::fclose(output);
    }
    BENCHMARK(SimulationStepWithPrinting);

    // Keeps nothing: the recorder's own work is what is measured, not the disk's.
    class cDiscardingOutput final : public tevrak::iReplayOutput
    {
    public:
        bool Write(const char*, size_t) override { return true; }
    };

    // A step with the recorder around it, as the game steps it: the held walks noted, the state after the step
    // chained and every 60th written out whole. Against SimulationStep, what recording adds to a step.
    void SimulationStepRecorded(benchmark::State& state)
    {
        tevrak::Sim::sSimulation simulation;
        cDiscardingOutput output;
        if (!MakeDemoDuel(simulation) || simulation.recorder.Start(output, true).IsFailure())
        {
            state.SkipWithError("the built input data couldn't be loaded or the recording started");
            return;
        }
        tevrak::cDuel& duel = simulation.duel;
        tevrak::cReplayRecorder& recorder = simulation.recorder;
        for (auto _ : state)
        {
            duel.state.isMoveLeftHeld = false;
            duel.state.isMoveRightHeld = false;
            recorder.RecordStepStart(duel);
            duel.Step(kPeriod);
            recorder.RecordStepEnd(duel);
            if (!recorder.IsRecording())
            {
                // Six hours recorded, the most a replay holds: a new recording goes on.
                state.PauseTiming();
                recorder = tevrak::cReplayRecorder{};
                if (recorder.Start(output, true).IsFailure())
                {
                    state.SkipWithError("the recording couldn't start again");
                    break;
                }
                state.ResumeTiming();
            }
        }
    }
    BENCHMARK(SimulationStepRecorded);
}

BENCHMARK_MAIN();

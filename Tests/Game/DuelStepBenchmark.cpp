// The cost of one simulation step of the duel, and of printing one state line as vantrel-sim does.

#include <DuelRunner.h>
#include <Game/cDuel.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{
    constexpr float kPeriod = 1.0f / 60.0f;

    // A demo-mode duel on the built data; the demo keeps both fighters busy round after round.
    bool MakeDemoDuel(tevrak::Sim::sSimulation& simulation)
    {
        if (tevrak::Sim::LoadInputData(simulation, VANTREL_DATA_DIR).IsFailure())
        {
            return false;
        }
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

    void SimulationStepWithPrinting(benchmark::State& state)
    {
        tevrak::Sim::sSimulation simulation;
        std::FILE* output = std::fopen("/dev/null", "w");
        if (!MakeDemoDuel(simulation) || output == nullptr)
        {
            state.SkipWithError("the built input data or /dev/null couldn't be opened");
            return;
        }
        static char buffer[1 << 16];
        std::setvbuf(output, buffer, _IOFBF, sizeof(buffer));
        for (auto _ : state)
        {
            tevrak::Sim::RunDuel(simulation, {}, 1, output);
        }
        std::fclose(output);
    }
    BENCHMARK(SimulationStepWithPrinting);
}

BENCHMARK_MAIN();

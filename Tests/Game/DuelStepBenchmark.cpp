// The cost of one simulation step of the duel, and of printing one state line as vantrel-sim does.

#include <DuelRunner.h>
#include <Game/cVantrel.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{
    constexpr float kPeriod = 1.0f / 60.0f;

    // A demo-mode game on the built data; the demo keeps both fighters busy round after round.
    bool MakeDemoGame(tevrak::cVantrel& game)
    {
        if (game.LoadInputData(VANTREL_DATA_DIR).IsFailure())
        {
            return false;
        }
        game.isDemoMode = true;
        game.ResetRound();
        return true;
    }

    void SimulationStep(benchmark::State& state)
    {
        tevrak::cVantrel game;
        if (!MakeDemoGame(game))
        {
            state.SkipWithError("the built input data couldn't be loaded");
            return;
        }
        for (auto _ : state)
        {
            game.isMoveLeftHeld = false;
            game.isMoveRightHeld = false;
            game.OnSimulationStep(kPeriod);
            benchmark::DoNotOptimize(game.player);
            benchmark::DoNotOptimize(game.enemy);
        }
        state.counters["rounds"] = static_cast<double>(game.playerRoundWins + game.enemyRoundWins);
    }
    BENCHMARK(SimulationStep);

    void SimulationStepWithPrinting(benchmark::State& state)
    {
        tevrak::cVantrel game;
        std::FILE* output = std::fopen("/dev/null", "w");
        if (!MakeDemoGame(game) || output == nullptr)
        {
            state.SkipWithError("the built input data or /dev/null couldn't be opened");
            return;
        }
        static char buffer[1 << 16];
        std::setvbuf(output, buffer, _IOFBF, sizeof(buffer));
        for (auto _ : state)
        {
            tevrak::Sim::RunDuel(game, {}, 1, output);
        }
        std::fclose(output);
    }
    BENCHMARK(SimulationStepWithPrinting);
}

BENCHMARK_MAIN();

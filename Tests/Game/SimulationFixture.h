#pragma once

#include "DuelFixture.h"

#include <DuelRunner.h>

namespace tevrak::test
{
    // The headless runner's simulation with its input data loaded from fixture files, at the start of a round.
    class cSimulationTest : public cFixtureDataTest
    {
    protected:
        void LoadData(const std::vector<sInputSpec>& inputs, uint8_t capacity = 4, bool duplicates = false) override
        {
            WriteDuelData("data", inputs, capacity, duplicates);
            ASSERT_EQ(Sim::LoadInputData(simulation, "data"), Results::Success);
            duel.ResetRound();
        }

        Sim::sSimulation simulation;
        cDuel& duel = simulation.duel;
    };
}

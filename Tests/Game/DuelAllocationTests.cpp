// Shows that the duel allocates nothing once it runs.

#include "SimulationFixture.h"

#include <Game/DuelScript.h>
#include <Support/AllocationCounter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace tevrak::test
{
    // Guards the test below: a counter that saw nothing would also report zero there.
    TEST(cDuelAllocations, TheCounterSeesAnAllocation)
    {
        cAllocationCount count;
        auto* value = new (std::nothrow) int(7);
        EXPECT_EQ(count.Stop(), 1u);
        delete value;
    }

    TEST_F(cSimulationTest, ThousandsOfStepsWithPressesDemoPlayAndPrintingAllocateNothing)
    {
        std::vector<sScriptEvent> script;
        std::string message;
        // The ranges up to 30000 outlast both runs together (200 + 20000 steps), so the input
        // never dries up while allocations are counted.
        ASSERT_EQ(ParseScript("0-30000 MoveLeft Held\n"
                                   "0-30000 LightAttack Pressed\n"
                                   "0-30000 Dodge Pressed\n"
                                   "0-30000 HeavyAttack Released\n"
                                   "900-930 Jump Pressed\n"
                                   "5000 Restart Pressed\n",
                      "script", script, message),
            Results::Success);
        std::FILE* output = std::fopen("/dev/null", "w");
        ASSERT_NE(output, nullptr);
        static char buffer[1 << 16];
        // Gives the stream a static buffer of 65536 bytes, so stdio needs none of its own; it must
        // outlive the stream, and static storage does.
        std::setvbuf(output, buffer, _IOFBF, sizeof(buffer));
        duel.isDemoMode = true;
        // The first frames open the log and warm the output stream up.
        Sim::RunDuel(simulation, script, 200, output);

        cAllocationCount count;
        Sim::RunDuel(simulation, script, 20000, output);
        // Stopped before the stream is closed, so that closing it stays out of the count.
        EXPECT_EQ(count.Stop(), 0u);
        std::fclose(output);

        // Proves that the run really fought and finished rounds; an idle duel could reach zero
        // allocations too.
        EXPECT_GT(duel.state.demoAttackCount, 100u);
        EXPECT_GT(duel.state.playerRoundWins + duel.state.enemyRoundWins, 2);
    }
}

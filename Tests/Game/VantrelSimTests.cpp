#include "DuelFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        struct sSimRun
        {
            int status = -1;
            std::string output;
            std::string errors;
        };

        // Runs vantrel-sim in the working folder; arguments are given to the shell as they stand.
        sSimRun RunSim(const std::string& arguments)
        {
            const std::string command =
                std::string("'") + VANTREL_SIM_PATH + "' " + arguments + " >sim.out 2>sim.err";
            const int result = std::system(command.c_str());
            sSimRun run;
            run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
            run.output = ReadWholeFile("sim.out");
            run.errors = ReadWholeFile("sim.err");
            return run;
        }

        class cVantrelSimTest : public ::testing::Test
        {
        protected:
            cScopedWorkingDirectory directory;
        };
    }

    TEST_F(cVantrelSimTest, ItRunsTheBuiltDataWithAScriptOneLinePerFrame)
    {
        WriteWholeFile("s.txt", "0 Dodge Pressed\n");
        const sSimRun run = RunSim("--script s.txt --frames 2");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        const std::vector<std::string> lines = SplitLines(run.output);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("{\"step\":1,\"player\":{\"state\":\"Dodge\",", 0), 0u) << lines[0];

        EXPECT_EQ(SplitLines(RunSim("").output).size(), 600u) << "600 frames by default";
        EXPECT_EQ(RunSim("--frames 0").output, "");
    }

    TEST_F(cVantrelSimTest, TheSameArgumentsPrintTheSameDuel)
    {
        WriteWholeFile("s.txt", "0-2999 MoveLeft Held\n100-140 HeavyAttack Pressed\n500 Restart Pressed\n");
        const sSimRun first = RunSim("--demo --frames 3000 --script s.txt");
        const sSimRun second = RunSim("--demo --frames 3000 --script s.txt");
        ASSERT_EQ(first.status, 0) << first.errors;
        EXPECT_EQ(SplitLines(first.output).size(), 3000u);
        EXPECT_EQ(first.output, second.output);
    }

    TEST_F(cVantrelSimTest, BadArgumentsGiveTheUsageAndStatusTwo)
    {
        for (const char* arguments : {"--bogus", "--frames", "--frames -1", "--frames 1x", "--frames ''",
                 "--frames 99999999999999999999", "extra", "--script"})
        {
            const sSimRun run = RunSim(arguments);
            EXPECT_EQ(run.status, 2) << arguments;
            EXPECT_EQ(run.output, "") << arguments;
            EXPECT_NE(run.errors.find("usage: vantrel-sim [--demo] [--frames N] [--script FILE] [--data DIR]"),
                std::string::npos) << arguments;
        }
        const sSimRun help = RunSim("--help");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.output.rfind("usage: vantrel-sim", 0), 0u);
    }

    TEST_F(cVantrelSimTest, ABadScriptIsNamedWithItsLineAndNothingRuns)
    {
        WriteWholeFile("bad.txt", "0 Jump Pressed\n1 Kick Pressed\n");
        const sSimRun run = RunSim("--script bad.txt");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "vantrel-sim: bad.txt:2: unknown action \"Kick\"\n");

        const sSimRun missing = RunSim("--script nowhere.txt");
        EXPECT_EQ(missing.status, 2);
        EXPECT_EQ(missing.output, "");
        EXPECT_NE(missing.errors.find("nowhere.txt"), std::string::npos) << missing.errors;
    }

    TEST_F(cVantrelSimTest, DataThatFailsToLoadGivesItsMessageAndStatusOne)
    {
        const sSimRun missing = RunSim("--data nowhere");
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.output, "");
        EXPECT_NE(missing.errors.find(
            "vantrel-sim: The input buffer file nowhere/InputBuffers/combat.inputbuffer couldn't be loaded: "),
            std::string::npos) << missing.errors;

        WriteDuelData("fixture", kDuelInputs);
        WriteWholeFile("fixture/Input/duel.input", "INPT");
        const sSimRun badBindings = RunSim("--data fixture");
        EXPECT_EQ(badBindings.status, 1);
        EXPECT_NE(badBindings.errors.find("vantrel-sim: The key bindings couldn't be loaded: "), std::string::npos)
            << badBindings.errors;

        WriteDuelData("fixture", kDuelInputs);
        EXPECT_EQ(RunSim("--data fixture --frames 1").status, 0);
    }
}

/*
 * Runs whole duels from scripts and checks the lines printed for them, one JSON object a step. A
 * run parses its script, starts a new round, prints into a file in the test's folder and reads the
 * lines back; small text helpers then pick single values or the order of states out of them. A
 * script counts frames from 0 and the lines count steps from 1, so an event in frame 30 first
 * shows in step 31, which is line index 30.
 */
#include "SimulationFixture.h"

#include <Game/DuelScript.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        // The value of one key of a state line: of the top-level object when object is "", else of the
        // "player" or "enemy" object. Strings keep their quotes.
        std::string Field(const std::string& line, const std::string& object, const std::string& key)
        {
            // With no object the search covers the whole line and takes the first match, so it
            // suits keys that neither fighter has; "health" would give the player's.
            size_t start = 0;
            size_t end = line.size();
            if (!object.empty())
            {
                start = line.find("\"" + object + "\":{");
                if (start == std::string::npos)
                {
                    return "(no " + object + ")";
                }
                // The first closing brace ends the object, which holds as long as a fighter's
                // object has no object inside it.
                end = line.find('}', start);
            }
            // The quotes and the colon keep "state" from matching "stateTime".
            const std::string marker = "\"" + key + "\":";
            const size_t at = line.find(marker, start);
            // A match beyond the object's end belongs to something else: asking the player for
            // "decisionTime" would otherwise give the enemy's.
            if (at == std::string::npos || at > end)
            {
                return "(no " + key + ")";
            }
            const size_t valueStart = at + marker.size();
            // A list holds commas of its own, so it is read up to and including its bracket; other
            // values end before the next comma or brace.
            const size_t valueEnd = line[valueStart] == '[' ? line.find(']', valueStart) + 1
                                                            : line.find_first_of(",}", valueStart);
            return line.substr(valueStart, valueEnd - valueStart);
        }

        // The player's or enemy's states over a run, each run of equal states shown once.
        std::vector<std::string> StateSequence(const std::vector<std::string>& lines, const std::string& object)
        {
            std::vector<std::string> states;
            for (const std::string& line : lines)
            {
                const std::string state = Field(line, object, "state");
                // Compared with the last state kept, not with all of them, so Idle, Idle, Dodge,
                // Idle becomes Idle, Dodge, Idle.
                if (states.empty() || states.back() != state)
                {
                    states.push_back(state);
                }
            }
            return states;
        }

        // Runs a new round of the simulation with a script and gives the printed lines.
        std::vector<std::string> RunRound(Sim::sSimulation& simulation, const std::string& script, uint64_t frames,
            bool isDemo)
        {
            std::vector<sScriptEvent> events;
            std::string message;
            // EXPECT and not ASSERT, here and for the file, because ASSERT returns without a value
            // and this function has to return one. That is why a null file is handled separately
            // below.
            EXPECT_EQ(ParseScript(script, "script", events, message), Results::Success) << message;
            simulation.duel.isDemoMode = isDemo;
            simulation.duel.ResetRound();
            // Printed into a file of the test's own working folder, in binary mode as the runner's output is.
            std::FILE* const output = std::fopen("duel.out", "wb");
            EXPECT_NE(output, nullptr);
            if (output == nullptr)
            {
                return {};
            }
            Sim::RunDuel(simulation, events, frames, output);
            // Closed before reading, so that buffered lines reach the file.
            std::fclose(output);
            return SplitLines(ReadWholeFile("duel.out"));
        }

        class cDuelRunnerTest : public cSimulationTest
        {
        protected:
            std::vector<std::string> Run(const std::string& script, uint64_t frames, bool isDemo = false)
            {
                return RunRound(simulation, script, frames, isDemo);
            }
        };
    }

    TEST_F(cDuelRunnerTest, EveryStepPrintsOneLineWithTheStateInAFixedShape)
    {
        const std::vector<std::string> lines = Run("", 3);
        ASSERT_EQ(lines.size(), 3u);
        // Searching from position 0 only asks whether the line begins with this text. Floats are
        // printed with up to nine significant digits, enough to tell any two apart. After one step
        // of 1/60 s the enemy has walked 0.025, from 2.5 to 2.4749999.
        EXPECT_EQ(lines[0].rfind("{\"step\":1,\"player\":{\"state\":\"Idle\",\"stateTime\":0.0166666675,\"x\":-2.5,"
            "\"jumpHeight\":0,\"lunge\":0,\"health\":5,\"hurtFlashTime\":0},\"enemy\":{\"state\":\"Idle\","
            "\"stateTime\":0.0166666675,\"x\":2.4749999,\"lunge\":0,\"decisionTime\":1.1833334,"
            "\"windupDuration\":0.600000024,\"health\":12,\"stateFlag\":false,\"strikeCount\":0,"
            "\"hurtFlashTime\":0},\"hitStopTime\":0,\"sparkTime\":0,\"playerRoundWins\":0,\"enemyRoundWins\":0,"
            "\"queue\":[]}", 0), 0u) << lines[0];
        EXPECT_EQ(lines[0].back(), '}');
        EXPECT_EQ(Field(lines[2], "", "step"), "3");
    }

    struct sCheck
    {
        // Counted from 1, like the step in the line.
        int step;
        const char* object;
        const char* key;
        const char* expected;  // the value exactly, or its beginning when this ends in '*'

        bool Matches(const std::string& value) const
        {
            const std::string wanted = expected;
            if (!wanted.empty() && wanted.back() == '*')
            {
                // Compares the beginning only, for sums of many float steps whose last digits
                // don't matter: "-1.96666*" accepts any digits after that.
                return value.rfind(wanted.substr(0, wanted.size() - 1), 0) == 0;
            }
            return value == wanted;
        }
    };

    struct sScenario
    {
        // Becomes the end of the test's name, so it has to be unique and made of letters and
        // digits.
        const char* name;
        const char* script;
        int frames;
        // The states in order with repeats merged, each in the quotes it is printed with.
        std::vector<std::string> playerStates;
        std::vector<sCheck> checks;

        // GoogleTest finds this through the argument's type and shows the name where it would
        // otherwise print the struct's bytes.
        friend void PrintTo(const sScenario& scenario, std::ostream* stream) { *stream << scenario.name; }
    };

    class cScriptScenarioTest : public cDuelRunnerTest, public ::testing::WithParamInterface<sScenario>
    {
    };

    TEST_P(cScriptScenarioTest, TheScriptPlaysOutAsExpected)
    {
        const sScenario& scenario = GetParam();
        const std::vector<std::string> lines = Run(scenario.script, static_cast<uint64_t>(scenario.frames));
        // Stops here if lines are missing, as the checks below index into them.
        ASSERT_EQ(lines.size(), static_cast<size_t>(scenario.frames));
        EXPECT_EQ(StateSequence(lines, "player"), scenario.playerStates);
        for (const sCheck& check : scenario.checks)
        {
            const std::string value = Field(lines.at(static_cast<size_t>(check.step - 1)), check.object, check.key);
            EXPECT_TRUE(check.Matches(value))
                << "step " << check.step << ", " << check.object << "." << check.key << " is " << value;
        }
    }

    // Some numbers worked out: ten frames of MoveRight Held move the player from -2.5 to -1.96666,
    // which is 10 * 3.2 / 60, while Pressed and Released move nothing. The dodge carries the
    // player 1.5 back, to about -4. A jump pressed in frame 10 is queued in step 11 and lasts 0.25
    // s, or 15 steps, so it is still there in step 24 and gone by step 27. A repeated press moves
    // to the end of the queue, which leaves HeavyAttack ahead of LightAttack.
    INSTANTIATE_TEST_SUITE_P(Scripts, cScriptScenarioTest, ::testing::Values(
        sScenario{"QueuedLightFollowsHeavyWithoutAnIdleStep",
            "0 HeavyAttack Pressed\n30 LightAttack Pressed\n0-99 MoveRight Held\n", 100,
            {"\"HeavyAttack\"", "\"LightAttack\"", "\"Idle\""},
            {{31, "player", "state", "\"HeavyAttack\""}, {31, "", "queue", "[\"LightAttack\"]"},
                {60, "player", "x", "-2.5"}, {100, "player", "state", "\"Idle\""}}},
        sScenario{"DuplicatePressesInOneFrame",
            "0 LightAttack Pressed\n1 LightAttack Pressed\n1 HeavyAttack Pressed\n1 LightAttack Pressed\n", 3,
            {"\"LightAttack\""}, {{2, "", "queue", "[\"HeavyAttack\",\"LightAttack\"]"}}},
        sScenario{"DodgeCancelAfterAMiss", "0 LightAttack Pressed\n3 Dodge Pressed\n", 40,
            {"\"LightAttack\"", "\"Dodge\"", "\"Idle\""},
            {{8, "player", "state", "\"LightAttack\""}, {8, "", "queue", "[\"Dodge\"]"},
                {9, "player", "state", "\"Dodge\""}, {9, "", "queue", "[]"}, {40, "player", "x", "-3.99999*"}}},
        sScenario{"OnlyHeldEventsWalk",
            "0-9 MoveRight Pressed\n0-9 MoveRight Released\n10-19 MoveRight Held\n20-29 MoveLeft Pressed\n", 30,
            {"\"Idle\""},
            {{10, "player", "x", "-2.5"}, {20, "player", "x", "-1.96666*"}, {30, "player", "x", "-1.96666*"}}},
        sScenario{"JumpAndExpiry", "0 Jump Pressed\n10 Jump Pressed\n", 60, {"\"Jump\"", "\"Idle\""},
            {{19, "player", "jumpHeight", "1.5*"}, {24, "", "queue", "[\"Jump\"]"}, {27, "", "queue", "[]"},
                {60, "player", "jumpHeight", "0"}}},
        sScenario{"QuitIsIgnored", "0 Quit Pressed\n0 SwapLayout Pressed\n", 5, {"\"Idle\""}, {}}),
        [](const auto& testCase) { return std::string(testCase.param.name); });

    TEST_F(cDuelRunnerTest, ARestartDuringHitStopGivesAMovingNewRoundInTheNextStep)
    {
        // A run without input finds the first step with a hit; since runs repeat exactly, the
        // scripted run below is hit in the same step.
        const std::vector<std::string> plain = Run("", 400);
        size_t hit = 0;
        while (hit < plain.size() && Field(plain[hit], "", "hitStopTime") == "0")
        {
            ++hit;
        }
        ASSERT_LT(hit, plain.size()) << "the enemy's strike hits a player who stands still";
        ASSERT_EQ(Field(plain[hit], "player", "health"), "4");

        // Line `hit` is step hit + 1, printed after frame `hit`: restart in the next frame.
        const std::vector<std::string> lines = Run(std::to_string(hit + 1) + " Restart Pressed\n", 400);
        // Nothing differs up to the hit, so the restart alone accounts for the next line.
        EXPECT_EQ(lines[hit], plain[hit]);
        const std::string& restarted = lines[hit + 1];
        EXPECT_EQ(Field(restarted, "", "hitStopTime"), "0");
        EXPECT_EQ(Field(restarted, "player", "health"), "5");
        EXPECT_EQ(Field(restarted, "player", "state"), "\"Idle\"");
        EXPECT_EQ(Field(restarted, "enemy", "health"), "12");
        // One period and not zero: the new round has already taken a step instead of sitting out
        // the old hit-stop.
        EXPECT_EQ(Field(restarted, "enemy", "stateTime"), "0.0166666675");
        EXPECT_EQ(Field(restarted, "", "enemyRoundWins"), "0");
    }

    TEST_F(cDuelRunnerTest, ALayoutSwapInAScriptIsCarriedOutBeforeTheStep)
    {
        // The swap in frame 0 goes to B and the one in frame 3 back to A. If both presses in frame
        // 0 counted, three swaps would end on B.
        Run("0 SwapLayout Pressed\n0 SwapLayout Pressed\n3 SwapLayout Pressed\n", 5);
        EXPECT_FALSE(simulation.isLayoutB) << "two presses in one frame swap once";
        const std::string log = ReadLog();
        EXPECT_NE(log.find("Switched to key layout B\nSwitched to key layout A\n"), std::string::npos) << log;
    }

    TEST_F(cDuelRunnerTest, TheDemoPlaysRoundAfterRoundTheSameWayEveryTime)
    {
        // 12000 steps are 200 seconds of play, enough for several rounds, so the demo's own
        // restarts are covered too.
        const std::vector<std::string> first = Run("", 12000, true);
        ASSERT_EQ(first.size(), 12000u);
        const std::string& last = first.back();
        EXPECT_GE(std::stoi(Field(last, "", "playerRoundWins")) + std::stoi(Field(last, "", "enemyRoundWins")), 4);

        // A second simulation, loaded from the same files, has to print the very same lines.
        // Anything a run took from outside the data and the script, such as a clock, would show up
        // as a difference.
        Sim::sSimulation other;
        ASSERT_EQ(Sim::LoadInputData(other, "data"), Results::Success);
        EXPECT_EQ(RunRound(other, "", 12000, true), first);
    }
}

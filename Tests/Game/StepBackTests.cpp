// Stepping back: the duel goes back to exactly where it was a step before, played forward again with the same
// keys it comes out the same at every step, and its replay is the one of the timeline played last.

#include "DuelFixture.h"
#include "RandomScripts.h"

#include <Game/DuelChecksum.h>
#include <Game/cReplayFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        // Where a run goes back: after step `at`, `count` steps, paused or while the duel runs.
        struct sDetour
        {
            uint32_t at;
            uint32_t count;
            bool isPaused;
        };

        class cStepBackTest : public cSessionTest
        {
        protected:
            // A session of its own on the fixture's data, at the start of a round, recording into output.
            void StartRecordedSession(cDuelSession& other, cMemoryOutput& output, const bool isDemo)
            {
                Input::cKeyBindings bindings{keys};
                ASSERT_EQ(other.LoadInputData("data", bindings, [](int32_t, Input::eEvent, void*) {}, nullptr),
                    Results::Success);
                other.ArrangeDuel().isDemoMode = isDemo;
                other.StartRound();
                ASSERT_EQ(other.RecordInto(output), Results::Success);
            }

            // One frame with one step, as the game runs them: the frame's events, then the step.
            static void Frame(cDuelSession& other, const std::vector<sEvent>& events)
            {
                other.BeginFrameInput();
                for (const sEvent& event : events)
                {
                    other.OnAction(event.action, event.event);
                }
                sStepOutcome outcome;
                other.Step(kPeriod, outcome);
            }

            // Goes back count steps: paused, a press for each; running, the key held for as many frames.
            static void GoBack(cDuelSession& other, const uint32_t count, const bool isPaused)
            {
                if (isPaused)
                {
                    other.OnAction(eAction::Pause, Input::eEvent::Pressed);
                }
                for (uint32_t i = 0; i < count; ++i)
                {
                    Frame(other, {{eAction::StepBack, isPaused ? Input::eEvent::Pressed : Input::eEvent::Held}});
                }
                if (isPaused)
                {
                    other.OnAction(eAction::Pause, Input::eEvent::Pressed);
                }
            }

            // Plays the script through with the detours, each step forward adding what it left to the play;
            // steps played again overwrite what they left before.
            void PlayWithDetours(cDuelSession& other, const tScript& script, const std::vector<sDetour>& detours,
                sPlay& play)
            {
                play.checksums.assign(script.size(), 0);
                uint32_t step = 0;
                size_t next = 0;
                while (step < script.size())
                {
                    Frame(other, script[step]);
                    ++step;
                    play.checksums[step - 1] = GetDuelChecksum(other.GetDuel().state);
                    if (next < detours.size() && detours[next].at == step)
                    {
                        GoBack(other, detours[next].count, detours[next].isPaused);
                        step -= detours[next].count;
                        ++next;
                    }
                }
                other.Finish();
            }

            // A straight run and one with the detours give the same checksum at every step and the same replay.
            void ExpectDetoursLeaveNoTrace(const tScript& script, const std::vector<sDetour>& detours, bool isDemo)
            {
                cMemoryOutput straightReplay;
                cDuelSession straight;
                StartRecordedSession(straight, straightReplay, isDemo);
                sPlay straightPlay;
                PlayWithDetours(straight, script, {}, straightPlay);

                cMemoryOutput detourReplay;
                cDuelSession detoured;
                StartRecordedSession(detoured, detourReplay, isDemo);
                sPlay detourPlay;
                PlayWithDetours(detoured, script, detours, detourPlay);

                for (size_t step = 0, mismatches = 0; step < script.size() && mismatches < 3; ++step)
                {
                    if (detourPlay.checksums[step] != straightPlay.checksums[step])
                    {
                        ++mismatches;
                        ADD_FAILURE() << "step " << step + 1;
                    }
                }
                EXPECT_GT(detourReplay.takeBackCount, 0) << "a detour should reach back past a written piece";
                const std::vector<std::string> straightLines = SplitLines(straightReplay.text);
                const std::vector<std::string> detourLines = SplitLines(detourReplay.text);
                EXPECT_EQ(detourLines.size(), straightLines.size());
                for (size_t i = 0; i < std::min(detourLines.size(), straightLines.size()); ++i)
                {
                    if (detourLines[i] != straightLines[i])
                    {
                        ADD_FAILURE() << "the replays part at line " << i + 1 << ":\n"
                                      << straightLines[i] << "\n" << detourLines[i];
                        break;
                    }
                }
            }
        };
    }

    TEST_F(cStepBackTest, TheDemoSteppedBackAndPlayedAgainComesOutTheSameAndSoDoesItsReplay)
    {
        // Back over hit-stops, rounds' ends and restarts, over written pieces of the replay, and to the start.
        const tScript script(3 * 60 * 60);
        ExpectDetoursLeaveNoTrace(script,
            {{1, 1, true}, {400, 120, false}, {1000, 600, true}, {1650, 2, true}, {4000, 599, false}, {5000, 1, false},
                {5001, 5001 - 4401, true}},
            true);
    }

    TEST_F(cStepBackTest, RandomPlaySteppedBackAndPlayedAgainComesOutTheSameAndSoDoesItsReplay)
    {
        for (const uint32_t seed : {3u, 11u, 2027u})
        {
            SCOPED_TRACE("seed " + std::to_string(seed));
            ExpectDetoursLeaveNoTrace(RandomScript(seed, 2400),
                {{5, 5, false}, {301, 2, true}, {700, 450, false}, {1900, 600, true}, {1901, 1, false}}, false);
        }
    }

    TEST_F(cStepBackTest, GoesBackNoFurtherThanTenSecondsNorBeforeTheFirstStep)
    {
        Press(eAction::Pause);
        Frame(session, {{eAction::StepBack, Input::eEvent::Pressed}});
        EXPECT_EQ(duel.state.clock, 0.0f) << "nothing to go back to";
        Press(eAction::Pause);

        std::vector<sDuelState> states(1, duel.state);
        for (int step = 0; step < 700; ++step)
        {
            Frame(session, {});
            states.push_back(duel.state);
        }
        GoBack(session, 650, false);
        EXPECT_EQ(GetDuelChecksum(duel.state), GetDuelChecksum(states[100]));
        EXPECT_EQ(duel.state.clock, states[100].clock);
    }

    TEST_F(cStepBackTest, PausedAPressStepsBackOnceAndHoldingItRepeatsAfterAMoment)
    {
        std::vector<float> clocks(1, duel.state.clock);
        for (int step = 0; step < 100; ++step)
        {
            Frame(session, {});
            clocks.push_back(duel.state.clock);
        }
        Press(eAction::Pause);
        Frame(session, {{eAction::StepBack, Input::eEvent::Pressed}, {eAction::StepBack, Input::eEvent::Held}});
        EXPECT_EQ(duel.state.clock, clocks[99]);
        Frame(session, {});
        EXPECT_EQ(duel.state.clock, clocks[99]) << "released, it stays";

        Frame(session, {{eAction::StepBack, Input::eEvent::Pressed}, {eAction::StepBack, Input::eEvent::Held}});
        for (uint32_t step = 0; step < cDuelSession::kStepsBeforeStepBackRepeats; ++step)
        {
            Frame(session, {{eAction::StepBack, Input::eEvent::Held}});
        }
        EXPECT_EQ(duel.state.clock, clocks[98]);
        for (int step = 0; step < 10; ++step)
        {
            Frame(session, {{eAction::StepBack, Input::eEvent::Held}});
        }
        EXPECT_EQ(duel.state.clock, clocks[88]);
        EXPECT_TRUE(session.IsPaused());
    }

    TEST_F(cStepBackTest, WatchingAReplayTheKeyLeavesTheDuelToTheFile)
    {
        ASSERT_NO_FATAL_FAILURE(Watch("# vantrel replay 1\n5 Jump Pressed\n"));
        Step(3);
        Frame(session, {{eAction::StepBack, Input::eEvent::Pressed}, {eAction::StepBack, Input::eEvent::Held}});
        EXPECT_EQ(session.GetReplayPlayer().GetStepIndex(), 4u);
    }

    TEST(ReplayRecorderStepBack, AnOutputThatCantTakeBackStopsTheRecordingWithWhatItHad)
    {
        struct cKeepingOutput final : iReplayOutput
        {
            bool Write(const char* data, size_t size) override
            {
                text.append(data, size);
                return true;
            }
            std::string text;
        } output;
        cDuel duel;
        cReplayRecorder recorder;
        ASSERT_EQ(recorder.Start(output, false), Results::Success);
        for (uint32_t step = 0; step < cReplayRecorder::kStepsBetweenWrites + 10; ++step)
        {
            recorder.RecordStepStart(duel);
            recorder.RecordStepEnd(duel);
        }
        // The buffer went out after step 300: back to it the buffer alone is cut, past it the output is asked.
        const std::string written = output.text;
        int dropCount = 0;
        while (recorder.DropLastStep())
        {
            ++dropCount;
        }
        EXPECT_EQ(dropCount, 10);
        EXPECT_FALSE(recorder.IsRecording());
        EXPECT_EQ(output.text, written);
    }

    TEST(ReplayRecorderStepBack, AReplayFileCutBackGoesOnFromTheCut)
    {
        cScopedWorkingDirectory directory;
        std::string reason;
        cReplayFile file;
        ASSERT_EQ(file.Create(reason), Results::Success) << reason;
        ASSERT_TRUE(file.Write("# vantrel replay 1\n12 Jump Pressed\n", 35));
        EXPECT_TRUE(file.TakeBack(19));
        EXPECT_TRUE(file.Write("3 Dodge Pressed\n", 16));
        file.Close();
        EXPECT_EQ(ReadWholeFile(file.GetPath()), "# vantrel replay 1\n3 Dodge Pressed\n");
    }
}

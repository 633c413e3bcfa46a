// Watching a replay: every kind of seek shows the duel as a straight run to the step shows it, silently; the
// speed's limits; the run still judges the replay as recorded after seeks; taking the fighter over goes on live
// from the step shown, recording a replay that starts there and plays back as recorded.

#include "DuelFixture.h"

#include <Game/DuelChecksum.h>
#include <Game/Replay.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        // The seek tests count on this length: a seek from step 900 is cut short at 1000, as a
        // full 300 steps would reach 1200.
        constexpr uint32_t kRecordedSteps = 1000;

        // SetUp leaves the inherited session playing the replay from step 0. The tests then move
        // it about and compare the duel with checksums taken from a second session that never
        // seeks.
        class cReplaySeekTest : public cSessionTest, public ::testing::WithParamInterface<bool>
        {
        protected:
            // The demo's replay (with the parameter) or one of randomised presses, recorded by a session of its
            // own; then, in another, every step's checksum of a straight run through it.
            void SetUp() override
            {
                cSessionTest::SetUp();
                cMemoryOutput output;
                {
                    cDuelSession recording;
                    Input::cKeyBindings bindings{keys};
                    ASSERT_EQ(recording.LoadInputData("data", bindings, [](int32_t, Input::eEvent, void*) {}, nullptr),
                        Results::Success);
                    // The mode is set before the round starts and before recording begins, so the
                    // whole replay is played in the mode the parameter asks for.
                    recording.ArrangeDuel().isDemoMode = GetParam();
                    recording.StartRound();
                    ASSERT_EQ(recording.RecordInto(output), Results::Success);
                    // The seed is fixed and the numbers are used raw: the standard fixes this
                    // generator's output but not that of its distributions, so a failing script
                    // run fails again with the same presses.
                    std::mt19937 random(33);
                    constexpr eAction kPresses[] = {eAction::LightAttack, eAction::HeavyAttack, eAction::Dodge,
                        eAction::Jump, eAction::Restart};
                    sStepOutcome outcome;
                    for (uint32_t step = 0; step < kRecordedSteps; ++step)
                    {
                        recording.BeginFrameInput();
                        // About one step in four holds a direction and one in nine gets a press,
                        // so roughly 250 and 110 over the recording. In the demo run neither is
                        // sent, as the parameter is tested first.
                        if (!GetParam() && random() % 4 == 0)
                        {
                            recording.OnAction(random() % 2 == 0 ? eAction::MoveLeft : eAction::MoveRight,
                                Input::eEvent::Held);
                        }
                        if (!GetParam() && random() % 9 == 0)
                        {
                            recording.OnAction(kPresses[random() % std::size(kPresses)], Input::eEvent::Pressed);
                        }
                        recording.Step(kPeriod, outcome);
                    }
                    // The recording is ended inside the scope, before its text is copied below.
                    // The output is declared outside the scope so that it outlives the session
                    // writing to it.
                    recording.Finish();
                }
                replayText = output.text;

                cDuelSession straight;
                Input::cKeyBindings bindings{keys};
                ASSERT_EQ(straight.LoadInputData("data", bindings, [](int32_t, Input::eEvent, void*) {}, nullptr),
                    Results::Success);
                straight.StartRound();
                ASSERT_EQ(straight.PlayReplay(Parse()), Results::Success);
                sStepOutcome outcome;
                // The state before the first step goes in as entry 0, so that entry n is the state
                // after n steps. That makes 1001 entries for 1000 steps.
                checksums.push_back(GetDuelChecksum(straight.GetDuel().state));
                soundsAfter.push_back(0);
                // The call that finds no step left returns false and adds no entry, which the size
                // check below relies on.
                while (straight.Step(kPeriod, outcome))
                {
                    checksums.push_back(GetDuelChecksum(straight.GetDuel().state));
                    // A running count, so a difference tells how many steps in a range made a
                    // sound: with 2 at step 100 and 5 at step 400, three of the steps 101 to 400
                    // did.
                    soundsAfter.push_back(soundsAfter.back() + (outcome.sounds != 0 ? 1 : 0));
                }
                ASSERT_EQ(checksums.size(), kRecordedSteps + 1);

                duel.ResetRound();
                ASSERT_EQ(session.PlayReplay(Parse()), Results::Success);
            }

            sReplay Parse() const
            {
                sReplay replay;
                std::string message;
                // An ASSERT can't be used here, because it returns nothing from a function that
                // must return a replay. A failed parse is reported and the test goes on.
                EXPECT_EQ(ParseReplay(replayText, "seek", replay, message), Results::Success) << message;
                return replay;
            }

            uint32_t Shown() const { return session.GetReplayPlayer().GetStepIndex(); }

            // The duel shows step `expected` exactly as the straight run did.
            ::testing::AssertionResult ShowsStep(uint32_t expected) const
            {
                // The index is checked as well as the state, since two different steps may have
                // the same checksum. `expected` must not exceed kRecordedSteps, the last entry.
                if (Shown() != expected)
                {
                    return ::testing::AssertionFailure() << "step " << Shown() << " shown";
                }
                if (GetDuelChecksum(duel.state) != checksums[expected])
                {
                    return ::testing::AssertionFailure() << "the state differs from the straight run's";
                }
                return ::testing::AssertionSuccess();
            }

            // One frame holding the action, with its step.
            void HoldFor(eAction action, int frames)
            {
                for (int frame = 0; frame < frames; ++frame)
                {
                    session.BeginFrameInput();
                    session.OnAction(action, Input::eEvent::Held);
                    Step();
                }
                // Begins a frame without the action, so that steps taken after this call no longer
                // see it held.
                session.BeginFrameInput();
            }

            std::string replayText;
            std::vector<uint64_t> checksums;    // after each number of steps
            std::vector<uint32_t> soundsAfter;  // the steps that made a sound, up to each
        };
    }

    TEST_P(cReplaySeekTest, EverySeekShowsTheStepAsAStraightRunDoesAndTheReplayStillJudgesAsRecorded)
    {
        Step(100);
        ASSERT_TRUE(ShowsStep(100));
        // Without a sound in this range, the silence expected of the first seek below would prove
        // nothing.
        ASSERT_GT(soundsAfter[400], soundsAfter[100]) << "the steps seeking runs make sounds";
        struct sSeek
        {
            const char* what;
            eAction action;
            uint32_t expected;
        };
        // The order matters, as each seek starts where the one before ended. From step 100, 300
        // forward gives 400, then 700, then back to 400. Back from 0 stays at 0, and 900 plus 300
        // stops at 1000.
        const sSeek seeks[] = {
            {"forward past what was watched", eAction::SeekForward, 400},
            {"forward again", eAction::SeekForward, 700},
            {"back, between two kept states", eAction::SeekBack, 400},
            {"to the start", eAction::SeekStart, 0},
            {"back from the start", eAction::SeekBack, 0},
            {"forward over watched steps", eAction::SeekForward, 300},
            {"forward, from a kept state", eAction::SeekForward, 600},
            {"forward past what was watched again", eAction::SeekForward, 900},
            {"forward no further than the end", eAction::SeekForward, kRecordedSteps},
            {"back from the end", eAction::SeekBack, kRecordedSteps - 300},
        };
        for (const sSeek& seek : seeks)
        {
            SCOPED_TRACE(seek.what);
            Press(seek.action);
            sStepOutcome outcome;
            // Every bit is set beforehand, so a zero afterwards shows that the seek cleared the
            // sounds and didn't just leave them alone.
            outcome.sounds = ~0u;
            EXPECT_TRUE(session.Step(kPeriod, outcome));
            EXPECT_EQ(outcome.sounds, 0u) << "a seek is silent";
            EXPECT_TRUE(ShowsStep(seek.expected));
        }
        // Two presses in one frame add up.
        Press(eAction::SeekBack);
        // Both are pressed before the step that carries them out: from 700, two jumps of 300 back
        // give 100.
        Press(eAction::SeekBack);
        Step();
        EXPECT_TRUE(ShowsStep(kRecordedSteps - 900));

        Press(eAction::SeekForward);
        Press(eAction::SeekForward);
        Press(eAction::SeekForward);
        // Four jumps from 100 would reach 1300, so they stop at 1000. The judgement below then
        // covers a run that has jumped both ways many times.
        Press(eAction::SeekForward);
        Step(2);
        EXPECT_EQ(Shown(), kRecordedSteps);
        sReplayVerdict verdict;
        EXPECT_TRUE(session.GetReplayPlayer().GetReplay().hasEnd);
        EXPECT_TRUE(const_cast<cReplayPlayer&>(session.GetReplayPlayer()).Judge(duel, verdict))
            << "at step " << verdict.checkedStep << " " << verdict.endDifference.field;
    }

    TEST_P(cReplaySeekTest, PausedTheStepKeysStepOnceAndScrubWhenHeldButNeverBeforeTheStart)
    {
        Step(130);
        Press(eAction::Pause);
        Step(5);
        ASSERT_TRUE(ShowsStep(130));
        Press(eAction::FrameStep);
        Step();
        EXPECT_TRUE(ShowsStep(131));
        for (int i = 0; i < 3; ++i)
        {
            Press(eAction::StepBack);
            Step();
        }
        EXPECT_TRUE(ShowsStep(128)) << "back over a kept state";

        // Held: a step for the press, then once held for a moment, one a step.
        constexpr uint32_t kRepeats = 50 - cDuelSession::kStepsBeforeStepBackRepeats;
        // The 50 held frames include the one that carries out the press. If the wait before
        // repeating were 20 frames, 30 would repeat, and the duel would go from 128 to 97.
        Press(eAction::StepBack);
        HoldFor(eAction::StepBack, 50);
        EXPECT_TRUE(ShowsStep(128 - 1 - kRepeats));
        Step(10);
        EXPECT_TRUE(ShowsStep(128 - 1 - kRepeats)) << "released, the scrub stops";
        Press(eAction::FrameStep);
        HoldFor(eAction::FrameStep, 50);
        // Coming back to 128 exactly means that a held frame step waits as long as a held step
        // back before it repeats.
        EXPECT_TRUE(ShowsStep(128));

        Press(eAction::SeekStart);
        Step();
        Press(eAction::StepBack);
        // Many more steps back than there are steps to undo. The index is unsigned, so one step
        // below 0 would show as a huge number.
        HoldFor(eAction::StepBack, 50);
        EXPECT_TRUE(ShowsStep(0));
        EXPECT_TRUE(session.IsPaused()) << "seeking keeps the pause";
    }

    TEST_P(cReplaySeekTest, TheSpeedHalvesAndDoublesFromAQuarterToFourTimesAndItsStepsAreHeard)
    {
        // Two presses reach four times the speed, by way of double, and the other three must
        // change nothing. The shift is a power of two, read here before any step has run.
        for (int press = 0; press < 5; ++press)
        {
            Press(eAction::SpeedUp);
        }
        EXPECT_EQ(session.GetSpeedShift(), cDuelSession::kFastestSpeedShift);
        Step(10);
        EXPECT_TRUE(ShowsStep(40)) << "four steps each";
        Press(eAction::SlowDown);
        Step(10);
        EXPECT_TRUE(ShowsStep(60));
        // From double speed three presses reach a quarter, and 40 calls then make 10 steps.
        for (int press = 0; press < 5; ++press)
        {
            Press(eAction::SlowDown);
        }
        EXPECT_EQ(session.GetSpeedShift(), cDuelSession::kSlowestSpeedShift);
        Step(40);
        EXPECT_TRUE(ShowsStep(70)) << "a step every four";
        // Two presses bring a quarter back to normal speed, so the surplus presses at the limit
        // weren't stored up.
        Press(eAction::SpeedUp);
        Press(eAction::SpeedUp);
        Step(5);
        EXPECT_TRUE(ShowsStep(75));

        // At four times, the sounds of all four steps of a call are heard.
        Press(eAction::SpeedUp);
        Press(eAction::SpeedUp);
        uint32_t heardCalls = 0;
        sStepOutcome outcome;
        // From step 75 there are 925 steps left, which four doesn't divide: after 231 full calls
        // the last has one step to run and must stop at 1000.
        while (Shown() < kRecordedSteps && session.Step(kPeriod, outcome))
        {
            heardCalls += outcome.sounds != 0 ? 1 : 0;
        }
        EXPECT_GT(heardCalls, 0u);
        EXPECT_TRUE(ShowsStep(kRecordedSteps));
    }

    TEST_P(cReplaySeekTest, TakingOverGoesOnLiveFromTheStepShownAndRecordsAReplayFromThere)
    {
        Step(400);
        Press(eAction::SeekBack);
        Press(eAction::SpeedUp);
        // The speed is doubled by now, yet the step that carries out the seek shows 100 and not a
        // step beyond it.
        Step();
        ASSERT_TRUE(ShowsStep(100));
        // Takes effect at once, without a step, so the state must still be that of step 100. The
        // speed goes back to normal too.
        Press(eAction::TakeOver);
        EXPECT_FALSE(session.IsPlayingReplay());
        EXPECT_FALSE(duel.isDemoMode) << "the player plays";
        EXPECT_EQ(session.GetSpeedShift(), 0);
        EXPECT_EQ(GetDuelChecksum(duel.state), checksums[100]);

        // The player's keys drive the fighter now, at play speed: a walk right and a strike.
        for (int frame = 0; frame < 120; ++frame)
        {
            session.BeginFrameInput();
            session.OnAction(eAction::MoveRight, Input::eEvent::Held);
            if (frame == 60)
            {
                Press(eAction::HeavyAttack);
            }
            Step();
        }
        session.Finish();
        // One step for each frame: had the doubled speed lasted, there would be 240.
        EXPECT_EQ(session.GetReplayRecorder().GetStepCount(), 120u);

        ASSERT_TRUE(std::filesystem::is_directory("replays"));
        // Takes the first entry it finds, which works because SetUp records into memory and leaves
        // no replay here. The directory is checked first, as the iterator throws if there is none.
        const auto path = std::filesystem::directory_iterator("replays")->path();
        sReplay recorded;
        std::string message;
        ASSERT_EQ(LoadReplay(path.string().c_str(), recorded, message), Results::Success) << message;
        // A replay that begins in mid-duel has to carry its starting state, here that of step 100
        // in the watched one.
        ASSERT_TRUE(recorded.hasStart);
        EXPECT_FALSE(recorded.isDemo);
        EXPECT_EQ(GetDuelChecksum(recorded.startState), checksums[100]);
        const std::string text = ReadWholeFile(path);
        EXPECT_NE(text.find(" MoveRight Held\n"), std::string::npos) << text;
        EXPECT_NE(text.find(" HeavyAttack Pressed\n"), std::string::npos) << text;

        // Played back in a fresh duel: it ends as the live run did.
        cDuel played;
        // A bare duel has no session to prepare it, so the input buffer is loaded first, then its
        // inputs are looked up and the round is reset before the player starts.
        ASSERT_EQ(played.inputBuffer.Load("data/InputBuffers/combat.inputbuffer"), Results::Success);
        played.FindInputs();
        played.ResetRound();
        cReplayPlayer player;
        ASSERT_EQ(player.Start(std::move(recorded)), Results::Success);
        while (player.BeginStep(played))
        {
            played.Step(kPeriod);
            player.EndStep(played);
        }
        sReplayVerdict verdict;
        EXPECT_TRUE(player.Judge(played, verdict)) << verdict.endDifference.field;
        EXPECT_EQ(GetDuelChecksum(played.state), GetDuelChecksum(duel.state));
        // Step 220 is where the watched replay would be after the same 120 steps. A different
        // state shows that its remaining inputs no longer drove the fighter.
        EXPECT_NE(GetDuelChecksum(duel.state), checksums[100 + 120]) << "the live run went its own way";
    }

    INSTANTIATE_TEST_SUITE_P(DemoAndScript, cReplaySeekTest, ::testing::Values(true, false),
        [](const ::testing::TestParamInfo<bool>& run) { return run.param ? "Demo" : "Script"; });
}

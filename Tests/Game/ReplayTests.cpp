// Replays: what the recorder writes and when, the file format's limits, the replay files on disk, and
// vantrel-sim's --record and --replay.

#include "DuelFixture.h"

#include <Game/DuelChecksum.h>
#include <Game/DuelState.h>
#include <Game/GameArguments.h>
#include <Game/Replay.h>
#include <Game/cReplayFile.h>
#include <Support/RunProgram.h>

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        // A step at which the fighter is hurt, walking right into the enemy.
        constexpr int kHurtPressStep = 131;

        // Drives the inherited session and duel the way the game does: actions come in through the
        // session, Step() advances the duel, and the recorder's text collects in output. Each test
        // can then compare that text, parse it, or play it back either in a duel of its own or in
        // the session.
        class cReplayRecorderTest : public cSessionTest
        {
        protected:
            // A new frame: held movement counts only in the frame that holds it.
            void NextFrame() { session.BeginFrameInput(); }

            // Must be called after NextFrame() and before Step(), because a new frame drops the
            // hold. Holding an action over many steps therefore means calling this once per frame,
            // as the loops below do.
            void Hold(eAction action)
            {
                session.OnAction(action, Input::eEvent::Held);
            }

            // The recorded text played into a fresh duel with the same data: whether it ends as recorded.
            ::testing::AssertionResult PlaysBackAsRecorded(const std::string& text)
            {
                sReplay replay;
                std::string message;
                if (ParseReplay(text, "recorded", replay, message).IsFailure())
                {
                    return ::testing::AssertionFailure() << message;
                }
                // A duel of its own keeps anything still in the fixture's duel from helping the
                // playback: only the replay's text and the loaded data decide how it goes.
                cDuel played;
                if (played.inputBuffer.Load("data/InputBuffers/combat.inputbuffer").IsFailure())
                {
                    return ::testing::AssertionFailure() << "no data";
                }
                played.FindInputs();
                // The demo flag has to be set before ResetRound() so the round starts under the
                // recorded mode, and it has to be read before the replay is moved into the player
                // below.
                played.isDemoMode = replay.isDemo;
                played.ResetRound();
                cReplayPlayer player;
                if (player.Start(std::move(replay)).IsFailure())
                {
                    return ::testing::AssertionFailure() << "no memory";
                }
                // BeginStep() hands the step's recorded input to the duel and EndStep() looks at
                // the state the step left, so the duel's own Step() must stand between them. The
                // loop ends when BeginStep() finds no step left.
                while (player.BeginStep(played))
                {
                    played.Step(kPeriod);
                    player.EndStep(played);
                }
                sReplayVerdict verdict;
                // Judge() returns false when the duel went another way. The difference may have
                // been found at a check line or at the end line, so the message prints the first
                // field of the check as well as the end difference; one of them may be empty.
                if (!player.Judge(played, verdict))
                {
                    const sStateDifference& difference = verdict.endDifference;
                    return ::testing::AssertionFailure() << "at step " << verdict.checkedStep << " "
                                                         << verdict.fields[0].field << " or " << difference.field
                                                         << " differs: " << difference.expected << " recorded, "
                                                         << difference.actual << " played";
                }
                return ::testing::AssertionSuccess();
            }

            // The session plays the text from a fresh duel.
            void PlayInTheSession(const std::string& text)
            {
                sReplay replay;
                std::string message;
                // ASSERT macros return from the function they stand in, which is why this helper
                // returns void and reports through the macros instead of returning a result.
                ASSERT_EQ(ParseReplay(text, "played", replay, message), Results::Success) << message;
                ASSERT_EQ(session.PlayReplay(std::move(replay)), Results::Success);
                // The session and the duel still hold the fight that was just recorded. Clearing
                // the whole state before ResetRound() makes the replay begin from a new round,
                // with nothing left of that fight.
                duel.state = sDuelState{};
                duel.ResetRound();
            }

            // Holds the text written so far, counts the writes, and can be told to fail. The
            // session belongs to the base class and so outlives this member, which is why the
            // tests that record through the session call session.Finish() before they end.
            cMemoryOutput output;
        };
    }

    TEST_F(cReplayRecorderTest, ItKeepsWhatChangesTheDuelAtTheStepItReachedAndEndsWithTheStateAfterTheLastStep)
    {
        ASSERT_EQ(session.RecordInto(output), Results::Success);
        // The hold is given before the presses, yet the expected text lists it after them: presses
        // are written as they arrive, and held movement once for the step, from what is held when
        // the step starts.
        Hold(eAction::MoveRight);
        Press(eAction::MoveLeft);  // a press of a movement changes nothing
        Press(eAction::LightAttack);
        Press(eAction::SwapLayout);
        Step();
        // A new frame without a hold, so step 1 has no input at all and leaves no line in the
        // replay. The next recorded lines carry step 2, which shows that empty steps are still
        // counted.
        NextFrame();
        Step();
        Hold(eAction::MoveLeft);
        Press(eAction::Jump);
        Press(eAction::Dodge);
        // A release changes nothing in the duel and must not appear in the replay, just like the
        // layout swap above and the quit below.
        session.OnAction(eAction::HeavyAttack, Input::eEvent::Released);
        Step();
        NextFrame();
        Press(eAction::HeavyAttack);
        Press(eAction::Restart);
        Press(eAction::Quit);
        // Three steps have run before this, numbered 0 to 2. These forty are 3 to 42, so the
        // recording holds 43 steps and the next input would belong to step 43.
        Step(40);
        // Both values must be taken before the next press, because a press goes into the duel's
        // queue and so changes the state.
        const std::string stateAfterLastStep = StateLine(43, duel);
        const uint64_t checksumAfterLastStep = GetDuelChecksum(duel.state);
        // A press after the last step is kept but never reaches a step: the end is the state before it.
        Press(eAction::LightAttack);
        session.Finish();

        // The whole state after the last step is checked at the end.
        sReplay replay;
        std::string message;
        ASSERT_EQ(ParseReplay(output.text, "recorded", replay, message), Results::Success) << message;
        // The run is shorter than the 60 steps between regular checks, so the one check here is
        // the one written at the end, for the state after step count 43.
        ASSERT_EQ(replay.checks.size(), 1u);
        EXPECT_EQ(replay.checks[0].step, 43u);
        EXPECT_EQ(replay.checks[0].checksum, checksumAfterLastStep);
        const size_t check = output.text.find("# check 43 ");
        ASSERT_NE(check, std::string::npos);
        std::string withoutCheck = output.text;
        // Erases from the start of the check line through its line break. The check holds the
        // state as a long run of digits, so it is verified through the parser above and taken out
        // before the rest is compared literally.
        withoutCheck.erase(check, withoutCheck.find('\n', check) + 1 - check);
        EXPECT_EQ(withoutCheck, "# vantrel replay 1\n"
                               "0 LightAttack Pressed\n"
                               "0 MoveRight Held\n"
                               "2 Jump Pressed\n"
                               "2 Dodge Pressed\n"
                               "2 MoveLeft Held\n"
                               "3 HeavyAttack Pressed\n"
                               "3 Restart Pressed\n"
                               "43 LightAttack Pressed\n"
                               "# end 43 " +
                                   stateAfterLastStep);
        EXPECT_TRUE(PlaysBackAsRecorded(output.text));
        EXPECT_FALSE(session.GetReplayRecorder().IsRecording());
    }

    // Played in the game, a replay that goes another way than recorded is reported at its end with the first
    // checked step that differs and the fields that differ there, in one line of the log.
    TEST_F(cReplayRecorderTest, TheGameReportsTheFirstCheckedStepOfAReplayThatDiffers)
    {
        ASSERT_EQ(session.RecordInto(output), Results::Success);
        // The press lands on step 120. The check of 120 steps covers steps 0 to 119 and so still
        // agrees once the press is removed; the check of 180 is the first that can differ.
        Step(120);
        Press(eAction::LightAttack);
        Step(120);
        session.Finish();
        EXPECT_TRUE(PlaysBackAsRecorded(output.text));

        std::string withoutPress = output.text;
        const size_t press = withoutPress.find("120 LightAttack Pressed\n");
        ASSERT_NE(press, std::string::npos) << withoutPress;
        // 24 is the length of the searched line with its line break: 4 for "120 ", 12 for
        // "LightAttack ", 7 for "Pressed" and 1 for the break.
        withoutPress.erase(press, 24);
        PlayInTheSession(withoutPress);
        // The replay has 240 steps. The one beyond them is where the session finds that the replay
        // is over and writes its report.
        Step(241);

        const std::string log = ReadLog();
        const std::string report = "The replay ended after 240 steps: the duel differs from the recorded one at step "
                                   "180, the first checked step that differs: ";
        const size_t reported = log.find(report);
        ASSERT_NE(reported, std::string::npos) << log;
        // What follows the fixed part of the report, up to the end of its log line, is the list of
        // fields, which is judged by its beginning and its ending.
        const size_t begin = reported + report.size();
        const std::string fields = log.substr(begin, log.find('\n', begin) - begin);
        // Without the attack the enemy's strike lands: many fields differ, and the line names those it has room for.
        EXPECT_EQ(fields.rfind("player.state is Idle in the replay and Hurt here, player.stateTime is ", 0), 0u)
            << fields;
        EXPECT_TRUE(fields.ends_with(" here, ...")) << fields;
        EXPECT_EQ(log.find("FORMATTING ERROR"), std::string::npos) << log;
    }

    // A press that waits in the queue while the fighter is hurt is taken at the same step a step later: the report
    // names the steps since the check before, in vantrel-sim's words.
    TEST_F(cReplayRecorderTest, TheGameReportsStepsThatWentAnotherWayThoughTheCheckedStateIsAsRecorded)
    {
        ASSERT_EQ(session.RecordInto(output), Results::Success);
        // The hold is renewed in each frame, so each step has its own "MoveRight Held" line. The
        // edit further down needs the line of step 132 as its landmark.
        for (int step = 0; step < 300; ++step)
        {
            NextFrame();
            Hold(eAction::MoveRight);
            if (step == kHurtPressStep)
            {
                Press(eAction::LightAttack);
            }
            Step();
        }
        session.Finish();
        EXPECT_TRUE(PlaysBackAsRecorded(output.text));

        std::string moved = output.text;
        const std::string press = std::to_string(kHurtPressStep) + " LightAttack Pressed\n";
        // Searching with the line break in front makes the match begin at the start of a line, so
        // the number cannot be the tail of a longer one. The later +1 keeps that break in place
        // when the line is erased.
        const size_t pressed = moved.find("\n" + press);
        ASSERT_NE(pressed, std::string::npos) << moved;
        moved.erase(pressed + 1, press.size());
        // The moved press goes in front of the hold of step 132, the order in which the recorder
        // writes a step. Lines must also stay in step order, or the parser would refuse the text
        // before anything is played.
        moved.insert(moved.find("\n" + std::to_string(kHurtPressStep + 1) + " MoveRight Held\n") + 1,
                     std::to_string(kHurtPressStep + 1) + " LightAttack Pressed\n");
        PlayInTheSession(moved);
        Step(301);

        // At 180 steps the state and its checksum are as recorded, so it is the check's chain that
        // gives the detour away. The chain cannot say which step strayed, so the report names the
        // whole span since the check of 120: steps 121 to 180.
        EXPECT_NE(ReadLog().find("The replay ended after 300 steps: the duel differs from the recorded one at step 180, "
                                 "the first checked step that differs: the duel went another way in steps 121 to 180, "
                                 "though its state after them is as recorded\n"),
                  std::string::npos)
            << ReadLog();
    }

    TEST_F(cReplayRecorderTest, ItWritesInLargePiecesAndWhatItWroteBeforeACrashIsAReplay)
    {
        // Set before the recording starts, since the demo mark belongs right after the first line
        // of the file and cannot be added later.
        duel.isDemoMode = true;
        ASSERT_EQ(session.RecordInto(output), Results::Success);
        // Starting the recording already writes the first lines. They are counted apart, so the
        // limit below applies to the writes made during play.
        const int startWrites = output.writeCount;
        constexpr int kSteps = 3000;
        for (int step = 0; step < kSteps; ++step)
        {
            NextFrame();
            Hold(eAction::MoveLeft);
            // Presses on every seventh step vary the input, while the hold gives each step a line.
            // The number of the last line written thus shows how far the text has got.
            if (step % 7 == 0)
            {
                Press(eAction::LightAttack);
            }
            Step();
        }
        EXPECT_LE(output.writeCount - startWrites, kSteps / static_cast<int>(cReplayRecorder::kStepsBetweenWrites))
            << "one write every few seconds of play at most";

        // A run that ended here without its end: whole lines up to the last write, a replay without an end.
        const std::string beforeCrash = output.text;
        sReplay replay;
        std::string message;
        ASSERT_EQ(ParseReplay(beforeCrash, "crashed", replay, message), Results::Success) << message;
        EXPECT_TRUE(replay.isDemo);
        EXPECT_FALSE(replay.hasEnd);
        // Without an end line the step count is one past the last event. As each step has an
        // event, this bounds what a crash can lose to the steps between two writes.
        EXPECT_GE(replay.stepCount, static_cast<uint32_t>(kSteps - cReplayRecorder::kStepsBetweenWrites));

        session.Finish();
        // Finish() may only append: what was written earlier has to remain, unchanged, the
        // beginning of the complete replay.
        EXPECT_EQ(output.text.rfind(beforeCrash, 0), 0u);
        EXPECT_TRUE(PlaysBackAsRecorded(output.text));
    }

    TEST_F(cReplayRecorderTest, AFailedWriteStopsTheRecordingAndTheDuelGoesOn)
    {
        ASSERT_EQ(session.RecordInto(output), Results::Success);
        // Switched on after the first lines have gone out, so the failure strikes in the middle of
        // play and not at the start, where RecordInto() would report it.
        output.isFailing = true;
        for (int step = 0; step < 1000; ++step)
        {
            Hold(eAction::MoveRight);
            Step();
        }
        EXPECT_FALSE(session.GetReplayRecorder().IsRecording());
        const int writes = output.writeCount;
        // The count includes the failed attempt. It stays at 2 although the loop runs on to 1000
        // steps, so the recorder gives up after one failure and does not try again.
        EXPECT_EQ(writes, 2) << "the first lines, then the one write that failed";
        Step(100);
        session.Finish();
        // Neither further steps nor Finish() may write once the recording has stopped: an end line
        // after a gap would make the replay claim steps whose input was lost.
        EXPECT_EQ(output.writeCount, writes);
        EXPECT_GT(duel.state.player.x, -4.5f) << "the fighter walked on";
    }

    // The state's compact form as a start line or a check line writes it.
    std::string HexOf(const sDuelState& state)
    {
        sDuelStateBytes bytes;
        WriteDuelStateBytes(state, bytes);
        std::string text;
        // Writes two digits for each byte in use, the high half first: a byte of 0x2f becomes
        // "2f". The digits are lower case because the parser refuses capitals in a state.
        for (size_t i = 0; i < bytes.size; ++i)
        {
            text += "0123456789abcdef"[bytes.bytes[i] >> 4];
            text += "0123456789abcdef"[bytes.bytes[i] & 0xF];
        }
        return text;
    }

    // A recording begun in the middle of a fight, with a press queued, plays back from that state: in a fresh
    // duel, in the session (which shows that state before the first step) and in vantrel-sim.
    TEST_F(cReplayRecorderTest, AReplayRecordedFromAStateStartsThereWhereverItIsPlayed)
    {
        for (int step = 0; step < 100; ++step)
        {
            NextFrame();
            Hold(eAction::MoveRight);
            Step();
        }
        // This press is given before the recording starts, so it gets no event line. It can reach
        // the playback only through the queue inside the start state, which the assertion below
        // makes sure is not empty.
        Press(eAction::LightAttack);
        const sDuelState start = duel.state;
        ASSERT_FALSE(start.queue.empty());
        cReplayRecorder recorder;
        ASSERT_EQ(recorder.StartFrom(output, false, start), Results::Success);
        for (int step = 0; step < 150; ++step)
        {
            // No session runs here, so the loop sets the held movement in the duel itself, and
            // RecordStepStart() picks it up from there. Both flags are set in each step, because
            // the start state may still carry the hold from the walk before.
            duel.state.isMoveLeftHeld = false;
            duel.state.isMoveRightHeld = step < 40;
            if (step == 60)
            {
                // The recorder must be told of a press before the step begins, so that the press
                // is filed under the step that takes it. Leaving out either this call or
                // ApplyAction() would make the recording and the duel disagree.
                recorder.RecordPress(duel, eAction::HeavyAttack);
                duel.ApplyAction(eAction::HeavyAttack, Input::eEvent::Pressed);
            }
            recorder.RecordStepStart(duel);
            duel.Step(kPeriod);
            recorder.RecordStepEnd(duel);
        }
        const uint64_t endChecksum = GetDuelChecksum(duel.state);
        recorder.Finish(duel);
        const std::string startLine = "# start " + HexOf(start) + "\n";
        ASSERT_EQ(output.text.rfind("# vantrel replay 1\n" + startLine + "0 MoveRight Held\n", 0), 0u) << output.text;
        EXPECT_NE(output.text.find("\n60 HeavyAttack Pressed\n"), std::string::npos) << "steps count from the start";
        EXPECT_TRUE(PlaysBackAsRecorded(output.text));
        // The same replay without its start line is played from a new round. It must fail, which
        // proves that the start state is used and that the match above is no accident.
        std::string fromNewDuel = output.text;
        fromNewDuel.erase(fromNewDuel.find(startLine), startLine.size());
        EXPECT_FALSE(PlaysBackAsRecorded(fromNewDuel));

        PlayInTheSession(output.text);
        // The helper has just put the duel back to a new round, so the equal checksum below shows
        // that starting the round loads the replay's start state before the first step.
        session.StartRound();
        EXPECT_EQ(GetDuelChecksum(duel.state), GetDuelChecksum(start));
        // One step more than the replay has, to bring out the report. The checksum is still the
        // recorded end's afterwards, so this extra step leaves the duel as it was.
        Step(151);
        EXPECT_EQ(GetDuelChecksum(duel.state), endChecksum);
        EXPECT_NE(ReadLog().find("The replay ended after 150 steps: the final state matches the recorded one"),
            std::string::npos);

        WriteWholeFile("start.replay", output.text);
        WriteWholeFile("new.replay", fromNewDuel);
        const sProgramRun matched = RunProgram(VANTREL_SIM_PATH, {"--replay", "start.replay", "--data", "data"});
        EXPECT_EQ(matched.exitCode, 0) << matched.errors;
        EXPECT_EQ(matched.output, "replay matches (150 steps)\n");
        const sProgramRun differs = RunProgram(VANTREL_SIM_PATH, {"--replay", "new.replay", "--data", "data"});
        EXPECT_EQ(differs.exitCode, 1) << differs.errors;
        // Checks count from the start of the recording, so the first one, after 60 steps, already
        // tells that the fight began elsewhere.
        EXPECT_EQ(differs.output.rfind("replay differs at step 60, ", 0), 0u) << differs.output;
    }

    // A recorder started again begins a new replay: its steps count from 0, with nothing of the one before.
    TEST_F(cReplayRecorderTest, ARecorderStartedAgainBeginsAFreshReplay)
    {
        cReplayRecorder recorder;
        cMemoryOutput first;
        ASSERT_EQ(recorder.Start(first, false), Results::Success);
        // 70 steps take the first recording past its check at 60, so the recorder holds events, a
        // step count and a check history that a second start has to clear.
        for (int step = 0; step < 70; ++step)
        {
            recorder.RecordStepStart(duel);
            duel.Step(kPeriod);
            recorder.RecordStepEnd(duel);
        }
        recorder.RecordPress(duel, eAction::Jump);
        duel.ApplyAction(eAction::Jump, Input::eEvent::Pressed);
        recorder.Finish(duel);
        // The jump was pressed after the last step of the first recording and still waits in the
        // duel. The second replay must carry it in its start state, not as an event left over from
        // step 70.
        ASSERT_EQ(recorder.StartFrom(output, false, duel.state), Results::Success);
        recorder.RecordStepStart(duel);
        duel.Step(kPeriod);
        recorder.RecordStepEnd(duel);
        recorder.Finish(duel);
        EXPECT_EQ(recorder.GetStepCount(), 1u);
        EXPECT_EQ(output.text.find("70 Jump"), std::string::npos) << output.text;
        EXPECT_NE(output.text.find("\n# end 1 "), std::string::npos) << output.text;
        EXPECT_TRUE(PlaysBackAsRecorded(first.text));
        EXPECT_TRUE(PlaysBackAsRecorded(output.text));
    }

    // "CHECKSUM CHAIN BYTES" of a check line for the state, with a chain the parser cannot judge.
    std::string CheckOf(const sDuelState& state)
    {
        // Room for 16 digits and the terminating zero. In the returned text the checksum fills
        // positions 0 to 15, the chain 17 to 32, and the state begins at 34, with spaces at 16 and
        // 33. The cases below cut and patch the text at these positions, so a change of the layout
        // must be carried over to them.
        char checksum[20];
        std::snprintf(checksum, sizeof(checksum), "%016llx", static_cast<unsigned long long>(GetDuelChecksum(state)));
        return std::string(checksum) + " 0123456789abcdef " + HexOf(state);
    }

    TEST(cReplayFormat, MalformedTruncatedAndHostileFilesAreRefusedNamingTheLine)
    {
        // A well-formed end after 3 steps, used by most cases so that the line under test is the
        // fault. Its last 12 characters are the queue, the closing brace and the line break; one
        // case cuts them off to leave an unfinished object.
        const std::string end = "# end 3 {\"step\":3,\"player\":{\"x\":1},\"queue\":[]}\n";
        const std::string header = "# vantrel replay 1\n";
        const std::string check = CheckOf(sDuelState{});
        const std::string start = "# start " + HexOf(sDuelState{});
        // Replaces the last digit of the checksum by another valid one. The line keeps its shape,
        // so it can be refused only by computing the checksum of the state it carries.
        std::string otherChecksum = check;
        otherChecksum[15] = otherChecksum[15] == '0' ? '1' : '0';
        const struct
        {
            std::string text;
            int line;
            const char* fault;
        } kCases[] = {
            {"", 1, "the file is empty"},
            {"\x7f" "ELF\x02\x01\x01", 1, "first line must be \"# vantrel replay 1\""},
            {"# vantrel replay 2\n" + end, 1, "first line must be"},
            {header + "0 Punch Pressed\n" + end, 2, "unknown action \"Punch\""},
            {header + "0 Jump Tapped\n" + end, 2, "unknown event \"Tapped\""},
            {header + "0 Jump\n" + end, 2, "expected FRAME ACTION EVENT"},
            {header + "0-2 Jump Pressed\n" + end, 2, "one step per line, not a range"},
            {header + "4294967295 Jump Pressed\n", 2, "beyond the longest replay (1296000 steps)"},
            {header + "99999999999999999999 Jump Pressed\n", 2, "is not a frame number"},
            {header + "2 Jump Pressed\n1 Dodge Pressed\n" + end, 3, "the step 1 comes after the later step 2"},
            {header + "0 Jump Pressed\n# demo\n" + end, 3, "\"# demo\" belongs right after the first line"},
            {header + start + "\n# demo\n" + end, 3, "\"# demo\" belongs right after the first line"},
            // The start line: misplaced, twice, without its state, cut short, one digit long, in capitals.
            {header + "0 Jump Pressed\n" + start + "\n" + end, 3, "\"# start\" belongs before the first event"},
            {header + "# check 2 " + check + "\n" + start + "\n" + end, 3, "\"# start\" belongs before"},
            {header + start + "\n" + start + "\n" + end, 3, "\"# start\" belongs before the first event and check"},
            {header + "# start\n" + end, 2, "the start line is not \"# start STATE\""},
            {header + start.substr(0, start.size() - 2) + "\n" + end, 2, "the start line is not"},
            {header + start + "0\n" + end, 2, "the start line is not"},
            {header + start + "00\n" + end, 2, "the start line is not"},
            {header + "# start " + check.substr(34, 20) + "FF" + check.substr(56) + "\n" + end, 2,
             "the start line is not"},
            {header + "5 Jump Pressed\n" + end, 3, "ends at step 3, before its last event at step 5"},
            {header + end + "0 Jump Pressed\n", 3, "nothing may follow the end line"},
            {header + "# end 4000000000 {}\n", 2, "more than a replay may have (1296000)"},
            {header + "# end x {}\n", 2, "\"x\" is not a number of steps"},
            {header + "# end 3\n", 2, "not a duel-state line"},
            {header + end.substr(0, end.size() - 12), 2, "not a duel-state line"},
            {header + "# end 3 {\"step\":3,\"queue\":[\"Jump]}\n", 2, "not a duel-state line"},
            {header + "# end 3 {\"a\":{\"b\":{\"c\":{\"d\":1}}}}\n", 2, "not a duel-state line"},
            {header + "# check 0 " + check + "\n" + end, 2,
             "a check comes after a step, so its step count is at least 1"},
            {header + "# check x " + check + "\n" + end, 2,
             "the check line's step count \"x\" is not a number of steps"},
            {header + "# check 2 " + check + "\n# check 2 " + check + "\n" + end, 3,
             "the check of step 2 comes after the check of step 2"},
            {header + "# check 5 " + check + "\n" + end, 3, "the replay ends at step 3, before its check of step 5"},
            {header + "# check 2 " + otherChecksum + "\n" + end, 2,
             "the check line of step 2 has a checksum that is not its state's"},
            {header + "# check 2 " + check.substr(0, check.size() - 2) + "\n" + end, 2,
             "the check line of step 2 is not \"# check STEPS CHECKSUM CHAIN STATE\""},
            {header + "# check 2 " + check + "0\n" + end, 2, "the check line of step 2 is not"},
            {header + "# check 2 " + check.substr(0, 16) + "\n" + end, 2, "the check line of step 2 has no chain"},
            {header + "# check 2 " + check.substr(0, 34) + "FF" + check.substr(36) + "\n" + end, 2,
             "the check line of step 2 is not"},
            // The chain: missing (a check without one), short, long, in capitals, not hexadecimal.
            {header + "# check 2 " + check.substr(0, 17) + check.substr(34) + "\n" + end, 2,
             "the check line of step 2 has no chain of 16 lower-case hexadecimal digits after its checksum"},
            {header + "# check 2 " + check.substr(0, 32) + check.substr(33) + "\n" + end, 2,
             "the check line of step 2 has no chain"},
            {header + "# check 2 " + check.substr(0, 33) + "0" + check.substr(33) + "\n" + end, 2,
             "the check line of step 2 has no chain"},
            {header + "# check 2 " + check.substr(0, 17) + "0123456789ABCDEF" + check.substr(33) + "\n" + end, 2,
             "the check line of step 2 has no chain"},
            {header + "# check 2 " + check.substr(0, 17) + "0123456789abcdeg" + check.substr(33) + "\n" + end, 2,
             "the check line of step 2 has no chain"},
        };
        for (const auto& testCase : kCases)
        {
            SCOPED_TRACE(testCase.text);
            sReplay replay;
            std::string message;
            EXPECT_EQ(ParseReplay(testCase.text, "r.replay", replay, message), Results::InvalidFile);
            // Finding the prefix at position 0 checks that the message begins with the file's name
            // and line, the form in which compilers name a place.
            EXPECT_EQ(message.rfind("r.replay:" + std::to_string(testCase.line) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(testCase.fault), std::string::npos) << message;
            // Some cases have good events before the bad line. A refused file must hand over none
            // of them, so that half a replay cannot be played by mistake.
            EXPECT_TRUE(replay.events.empty());
        }
    }

    TEST(cReplayFormat, MillionsOfLinesAreReadUpToTheLimitAndNoFurther)
    {
        std::string text = "# vantrel replay 1\n";
        // 15 is the length of one event line with its line break. The room for one more line is
        // for the one added at the end to go over the limit.
        text.reserve(text.size() + (kMostReplayEvents + 1) * 15);
        for (size_t i = 0; i < kMostReplayEvents; ++i)
        {
            text += "0 Jump Pressed\n";
        }
        sReplay replay;
        std::string message;
        ASSERT_EQ(ParseReplay(text, "r", replay, message), Results::Success) << message;
        EXPECT_EQ(replay.events.size(), kMostReplayEvents);
        // All events are in step 0, so the replay is one step long however many there are: the
        // limit on events is separate from the limit on steps.
        EXPECT_EQ(replay.stepCount, 1u) << "without an end line, one past its last event";

        text += "0 Jump Pressed\n";
        EXPECT_EQ(ParseReplay(text, "r", replay, message), Results::InvalidFile);
        // The refused event is number kMostReplayEvents + 1, and the header takes a line before
        // it, hence the 2.
        EXPECT_EQ(message, "r:" + std::to_string(kMostReplayEvents + 2) + ": a replay may have at most " +
                               std::to_string(kMostReplayEvents) + " events");
    }

    TEST(cDuelStates, TheFirstFieldThatDiffersIsNamedWithBothValues)
    {
        const std::string recorded = R"({"step":9,"player":{"state":"Idle","x":-1.5},"queue":["Jump"]})";
        // Equal lines give an empty field and empty values. When several fields differ, the first
        // in the line's order is named: with the state, x and the queue all changed, it is
        // player.state. A field missing on one side has the value "(none)".
        const struct
        {
            std::string actual;
            const char* field;
            const char* expected;
            const char* actualValue;
        } kCases[] = {
            {recorded, "", "", ""},
            {R"({"step":9,"player":{"state":"Idle","x":-1.25},"queue":["Jump"]})", "player.x", "-1.5", "-1.25"},
            {R"({"step":9,"player":{"state":"Dodge","x":2},"queue":[]})", "player.state", "\"Idle\"", "\"Dodge\""},
            {R"({"step":9,"player":{"state":"Idle","x":-1.5},"queue":[]})", "queue", "[\"Jump\"]", "[]"},
            {R"({"step":9,"player":{"state":"Idle"},"queue":["Jump"]})", "player.x", "-1.5", "(none)"},
        };
        for (const auto& testCase : kCases)
        {
            SCOPED_TRACE(testCase.actual);
            // The difference points into both lines, so the line compared must outlive it.
            const std::string actualLine = testCase.actual + "\n";
            sStateDifference difference;
            // The result is true for equal and for differing lines alike, so it says that the
            // comparison could be made; whether the lines agree is told by the field name.
            ASSERT_TRUE(CompareDuelStates(recorded, actualLine, difference));
            EXPECT_STREQ(difference.field, testCase.field);
            EXPECT_EQ(difference.expected, testCase.expected);
            EXPECT_EQ(difference.actual, testCase.actualValue);
        }
    }

    TEST(cDuelStates, AWrittenLineReadsBackAndEachChangedFieldIsNamedWithItsValue)
    {
        cDuel duel;
        duel.ResetRound();
        const std::string line = StateLine(5, duel);
        EXPECT_TRUE(IsDuelStateLine(line)) << line;
        // Each change touches one field, and its value shows how the kind is written: a float with
        // enough digits to read back exactly (0.1f as 0.100000001, 2.0f as 2), a negative number,
        // a flag as a word, and a count above the signed 32-bit range without turning negative.
        const struct
        {
            const char* field;
            void (*change)(cDuel& duel);
            const char* value;
        } kCases[] = {
            {"player.state", [](cDuel& d) { d.state.player.state = ePlayerState::HeavyAttack; }, "\"HeavyAttack\""},
            {"player.x", [](cDuel& d) { d.state.player.x = 0.1f; }, "0.100000001"},
            {"player.health", [](cDuel& d) { d.state.player.health = -3; }, "-3"},
            {"enemy.stateFlag", [](cDuel& d) { d.state.enemy.stateFlag = true; }, "true"},
            {"enemy.strikeCount", [](cDuel& d) { d.state.enemy.strikeCount = 4000000000u; }, "4000000000"},
            {"enemy.hurtFlashTime", [](cDuel& d) { d.state.enemy.hurtFlashTime = 1e-30f; }, "1e-30"},
            {"sparkTime", [](cDuel& d) { d.state.sparkTime = 2.0f; }, "2"},
            {"enemyRoundWins", [](cDuel& d) { d.state.enemyRoundWins = 12; }, "12"},
        };
        for (const auto& testCase : kCases)
        {
            SCOPED_TRACE(testCase.field);
            // A new duel for each case, so that a change made by one case cannot be the first
            // difference in the next.
            cDuel changed;
            changed.ResetRound();
            testCase.change(changed);
            const std::string changedLine = StateLine(5, changed);
            sStateDifference difference;
            ASSERT_TRUE(CompareDuelStates(line, changedLine, difference)) << changedLine;
            EXPECT_STREQ(difference.field, testCase.field);
            EXPECT_EQ(difference.actual, testCase.value);
        }
        sStateDifference difference;
        // The second line is a temporary that is gone after this statement. The difference's
        // values point into the lines, so only the field's name is looked at below.
        ASSERT_TRUE(CompareDuelStates(line, StateLine(6, duel), difference));
        EXPECT_STREQ(difference.field, "step");
    }

    TEST(cReplayFiles, EachRunGetsANewFileNamedByItsStartTimeInTheReplaysFolder)
    {
        cScopedWorkingDirectory directory;
        std::string reason;
        cReplayFile first;
        cReplayFile second;
        // Both files are created one right after the other, normally within the same second, so
        // the time alone cannot tell them apart. The optional "_" and number in the pattern below
        // are what keep the second from taking the first one's name.
        ASSERT_EQ(first.Create(reason), Results::Success) << reason;
        ASSERT_EQ(second.Create(reason), Results::Success) << reason;
        const std::regex name(R"(replays/\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d+)?\.replay)");
        EXPECT_TRUE(std::regex_match(first.GetPath(), name)) << first.GetPath();
        EXPECT_TRUE(std::regex_match(second.GetPath(), name)) << second.GetPath();
        EXPECT_STRNE(first.GetPath(), second.GetPath());

        // The lengths count the characters without the terminating zero, which must not get into
        // the file. The line is written in two parts to show that writes follow each other with
        // nothing in between.
        EXPECT_TRUE(first.Write("# vantrel ", 10));
        EXPECT_TRUE(first.Write("replay 1\n", 9));
        // Closed before it is read back, so that nothing still waits in a buffer.
        first.Close();
        EXPECT_EQ(ReadWholeFile(first.GetPath()), "# vantrel replay 1\n");
    }

    TEST(cReplayFiles, AReplayThatCannotBeCreatedSaysWhy)
    {
        cScopedWorkingDirectory directory;
        // A plain file takes the name of the folder, so neither the folder nor a replay in it can
        // be created.
        WriteWholeFile("replays", "a file where the folder would be");
        std::string reason;
        cReplayFile file;
        EXPECT_EQ(file.Create(reason), Results::Failure);
        EXPECT_NE(reason.find("failed to create the file \"replays/"), std::string::npos) << reason;
        // After a failed Create() there is no open file, and a write has to report failure, which
        // is what makes a recorder stop.
        EXPECT_FALSE(file.Write("x", 1));
    }

    TEST(cGameArguments, NothingOrOneReplayToPlay)
    {
        // An empty fault means that the arguments are accepted. An empty file name is treated like
        // a missing one, so no arguments at all is the one accepted case that leaves the replay
        // empty.
        const struct
        {
            std::vector<std::string> arguments;
            const char* fault;
            const char* replay;
        } kCases[] = {
            {{}, "", ""},
            {{"--replay", "a b.replay"}, "", "a b.replay"},
            {{"--replay"}, "--replay needs the replay file to play", ""},
            {{"--replay", ""}, "--replay needs the replay file to play", ""},
            {{"--replay", "a", "b"}, "unexpected \"b\" after the replay file", ""},
            {{"--demo"}, "unknown argument \"--demo\"", ""},
        };
        for (const auto& testCase : kCases)
        {
            SCOPED_TRACE(testing::PrintToString(testCase.arguments));
            // Filled beforehand to show that the parser sets it in every case, the refused ones
            // included: a caller never sees an old value.
            std::string replay = "left over";
            EXPECT_EQ(ParseGameArguments(testCase.arguments, replay), testCase.fault);
            EXPECT_EQ(replay, testCase.replay);
        }
    }

    // Runs vantrel-sim as a separate program and judges it by exit code and output: 0 when a
    // replay matches, 1 when it differs, 2 when it is refused. Scripts and replays are passed by
    // relative name through the test's own working directory.
    class cVantrelSimReplayTest : public ::testing::Test
    {
    protected:
        static sProgramRun RunSim(const std::vector<std::string>& arguments)
        {
            return RunProgram(VANTREL_SIM_PATH, arguments);
        }

        cScopedWorkingDirectory directory;
    };

    // A replay as written before its checks: the same file without its check lines.
    std::string WithoutChecks(const std::string& replay)
    {
        std::string old;
        for (const std::string& line : SplitLines(replay))
        {
            // Only the check lines go; the end line stays, as it is what such a replay is judged
            // by. SplitLines() removes the line breaks, so each kept line gets its own back.
            if (line.rfind("# check ", 0) != 0)
            {
                old += line + "\n";
            }
        }
        return old;
    }

    TEST_F(cVantrelSimReplayTest, ARecordedRunMatchesAndAChangedOneNamesItsFirstCheckedStepThatDiffers)
    {
        WriteWholeFile("s.script", "0-90 MoveRight Held\n20 LightAttack Pressed\n50 HeavyAttack Pressed\n"
                                   "70 Dodge Pressed\n100 Jump Pressed\n150 Restart Pressed\n160-200 MoveLeft Held\n");
        const sProgramRun recorded = RunSim({"--script", "s.script", "--frames", "240", "--record", "r.replay"});
        ASSERT_EQ(recorded.exitCode, 0) << recorded.errors;
        const std::string replay = ReadWholeFile("r.replay");
        const std::vector<std::string> stateLines = SplitLines(recorded.output);
        // The program prints one state line for each step. The last of them must be the very text
        // the replay's end line carries.
        ASSERT_EQ(stateLines.size(), 240u);
        EXPECT_NE(replay.find("\n# end 240 " + stateLines.back() + "\n"), std::string::npos) << replay;

        const sProgramRun matched = RunSim({"--replay", "r.replay"});
        EXPECT_EQ(matched.exitCode, 0) << matched.errors;
        EXPECT_EQ(matched.output, "replay matches (240 steps)\n");
        EXPECT_EQ(SplitLines(replay).size() - SplitLines(WithoutChecks(replay)).size(), 4u)
            << "checks after 60, 120, 180 and 240 steps, the last also the end's";

        // Without the restart the round goes on from where the attacks left it: the check after it tells.
        std::string changed = replay;
        // 20 is the length of the erased line with its line break. The restart is at step 150, so
        // the checks after 60 and 120 steps still agree and the one after 180 is the first to
        // differ.
        changed.erase(changed.find("150 Restart Pressed\n"), 20);
        WriteWholeFile("changed.replay", changed);
        const sProgramRun differs = RunSim({"--replay", "changed.replay"});
        EXPECT_EQ(differs.exitCode, 1) << differs.errors;
        // One difference as the program words it: a field name and two values without spaces. The
        // pattern below allows a list of them separated by commas, while a replay without checks
        // names just one.
        const std::string field = R"([a-zA-Z.]+ is \S+ in the replay and \S+ here)";
        EXPECT_TRUE(std::regex_match(differs.output,
            std::regex("replay differs at step 180, the first checked step that differs: " + field + "(, " + field +
                       ")*\n")))
            << differs.output;
        // The recorded value is the enemy's health after the restart, so it is the restart that
        // the check misses.
        EXPECT_NE(differs.output.find("enemy.health is 12 in the replay and "), std::string::npos) << differs.output;

        // Recorded before the checks, a replay is checked by its end line as it always was.
        WriteWholeFile("old.replay", WithoutChecks(replay));
        const sProgramRun oldMatched = RunSim({"--replay", "old.replay"});
        EXPECT_EQ(oldMatched.exitCode, 0) << oldMatched.errors;
        EXPECT_EQ(oldMatched.output, "replay matches (240 steps)\n");
        // The same change without checks can be noticed only at the end, so the program reports
        // 240 steps and can no longer say where the duels parted.
        WriteWholeFile("old-changed.replay", WithoutChecks(changed));
        const sProgramRun oldDiffers = RunSim({"--replay", "old-changed.replay"});
        EXPECT_EQ(oldDiffers.exitCode, 1) << oldDiffers.errors;
        EXPECT_TRUE(std::regex_match(oldDiffers.output, std::regex("replay differs after 240 steps: " + field + "\n")))
            << oldDiffers.output;
    }

    // A press moved by one step is refused at the first check after it: by the fields it changed there, or, when
    // the duels joined up again before the check, by the steps since the check before.
    TEST_F(cVantrelSimReplayTest, APressMovedByOneStepIsRefusedAtTheFirstCheckAfterIt)
    {
        // Each case records a script, takes the press out of the replay and puts it back one step
        // later. In the first nothing else happens near step 121, so the next check line is the
        // landmark; in the second the press has to stand before the hold of its new step.
        const struct
        {
            const char* script;
            const char* press;
            const char* moved;
            const char* movedBefore;  // the line the moved press goes before
            const char* verdict;
        } kCases[] = {
            // Taken a step later, the attack leaves the fighter open to the enemy's strike.
            {"120 LightAttack Pressed\n", "120 LightAttack Pressed\n", "121 LightAttack Pressed\n", "# check 180 ",
             "replay differs at step 180, the first checked step that differs: player.state is Idle in the replay and "
             "Hurt here, "},
            // Pressed while the fighter is hurt, the press waits in the queue and is taken at the same step either
            // way: the duels differ only while it waits (steps 132 to 149).
            {"0-299 MoveRight Held\n131 LightAttack Pressed\n", "131 LightAttack Pressed\n",
             "132 LightAttack Pressed\n", "132 MoveRight Held\n",
             "replay differs at step 180, the first checked step that differs: the duel went another way in steps "
             "121 to 180, though its state after them is as recorded\n"},
        };
        for (const auto& testCase : kCases)
        {
            SCOPED_TRACE(testCase.script);
            WriteWholeFile("s.script", testCase.script);
            const sProgramRun recorded = RunSim({"--script", "s.script", "--frames", "600", "--record", "r.replay"});
            ASSERT_EQ(recorded.exitCode, 0) << recorded.errors;
            std::string moved = ReadWholeFile("r.replay");
            // The line break in front ties the match to the start of a line, and the +1 leaves
            // that break in the text.
            const size_t press = moved.find(std::string("\n") + testCase.press);
            ASSERT_NE(press, std::string::npos) << moved;
            moved.erase(press + 1, std::strlen(testCase.press));
            const size_t before = moved.find(std::string("\n") + testCase.movedBefore);
            ASSERT_NE(before, std::string::npos) << moved;
            moved.insert(before + 1, testCase.moved);
            WriteWholeFile("moved.replay", moved);

            const sProgramRun differs = RunSim({"--replay", "moved.replay"});
            EXPECT_EQ(differs.exitCode, 1) << differs.errors;
            // Compared as a beginning, because the first case's verdict goes on with further
            // fields.
            EXPECT_EQ(differs.output.rfind(testCase.verdict, 0), 0u) << differs.output;
        }
    }

    TEST_F(cVantrelSimReplayTest, BadReplaysAreRefusedWithStatusTwo)
    {
        WriteWholeFile("bad.replay", "# vantrel replay 1\n0 Jump Pressed\n1 Fly Pressed\n");
        // The parser accepts a replay without an end line, as a crash leaves one. vantrel-sim
        // refuses it, since it would have no recorded end to judge the run by.
        WriteWholeFile("unfinished.replay", "# vantrel replay 1\n0 Jump Pressed\n");
        // One step more than the 1296000 a replay may have.
        WriteWholeFile("long.replay", "# vantrel replay 1\n# end 1296001 {}\n");
        // In the last case the replay is bad too, yet the message is about the arguments, so they
        // are judged before the file is. For the missing file only the program's name in front is
        // expected.
        const struct
        {
            std::vector<std::string> arguments;
            const char* error;
        } kCases[] = {
            {{"--replay", "bad.replay"}, "vantrel-sim: bad.replay:3: unknown action \"Fly\""},
            {{"--replay", "unfinished.replay"}, "vantrel-sim: unfinished.replay: the replay has no end line"},
            {{"--replay", "long.replay"}, "vantrel-sim: long.replay:2: the end line's 1296001 steps are more"},
            {{"--replay", "missing.replay"}, "vantrel-sim: "},
            {{"--replay", "bad.replay", "--demo"}, "vantrel-sim: --replay takes only --wav and --data besides"},
        };
        for (const auto& testCase : kCases)
        {
            SCOPED_TRACE(testing::PrintToString(testCase.arguments));
            const sProgramRun run = RunSim(testCase.arguments);
            EXPECT_EQ(run.exitCode, 2);
            // A refused replay prints nothing on the normal output, so a script reading it cannot
            // take an error for a verdict.
            EXPECT_EQ(run.output, "");
            EXPECT_EQ(run.errors.rfind(testCase.error, 0), 0u) << run.errors;
        }
    }
}

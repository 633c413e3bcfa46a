// Save states in the session: F5 saves the duel to the chosen slot's file, F9 loads it (keeping the pause as
// it is), F6 and F7 choose the slot; what each did shows for a moment; a load goes on as a new replay that
// starts from the loaded state.

#include "DuelFixture.h"

#include <Game/DuelChecksum.h>
#include <Game/StateFile.h>
#include <Support/RunProgram.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        // Compares whole duels by checksum, so that one number tells whether a load brought back
        // the saved state or a refused one left it alone. Saving and choosing a slot act on the
        // press itself, while a loaded state replaces the duel in the step after the press, so a
        // load is followed by Step before the checksum is read.
        class cSaveStateTest : public cSessionTest
        {
        protected:
            // Frames of walking right, each held movement for its frame only.
            void WalkRight(const int steps)
            {
                for (int step = 0; step < steps; ++step)
                {
                    // Starting a frame drops the movement held in the one before, so it is held
                    // anew for each step; the last call below the loop leaves nothing held for the
                    // steps that follow.
                    session.BeginFrameInput();
                    session.OnAction(eAction::MoveRight, Input::eEvent::Held);
                    Step();
                }
                session.BeginFrameInput();
            }

            std::string Notice() const { return session.GetStateNotice(); }
            uint64_t Checksum() const { return GetDuelChecksum(duel.state); }
        };
    }

    TEST_F(cSaveStateTest, F5SavesPlayOnAndF9BringsTheSavedDuelBackKeepingThePause)
    {
        WalkRight(60);
        Press(eAction::LightAttack);
        // Four steps into the attack, the state is saved in the middle of a move, which asks more
        // of the file than two fighters at rest.
        Step(4);
        const uint64_t saved = Checksum();
        Press(eAction::SaveState);
        EXPECT_EQ(Notice(), "State 1 saved");
        EXPECT_TRUE(std::filesystem::is_regular_file("states/1.state"));
        WalkRight(90);
        ASSERT_NE(Checksum(), saved);

        // Paused, the load runs in place of a step, so the view shows it; the duel stays paused.
        Press(eAction::Pause);
        Press(eAction::LoadState);
        sStepOutcome outcome;
        // True although the duel is paused, because the picture has changed and must be drawn; the
        // step that follows returns false again.
        EXPECT_TRUE(session.Step(kPeriod, outcome));
        EXPECT_EQ(outcome.sounds, 0u);
        EXPECT_EQ(Checksum(), saved);
        EXPECT_EQ(Notice(), "State 1 loaded");
        EXPECT_TRUE(session.IsPaused());
        EXPECT_FALSE(session.Step(kPeriod, outcome)) << "a load asks for one step, not a run";

        // Playing, the duel runs on from the loaded state at the next step.
        Press(eAction::Pause);
        Press(eAction::LoadState);
        Step();
        // The step that takes in the load doesn't also advance the duel, so the checksum is
        // exactly the saved one; only the next step changes it.
        EXPECT_EQ(Checksum(), saved);
        EXPECT_FALSE(session.IsPaused());
        Step();
        EXPECT_NE(Checksum(), saved);

        // The word stays up for two seconds of steps, then goes.
        Step(static_cast<int>(cDuelSession::kStateNoticeSteps) - 2);
        // The load's step and the one after it count towards the notice, hence the 2 taken off: at
        // 60 steps a second, 1 + 1 + 118 make 120. The notice is still there after the last of
        // these and goes with the next.
        EXPECT_EQ(Notice(), "State 1 loaded");
        Step();
        EXPECT_EQ(Notice(), "");
        const std::string log = ReadLog();
        EXPECT_NE(log.find("Saved the duel's state in \"states/1.state\"\n"), std::string::npos) << log;
        EXPECT_NE(log.find("Loaded the duel's state from \"states/1.state\"\n"), std::string::npos) << log;
    }

    TEST_F(cSaveStateTest, F6AndF7ChooseAmongFourSlotsEachItsOwnFile)
    {
        // The slots form a ring: next from 4 gives 1, and previous from 1 gives 4. The list ends
        // on slot 3, where the saves below begin.
        const struct
        {
            eAction action;
            const char* notice;
        } kChoices[] = {
            {eAction::NextStateSlot, "State 2"},     {eAction::NextStateSlot, "State 3"},
            {eAction::NextStateSlot, "State 4"},     {eAction::NextStateSlot, "State 1"},
            {eAction::PreviousStateSlot, "State 4"}, {eAction::PreviousStateSlot, "State 3"},
        };
        for (const auto& choice : kChoices)
        {
            Press(choice.action);
            EXPECT_EQ(Notice(), choice.notice);
        }
        EXPECT_EQ(session.GetStateSlot(), 3u);
        const uint64_t inThree = Checksum();
        Press(eAction::SaveState);
        // Moves the duel on, so that slots 2 and 3 hold different states and a mix-up of their
        // files would show in the checksums.
        WalkRight(30);
        Press(eAction::PreviousStateSlot);
        const uint64_t inTwo = Checksum();
        Press(eAction::SaveState);
        EXPECT_TRUE(std::filesystem::is_regular_file("states/2.state"));
        EXPECT_TRUE(std::filesystem::is_regular_file("states/3.state"));

        // Slot 1 was never saved to, so it has no file to load.
        Press(eAction::PreviousStateSlot);
        Press(eAction::LoadState);
        Step();
        EXPECT_EQ(Notice(), "State 1 empty");
        EXPECT_NE(Checksum(), inTwo) << "an empty slot changes nothing: the step ran as any other";
        Press(eAction::NextStateSlot);
        Press(eAction::NextStateSlot);
        Press(eAction::LoadState);
        Step();
        EXPECT_EQ(Checksum(), inThree);
        Press(eAction::PreviousStateSlot);
        Press(eAction::LoadState);
        Step();
        EXPECT_EQ(Checksum(), inTwo);
    }

    TEST_F(cSaveStateTest, AStateThatCannotBeSavedOrLoadedIsSaidOnScreenAndInTheLogAndChangesNothing)
    {
        // Paused, a step returns true only if a load took place, so its result tells a refused
        // load from a successful one.
        Press(eAction::Pause);
        std::filesystem::create_directory("states");
        // Nineteen bytes that open as a replay does, so the refusal is for how the file begins and
        // not for its length.
        WriteWholeFile("states/1.state", "# vantrel replay 1\n");
        sStateFileBytes cut;
        WriteStateFileBytes(duel.state, cut);
        // A real state file without its last byte: it begins correctly and is refused only for its
        // end. The length is passed explicitly because the bytes may hold zeros, which would end a
        // plain C string early.
        WriteWholeFile("states/2.state", std::string(reinterpret_cast<const char*>(cut.bytes), cut.size - 1));
        WalkRight(1);
        const uint64_t before = Checksum();
        const struct
        {
            const char* notice;
            const char* logged;
        } kCases[] = {
            {"State 1 refused: not a state file", "The state file \"states/1.state\" (19 bytes) is refused: it "
                                                  "doesn't begin as a state file of this game does\n"},
            {"State 2 refused: cut short", "is refused: it ends before its state and checksum do\n"},
        };
        for (const auto& testCase : kCases)
        {
            SCOPED_TRACE(testCase.notice);
            Press(eAction::LoadState);
            sStepOutcome outcome;
            EXPECT_FALSE(session.Step(kPeriod, outcome)) << "paused, nothing ran";
            EXPECT_EQ(Notice(), testCase.notice);
            EXPECT_EQ(Checksum(), before);
            // Goes on to the slot of the next case; after both, slot 3 is chosen, which the failed
            // save below relies on.
            Press(eAction::NextStateSlot);
        }
        std::filesystem::remove_all("states");
        // A plain file with the folder's name makes it impossible to create the folder, so the
        // save has to fail. The real folder must be removed first, or this file couldn't be
        // written.
        WriteWholeFile("states", "a file where the folder would be");
        Press(eAction::SaveState);
        EXPECT_EQ(Notice(), "State 3 not saved");
        const std::string log = ReadLog();
        for (const auto& testCase : kCases)
        {
            EXPECT_NE(log.find(testCase.logged), std::string::npos) << log;
        }
        EXPECT_NE(log.find("states/3.state"), std::string::npos) << log;
        // This test never saves successfully, so the log must not contain the message of a
        // successful save either.
        EXPECT_EQ(log.find("Saved the duel's state"), std::string::npos) << log;
    }

    // The run's replay ends where the load left it, and a new one starts from the loaded state: vantrel-sim
    // confirms each, the second being the timeline played last.
    TEST_F(cSaveStateTest, ALoadEndsTheReplayAndRecordsTheRestFromTheLoadedState)
    {
        ASSERT_EQ(session.Start(false, nullptr), Results::Success);
        WalkRight(70);
        Press(eAction::SaveState);
        WalkRight(50);
        Press(eAction::HeavyAttack);
        Step(30);
        Press(eAction::LoadState);
        Step();
        WalkRight(20);
        Press(eAction::LightAttack);
        Step(100);
        const uint32_t stepsAfterLoad = 1 + 20 + 100 - 1;  // the load's step runs no step of the duel
        // The recording from the load is still running until here, so the files are read only
        // afterwards, when both have their end line.
        session.Finish();

        std::vector<std::string> replays;
        for (const auto& entry : std::filesystem::directory_iterator("replays"))
        {
            replays.push_back(ReadWholeFile(entry.path()));
        }
        ASSERT_EQ(replays.size(), 2u);
        // A directory is listed in no fixed order, so the replay with a start line is moved to
        // second place before the two are checked separately.
        if (replays[0].find("\n# start ") != std::string::npos)
        {
            std::swap(replays[0], replays[1]);
        }
        EXPECT_EQ(replays[0].find("\n# start "), std::string::npos);
        // 70 + 50 + 30 steps: those played after the save stay in the first replay, although the
        // load took the duel back to step 70. Presses and the load's own step add none.
        EXPECT_NE(replays[0].find("\n# end 150 "), std::string::npos) << replays[0];
        EXPECT_NE(replays[1].find("\n# start "), std::string::npos) << replays[1];
        EXPECT_NE(replays[1].find("\n# end " + std::to_string(stepsAfterLoad) + " "), std::string::npos)
            << replays[1];
        for (size_t i = 0; i < replays.size(); ++i)
        {
            const std::string path = "r" + std::to_string(i) + ".replay";
            WriteWholeFile(path, replays[i]);
            const sProgramRun run = RunProgram(VANTREL_SIM_PATH, {"--replay", path, "--data", "data"});
            EXPECT_EQ(run.exitCode, 0) << run.errors;
            // Searching backwards from position 0 can only match at the very start, so this tests
            // how the output begins and leaves the rest open.
            EXPECT_EQ(run.output.rfind("replay matches (", 0), 0u) << run.output;
        }
    }

    TEST_F(cSaveStateTest, WatchingAReplayF5SavesWhatIsShownAndF9LoadsNothing)
    {
        Watch("# vantrel replay 1\n0 MoveRight Held\n1 MoveRight Held\n2 MoveRight Held\n");
        // The three steps use up the three recorded movements, so the state saved next is one that
        // the replay produced and not the keys.
        Step(3);
        const uint64_t shown = Checksum();
        Press(eAction::SaveState);
        EXPECT_EQ(Notice(), "State 1 saved");
        Press(eAction::LoadState);
        // The refusal shows right after the press, without a step, and the replay goes on playing,
        // as the last check confirms.
        EXPECT_EQ(Notice(), "State 1 not loaded while watching");
        sDuelState saved;
        eStateFileFault fault = eStateFileFault::None;
        // Reads the file directly, since the session won't load it while a replay is being
        // watched.
        ASSERT_EQ(LoadStateFile("states/1.state", saved, fault), Results::Success);
        EXPECT_EQ(GetDuelChecksum(saved), shown);
        EXPECT_TRUE(session.IsPlayingReplay());
    }
}

// State files: what is saved loads back whole, on either platform, and every file that is not such a state is
// refused whole, each size the reader checks tried where it stops fitting.

#include "DuelFixture.h"

#include <Game/DuelChecksum.h>
#include <Game/StateFile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tevrak::test
{
    namespace
    {
        // Brings a duel to a fixed moment and turns states into file bytes and back in memory.
        // Tests compare two states by these bytes, so a difference in anything the file holds is
        // seen.
        class cStateFileTest : public cDuelTest
        {
        protected:
            // The same state on every platform: a fight under way, with presses waiting.
            void PlayToTheSavedMoment()
            {
                // The presses and the number of steps are part of the test data: the stored
                // platform files are compared byte for byte with the state reached here, so
                // changing any of them makes those files stale.
                for (int step = 0; step < 100; ++step)
                {
                    duel.state.isMoveRightHeld = true;
                    Step();
                }
                Press(eAction::LightAttack);
                Step(3);
                // No step follows these two presses, so they are still waiting in the queue when
                // the state is saved.
                Press(eAction::Jump);
                Press(eAction::HeavyAttack);
            }

            static std::string BytesOf(const sDuelState& state)
            {
                sStateFileBytes file;
                WriteStateFileBytes(state, file);
                // Takes the bytes written and not the whole buffer, whose size is that of the
                // largest file.
                return std::string(reinterpret_cast<const char*>(file.bytes), file.size);
            }

            static eStateFileFault Read(const std::string& bytes, sDuelState& state)
            {
                // The reader gets a view of the string's own bytes, with no copy made here, so the
                // string must live until the call returns.
                return ReadStateFileBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, state);
            }
        };

        // The largest state there is: every place in the queue taken.
        sDuelState FullQueueState()
        {
            sDuelState state;
            state.queue.count = static_cast<uint8_t>(Input::kMostQueuedInputs);
            for (uint32_t i = 0; i < Input::kMostQueuedInputs; ++i)
            {
                // The actions go round through 0 to 3, so neighbouring entries differ and one that
                // was lost or moved would change the bytes.
                state.queue.entries[i] = {static_cast<uint8_t>(i % 4), 0.25f};
            }
            return state;
        }

        // Writes the lowest byte first on any machine: the value 2 becomes 02 00 00 00. The four
        // bytes must already be there, as the string isn't made longer.
        void PutU32(std::string& bytes, const size_t offset, const uint32_t value)
        {
            for (size_t i = 0; i < 4; ++i)
            {
                bytes[offset + i] = static_cast<char>(value >> (8 * i));
            }
        }
    }

    // Beyond equal bytes, the loaded state must also play on as the saved one does, which is
    // checked by running both for the same 50 steps.
    TEST_F(cStateFileTest, ASavedStateLoadsBackWholeAndASecondSaveReplacesTheFirst)
    {
        PlayToTheSavedMoment();
        ASSERT_GE(duel.state.queue.size(), 1u);
        const sDuelState saved = duel.state;
        ASSERT_EQ(SaveStateFile("slot.state", saved), Results::Success);
        // Moves the duel away from the saved moment, so that going on from it later depends on the
        // state that was put back.
        Step(200);
        sDuelState loaded;
        // Starts as a fault, so the None expected below must have been set by the load itself.
        eStateFileFault fault = eStateFileFault::Damaged;
        ASSERT_EQ(LoadStateFile("slot.state", loaded, fault), Results::Success);
        EXPECT_EQ(fault, eStateFileFault::None);
        EXPECT_EQ(BytesOf(loaded), BytesOf(saved));
        duel.state = loaded;
        // The comma runs the 50 steps first and then takes the checksum of where they led.
        const uint64_t afterLoad = (Step(50), GetDuelChecksum(duel.state));
        duel.state = saved;
        Step(50);
        EXPECT_EQ(GetDuelChecksum(duel.state), afterLoad) << "the loaded duel goes on as the saved one did";

        // The second state fills the queue and so takes the most bytes a file can have. It goes to
        // the same name, and loading it whole shows that nothing of the first save is left.
        ASSERT_EQ(SaveStateFile("slot.state", FullQueueState()), Results::Success);
        ASSERT_EQ(LoadStateFile("slot.state", loaded, fault), Results::Success);
        EXPECT_EQ(BytesOf(loaded), BytesOf(FullQueueState()));
        EXPECT_EQ(ReadWholeFile("slot.state").size(), kMostStateFileBytes);

        // A missing file has a result of its own, apart from a file that can't be read or is
        // refused, and leaves the log empty.
        EXPECT_EQ(LoadStateFile("missing.state", loaded, fault), Results::FileDoesntExist);
        EXPECT_EQ(ReadLog(), "") << "an empty slot is no fault";
    }

    // Files written by the Linux and the Windows build: each loads here as the state this platform plays to,
    // and this platform writes the same bytes.
    TEST_F(cStateFileTest, AStateSavedOnEitherPlatformLoadsOnThisOne)
    {
        PlayToTheSavedMoment();
        for (const char* const platform : {"linux", "windows"})
        {
            SCOPED_TRACE(platform);
            const std::string path = std::string(VANTREL_STATE_FILES_DIR) + "/" + platform + ".state";
            sDuelState loaded;
            eStateFileFault fault = eStateFileFault::None;
            ASSERT_EQ(LoadStateFile(path.c_str(), loaded, fault), Results::Success) << GetStateFileFaultText(fault);
            // The first check covers reading the stored file, the second writing: this platform's
            // own bytes must be those in the file.
            EXPECT_EQ(GetDuelChecksum(loaded), GetDuelChecksum(duel.state));
            EXPECT_EQ(BytesOf(duel.state), ReadWholeFile(path));
        }
    }

    // Each case is read twice, from memory and through a file, and names the fault expected. The
    // cases are made from two good files by changing, cutting or adding bytes, mostly right at a
    // limit.
    TEST_F(cStateFileTest, AFileThatIsNotAWholeStateIsRefusedAndTheStateLeftAlone)
    {
        PlayToTheSavedMoment();
        const std::string good = BytesOf(duel.state);
        const std::string largest = BytesOf(FullQueueState());
        // What remains between the header and the checksum. A header claiming one byte less than
        // this leaves one byte too many at the end, so that case is refused as too large.
        const size_t stateSize = good.size() - kStateFileHeaderSize - kStateFileChecksumSize;
        // The string comes by value, so the good file stays as it is for the other cases. Offset 4
        // holds the version and offset 8 the size of the state.
        const auto with = [](std::string bytes, const size_t offset, const uint32_t value) {
            PutU32(bytes, offset, value);
            return bytes;
        };
        // Exclusive or with a single bit always changes the byte, whatever it was.
        const auto flipped = [](std::string bytes, const size_t offset) {
            bytes[offset] = static_cast<char>(bytes[offset] ^ 0x10);
            return bytes;
        };
        // A header claiming a state one byte larger than any, with as many bytes behind it as that needs.
        std::string tooLargeState = with(largest, 8, static_cast<uint32_t>(kMostDuelStateBytes + 1));
        // The added byte makes the length agree with the claimed size, so the case is refused for
        // the size and not for being cut short.
        tooLargeState.insert(kStateFileHeaderSize, 1, '\0');
        const struct
        {
            const char* name;
            std::string bytes;
            eStateFileFault fault;
        } kCases[] = {
            {"as saved", good, eStateFileFault::None},
            {"the largest state", largest, eStateFileFault::None},
            {"empty", "", eStateFileFault::NotAStateFile},
            {"the magic alone, cut", good.substr(0, 3), eStateFileFault::NotAStateFile},
            {"another magic", flipped(good, 1), eStateFileFault::NotAStateFile},
            {"a replay", "# vantrel replay 1\n", eStateFileFault::NotAStateFile},
            // The header fits exactly: its version is read; a byte less and it is cut short.
            {"the header of another version", with(good, 4, 2).substr(0, kStateFileHeaderSize),
             eStateFileFault::OtherVersion},
            {"the header less a byte", with(good, 4, 2).substr(0, kStateFileHeaderSize - 1),
             eStateFileFault::CutShort},
            {"version 0", with(good, 4, 0), eStateFileFault::OtherVersion},
            {"version 2", with(good, 4, 2), eStateFileFault::OtherVersion},
            {"a state one byte larger than any", tooLargeState, eStateFileFault::TooLarge},
            {"a state of 4 GiB", with(good, 8, 0xFFFFFFFFu), eStateFileFault::TooLarge},
            {"one byte short", good.substr(0, good.size() - 1), eStateFileFault::CutShort},
            {"the header alone", good.substr(0, kStateFileHeaderSize), eStateFileFault::CutShort},
            {"without its checksum", good.substr(0, good.size() - kStateFileChecksumSize), eStateFileFault::CutShort},
            {"one byte more", good + '\0', eStateFileFault::TooLarge},
            {"the largest, one byte more", largest + '\0', eStateFileFault::TooLarge},
            {"a state byte changed", flipped(good, kStateFileHeaderSize + 9), eStateFileFault::Damaged},
            {"a checksum byte changed", flipped(good, good.size() - 1), eStateFileFault::Damaged},
            // Claimed one byte shorter, the state ends inside its own bytes and the checksum is read from them.
            {"the state's size one less", with(good, 8, static_cast<uint32_t>(stateSize - 1)),
             eStateFileFault::TooLarge},
            {"a state that doesn't read, with its checksum",
             with(std::string(good.substr(0, kStateFileHeaderSize)) + std::string(8, '\0'), 8, 0),
             eStateFileFault::Damaged},
        };
        for (const auto& testCase : kCases)
        {
            SCOPED_TRACE(testCase.name);
            // Begins with a full queue, unlike the state in most cases, so a refused read that had
            // written even part of its result would show in the bytes.
            sDuelState state = FullQueueState();
            EXPECT_EQ(Read(testCase.bytes, state), testCase.fault);
            if (testCase.fault != eStateFileFault::None)
            {
                EXPECT_EQ(BytesOf(state), largest) << "a refused file changes nothing";
            }

            WriteWholeFile("bad.state", testCase.bytes);
            eStateFileFault fault = eStateFileFault::None;
            const cResult result = LoadStateFile("bad.state", state, fault);
            // Larger than the largest state file, it isn't even read.
            EXPECT_EQ(fault, testCase.bytes.size() > kMostStateFileBytes ? eStateFileFault::Unreadable
                                                                          : testCase.fault);
            // The result and the fault must agree: success goes with no fault, and any fault with
            // a failure.
            EXPECT_EQ(result == Results::Success, testCase.fault == eStateFileFault::None);
        }
        const std::string log = ReadLog();
        // The 3 bytes are those of the cut magic, so the log names the file, its size and the
        // reason.
        EXPECT_NE(log.find("The state file \"bad.state\" (3 bytes) is refused: it doesn't begin as a state file of "
                           "this game does\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("is refused: its state doesn't match its checksum\n"), std::string::npos) << log;
    }

    // What the reader takes in is bounded before it allocates: the largest state file is read, a byte more not.
    TEST_F(cStateFileTest, AFileLargerThanAnyStateFileIsNotReadAtAll)
    {
        const std::string largest = BytesOf(FullQueueState());
        ASSERT_EQ(largest.size(), kMostStateFileBytes);
        WriteWholeFile("largest.state", largest);
        WriteWholeFile("larger.state", largest + '\0');
        sDuelState state;
        eStateFileFault fault = eStateFileFault::None;
        EXPECT_EQ(LoadStateFile("largest.state", state, fault), Results::Success);
        // A fresh state replaces the one just loaded, so the last comparison can tell whether the
        // refused load touched it.
        const sDuelState before;
        state = before;
        // A file over the limit gives Failure and Unreadable, where the same bytes given to the
        // reader in memory are TooLarge.
        EXPECT_EQ(LoadStateFile("larger.state", state, fault), Results::Failure);
        EXPECT_EQ(fault, eStateFileFault::Unreadable);
        EXPECT_EQ(BytesOf(state), BytesOf(before));
        EXPECT_NE(ReadLog().find("The state file couldn't be read: The file \"larger.state\" is too large to read: " +
                                 std::to_string(kMostStateFileBytes + 1) + " bytes"),
                  std::string::npos);
    }
}

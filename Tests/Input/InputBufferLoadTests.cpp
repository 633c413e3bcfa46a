/*
 * Checks how an input buffer is read from a small binary file: an 8-byte header, 8 bytes per
 * input, then a region of zero-terminated names that the inputs point into by offset. Header,
 * Definition and Names each build one part, a test joins them, and LoadBytes writes the result to
 * disk and loads it into the fixture's buffer. What was loaded is read back through the buffer's
 * getters and FindInput, and complaints through the log file. A failed FindInput writes to that
 * log too, so the log has to be compared before any lookup whose line is not expected.
 */
#include "InputTestSupport.h"

#include <Input/cInputBuffer.h>
#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace tevrak;
using Input::cInputBuffer;
using Input::kNoInput;
using tevrak::test::cScopedWorkingDirectory;

namespace
{
    constexpr const char* kBufferPath = "combat.inputbuffer";

    // Header, definitions and names region of an input buffer file.
    std::string Header(uint8_t capacity, uint8_t duplicates, uint8_t count, uint8_t filler = 0)
    {
        return {static_cast<char>(filler), static_cast<char>(filler), static_cast<char>(filler),
                static_cast<char>(filler), static_cast<char>(capacity), static_cast<char>(duplicates),
                static_cast<char>(count), static_cast<char>(filler)};
    }

    // Bytes 0 to 3 hold the expiry, 4 and 5 the priority, 6 and 7 the name's offset, counted from
    // the start of the names region and not of the file.
    std::string Definition(float expiry, int16_t priority, uint16_t nameOffset)
    {
        std::string bytes(8, '\0');
        uint32_t bits = 0;
        // Copies the float's bit pattern instead of converting its value; the shifts then write
        // the low byte first on any machine. 0.25f is 0x3E800000 and becomes 00 00 80 3E.
        std::memcpy(&bits, &expiry, 4);
        for (int i = 0; i < 4; ++i)
        {
            bytes[i] = static_cast<char>(bits >> (8 * i));
        }
        // Going through uint16_t gives a negative priority its two's complement bytes: -2 is
        // 0xFFFE and is stored as FE FF.
        bytes[4] = static_cast<char>(static_cast<uint16_t>(priority) & 0xFF);
        bytes[5] = static_cast<char>(static_cast<uint16_t>(priority) >> 8);
        bytes[6] = static_cast<char>(nameOffset & 0xFF);
        bytes[7] = static_cast<char>(nameOffset >> 8);
        return bytes;
    }

    // Each name takes its length plus one byte, which gives the offsets the tests use: after
    // "HeavyAttack" (11 letters and a zero) the next name starts at 12, and offset 5 skips "Heavy"
    // to read "Attack".
    std::string Names(std::initializer_list<std::string> names)
    {
        std::string bytes;
        for (const auto& name : names)
        {
            bytes += name;
            bytes.push_back('\0');
        }
        return bytes;
    }

    class InputBufferLoad : public ::testing::Test
    {
    protected:
        // The log belongs to the whole process, so it is closed before a test as well as after it;
        // otherwise lines from elsewhere could end up in what LoggedLines reads. TearDown runs
        // before the fixture's members are destroyed, so the log is closed while the directory
        // member still exists.
        void SetUp() override { Logging::CleanUp(); }
        void TearDown() override { Logging::CleanUp(); }

        cResult LoadBytes(const std::string& bytes, const char* path = kBufferPath)
        {
            test::WriteWholeFile(path, bytes);
            return buffer.Load(path);
        }

        // The lines the input layer wrote, without the log's own opening and closing lines.
        std::vector<std::string> LoggedLines() const
        {
            auto lines = test::SplitLines(test::ReadWholeFile(Logging::kFileName));
            std::erase_if(lines, [](const std::string& line) {
                return line.starts_with("Opened log file") || line.starts_with("Re-opened log file") ||
                       line == "Closing log file";
            });
            return lines;
        }

        cScopedWorkingDirectory directory;
        cInputBuffer buffer;
    };
}

TEST_F(InputBufferLoad, TheExampleFileLoadsItsValuesUnchanged)
{
    const std::string file = Header(4, 0, 1) + Definition(0.25f, 3, 0) + Names({"Dodge"});
    // 8 bytes of header, 8 for the one input and 6 for "Dodge" with its zero.
    ASSERT_EQ(file.size(), 22u);
    ASSERT_EQ(LoadBytes(file), Results::Success);

    EXPECT_EQ(buffer.GetCapacity(), 4);
    EXPECT_FALSE(buffer.AreDuplicatesAllowed());
    ASSERT_EQ(buffer.GetInputs().size(), 1u);
    EXPECT_EQ(buffer.GetInputs()[0].expiry, 0.25f);
    EXPECT_EQ(buffer.GetInputs()[0].priority, 3);
    EXPECT_EQ(buffer.FindInput("Dodge"), 0);
    EXPECT_TRUE(LoggedLines().empty());
}

TEST_F(InputBufferLoad, NamesMayBeSharedTailsOrRepeatedAndTheFirstMatchWins)
{
    // Input 0 "HeavyAttack", input 1 its tail "Attack", inputs 2 and 3 both "Jump" at one offset; the
    // header's uninterpreted bytes hold 0xFF and byte 5 holds 2 (true).
    const std::string file = Header(3, 2, 4, 0xFF) + Definition(0.5f, -2, 0) + Definition(0.1f, 7, 5) +
                             Definition(0.2f, 1, 12) + Definition(0.3f, 9, 12) + Names({"HeavyAttack", "Jump"});
    ASSERT_EQ(LoadBytes(file), Results::Success);

    EXPECT_TRUE(buffer.AreDuplicatesAllowed());
    EXPECT_EQ(buffer.GetInputs()[0].priority, -2);
    EXPECT_EQ(buffer.FindInput("HeavyAttack"), 0);
    EXPECT_EQ(buffer.FindInput("Attack"), 1);
    // Inputs 2 and 3 share the name at offset 12, and the lower index is returned.
    EXPECT_EQ(buffer.FindInput("Jump"), 2);
    // Names are compared with their case, and this is the one lookup here that fails and so the
    // one that logs.
    EXPECT_EQ(buffer.FindInput("jump"), kNoInput);
    EXPECT_EQ(LoggedLines(), std::vector<std::string>{"There is no input named \"jump\" in the input buffer"});
}

TEST_F(InputBufferLoad, AnOffsetAtTheFinalZeroGivesTheEmptyName)
{
    // 17 bytes: one input whose name is the single zero byte of the names region.
    ASSERT_EQ(LoadBytes(Header(1, 0, 1) + Definition(1.0f, 0, 0) + std::string(1, '\0')), Results::Success);
    EXPECT_EQ(buffer.FindInput("Dodge"), kNoInput);
    EXPECT_EQ(buffer.FindInput(""), 0);

    // Offset 5 is the zero right after the five letters of "Dodge", the last offset inside the
    // 6-byte region. An offset of 6 is refused.
    ASSERT_EQ(LoadBytes(Header(1, 0, 1) + Definition(1.0f, 0, 5) + Names({"Dodge"})), Results::Success);
    EXPECT_EQ(buffer.FindInput(""), 0);
    EXPECT_EQ(buffer.FindInput("Dodge"), kNoInput);
    // One line from the failed lookup after each of the two loads; the log is not reset between
    // them.
    EXPECT_EQ(LoggedLines(), (std::vector<std::string>{"There is no input named \"Dodge\" in the input buffer",
                                                       "There is no input named \"Dodge\" in the input buffer"}));
}

TEST_F(InputBufferLoad, InvalidFilesAreRefusedWithTheirMessageAndLeaveNoInputs)
{
    const std::string dodge = Definition(0.25f, 3, 0);
    struct sCase
    {
        const char* what;
        std::string file;
        std::string message;
    };
    const std::string prefix = std::string("The input buffer file ") + kBufferPath;
    // The size must cover the header, the inputs and at least one byte of names, and the last byte
    // must be zero. 24 bytes with two inputs are used up by 8 + 2 * 8, which leaves no names. A
    // count or capacity of 0 gets the same message as a wrong size. The offset 0x100 has a low
    // byte of 0, which alone would be valid, so the refusal shows that both bytes are read.
    const std::vector<sCase> cases = {
        {"empty", "", prefix + " is only 0 bytes, which is too small to be an input buffer"},
        {"7 bytes", Header(4, 0, 1).substr(0, 7), prefix + " is only 7 bytes, which is too small to be an input buffer"},
        {"header only", Header(4, 0, 1), prefix + " is 8 bytes and says that it has 1 inputs, which doesn't match"},
        {"no room for names", Header(4, 0, 2) + dodge + Definition(1, 1, 0),
         prefix + " is 24 bytes and says that it has 2 inputs, which doesn't match"},
        {"count 0", Header(4, 0, 0) + Names({"Dodge"}),
         prefix + " is 14 bytes and says that it has 0 inputs, which doesn't match"},
        {"capacity 0", Header(0, 0, 1) + dodge + Names({"Dodge"}),
         prefix + " is 22 bytes and says that it has 1 inputs, which doesn't match"},
        {"names not zero-terminated", Header(4, 0, 1) + dodge + "Dodge",
         prefix + " is 21 bytes and says that it has 1 inputs, which doesn't match"},
        {"offset at the end of the names", Header(4, 0, 1) + Definition(0.25f, 3, 6) + Names({"Dodge"}),
         prefix + " has an input name that is outside of the file"},
        {"second offset outside", Header(4, 0, 2) + dodge + Definition(1, 1, 0x100) + Names({"Dodge"}),
         prefix + " has an input name that is outside of the file"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        // A good load first: a failed load must not keep anything of it.
        ASSERT_EQ(LoadBytes(Header(4, 0, 1) + dodge + Names({"Dodge"})), Results::Success);
        Input::sInputQueue queue;
        // Shows that input 0 can be used before the bad file arrives.
        ASSERT_TRUE(buffer.Push(queue, 0));
        // Closes the log first and then empties its file, so that the comparison below sees the
        // lines of this case alone. The failed lookup at the end of the previous round has left a
        // line there.
        Logging::CleanUp();
        test::WriteWholeFile(Logging::kFileName, "");

        EXPECT_EQ(LoadBytes(testCase.file), Results::InvalidFile);
        EXPECT_EQ(LoggedLines(), std::vector<std::string>{testCase.message});
        EXPECT_TRUE(buffer.GetInputs().empty());
        EXPECT_FALSE(buffer.Push(queue, 0));
        EXPECT_EQ(buffer.FindInput("Dodge"), kNoInput);
    }
}

TEST_F(InputBufferLoad, AMissingFileReportsTheLoadersReasonAsAnInvalidFile)
{
    // The buffer reports a missing file as InvalidFile, like any other bad file; the reason
    // survives in the log line.
    EXPECT_EQ(buffer.Load("data/InputBuffers/missing.inputbuffer"), Results::InvalidFile);
    EXPECT_EQ(LoggedLines(),
              std::vector<std::string>{"The input buffer file data/InputBuffers/missing.inputbuffer couldn't be loaded: " +
                                       test::FileLoaderMessage("data/InputBuffers/missing.inputbuffer")});
    // The capacity is 0 after the failure, so there is no room for any input.
    EXPECT_EQ(buffer.GetCapacity(), 0);
    EXPECT_EQ(buffer.FindInput("Dodge"), kNoInput);
}

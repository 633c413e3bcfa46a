/*
 * Runs three command-line builders on small Lua sources and checks what each leaves behind: the
 * exact bytes of a good output, or a single error line and no output. Each test enters a temporary
 * folder first, because the helpers write and look up fixed relative file names there. RunBuilder
 * writes the source and runs the program; ExpectBuilt and ExpectRejected judge its exit code,
 * error text and files. The small source-making helpers keep everything but the tested part valid,
 * so a rejection can be pinned to one message.
 */
#include <Support/RunProgram.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tevrak;

namespace
{
    struct sRun
    {
        // Starts at a value that neither helper accepts, since they look for 0 or 1.
        int exitCode = -1;
        std::string errors;
    };

    // Runs a builder on a source written into the current (temporary) folder.
    sRun RunBuilder(const char* builder, const std::string& source, const char* output)
    {
        // Overwrites the source of the previous case. The builder gets this same relative name,
        // which is why the expected messages begin with "source.lua".
        test::WriteWholeFile("source.lua", source);
        const test::sProgramRun run = test::RunProgram(builder, {"source.lua", output});
        return {run.exitCode, run.errors};
    }

    // One faulty source: what labels the case in a failure, and message is the whole error line
    // expected, not a part of it.
    struct sBadSource
    {
        const char* what;
        std::string source;
        std::string message;
    };

    // Runs each case in the same folder without clearing it. That works because no case may create
    // out.bin; if one did, the file would stay and the cases after it would fail too, so look at
    // the first failure.
    void ExpectRejected(const char* builder, const std::vector<sBadSource>& cases)
    {
        for (const auto& testCase : cases)
        {
            // Adds the label to failures inside the loop, which would otherwise all point at the
            // same lines.
            SCOPED_TRACE(testCase.what);
            const sRun run = RunBuilder(builder, testCase.source, "out.bin");
            EXPECT_EQ(run.exitCode, 1);
            // Comparing with a list of one line also fails when the builder prints a second
            // message after the right one.
            EXPECT_EQ(test::SplitLines(run.errors), std::vector<std::string>{testCase.message});
            EXPECT_FALSE(std::filesystem::exists("out.bin"));
            // Nothing may be left under this name either, so a rejected source leaves no
            // half-written output beside the real name.
            EXPECT_FALSE(std::filesystem::exists("out.bin.partial"));
        }
    }

    // The builder takes the source and writes exactly the expected bytes.
    void ExpectBuilt(const char* builder, const std::string& source, const std::string& expected)
    {
        const sRun run = RunBuilder(builder, source, "out.bin");
        // Stops this helper when the build failed, so that the bytes of an absent file are not
        // compared; the builder's error text is shown instead.
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(test::ReadWholeFile("out.bin"), expected);
    }

    // The extra text goes in unchanged before the next field, so it has to bring its own trailing
    // comma. Passing an empty string leaves the capacity out, which is how the missing field is
    // tested.
    std::string InputBufferSource(const std::string& inputs, const std::string& extra = "capacity = 4, ")
    {
        return "return { " + extra + "allowDuplicates = false, inputs = { " + inputs + " } }";
    }
}

TEST(InputBufferBuilder, WritesTheExactFileFormat)
{
    test::cScopedWorkingDirectory directory;
    // The length is given because the bytes contain zeros: without it the string would end at the
    // first one, here at once, and an empty text would be expected. Change the 22 together with
    // the bytes.
    ExpectBuilt(TEVRAK_BUILD_INPUT_BUFFER, InputBufferSource("{ name = 'Dodge', expiry = 0.25, priority = 3 }"),
                std::string("\0\0\0\0\x04\0\x01\0\0\0\x80\x3E\x03\0\0\0Dodge\0", 22));
}

TEST(InputBufferBuilder, RejectsBadSourcesNamingTheFileAndWritesNothing)
{
    test::cScopedWorkingDirectory directory;
    const std::string dodge = "{ name = 'Dodge', expiry = 0.25, priority = 3 }";
    // Each source has one fault, as only one message may appear. The misspelt field stands beside
    // a correct priority, so it can't be reported as a missing one; 40000 is past the 16-bit limit
    // of 32767; and the repeated name is blamed on inputs[2], as Lua lists count from 1.
    ExpectRejected(TEVRAK_BUILD_INPUT_BUFFER, {
        {"syntax", "return {", "source.lua:1: unexpected symbol near <eof>"},
        {"not a table", "return 4", "source.lua: the file must return a table, not number"},
        {"capacity 0", InputBufferSource(dodge, "capacity = 0, "),
         "source.lua: the input buffer.capacity must be an integer from 1 to 255"},
        {"no capacity", InputBufferSource(dodge, ""),
         "source.lua: the input buffer needs the field \"capacity\" (an integer)"},
        {"misspelt field", InputBufferSource("{ name = 'Dodge', expiry = 0.25, priority = 3, prority = 4 }"),
         "source.lua: inputs[1] has an unknown field \"prority\""},
        {"no inputs", InputBufferSource(""), "source.lua: the input buffer.inputs must be a list of 1 to 255 tables"},
        {"zero expiry", InputBufferSource("{ name = 'Dodge', expiry = 0, priority = 3 }"),
         "source.lua: inputs[1].expiry must be a number of seconds greater than 0"},
        {"priority too big", InputBufferSource("{ name = 'Dodge', expiry = 1, priority = 40000 }"),
         "source.lua: inputs[1].priority must be an integer from -32768 to 32767"},
        {"name twice", InputBufferSource(dodge + ", " + dodge), "source.lua: inputs[2] repeats the name \"Dodge\""},
    });
}

TEST(KeyBindingsBuilder, WritesTheExactFileFormat)
{
    test::cScopedWorkingDirectory directory;
    // Without the length of 21 the expected text would end after five bytes, before the first
    // zero.
    ExpectBuilt(TEVRAK_BUILD_KEY_BINDINGS,
                "return { { action = 'Quit', events = { 'Pressed' }, keys = { 'Escape', 'Control+Q' } } }",
                std::string("INPT\x02\0\x01\0\x01\0\x04\x02\x01Quit\x25\0\x11\x01", 21));
}

TEST(KeyBindingsBuilder, RejectsBadSourcesNamingTheFileAndWritesNothing)
{
    test::cScopedWorkingDirectory directory;
    // Puts quotes round the name only. Events and keys are pasted in as Lua list items, so callers
    // quote each one and may pass an empty string for an empty list.
    const auto action = [](const std::string& name, const std::string& events, const std::string& keys) {
        return "{ action = '" + name + "', events = { " + events + " }, keys = { " + keys + " } }";
    };
    const auto list = [](const std::string& actions) { return "return { " + actions + " }"; };
    // The text of error() arrives with "source.lua:1:" before it because Lua adds the position
    // itself. The repeated key has another between its two uses, so comparing neighbours alone
    // would miss it, and the repeated action differs in events and keys, so its name alone makes
    // it a duplicate.
    ExpectRejected(TEVRAK_BUILD_KEY_BINDINGS, {
        {"run-time error", "error('no bindings here')", "source.lua:1: no bindings here"},
        {"no actions", list(""), "source.lua: the list of actions must be a list of 1 to 65535 tables"},
        {"unknown key", list(action("Quit", "'Pressed'", "'Esc'")),
         "source.lua: action 1 (\"Quit\") has the key \"Esc\", which is not a key name with optional Control+, "
         "Shift+ or Alt+ before it (a modifier key takes no modifiers)"},
        {"modifier on a modifier key", list(action("Quit", "'Pressed'", "'Control+Shift'")),
         "source.lua: action 1 (\"Quit\") has the key \"Control+Shift\", which is not a key name with optional "
         "Control+, Shift+ or Alt+ before it (a modifier key takes no modifiers)"},
        {"key twice", list(action("Quit", "'Pressed'", "'Control+Q', 'Escape', 'Control+Q'")),
         "source.lua: action 1 (\"Quit\") has the key \"Control+Q\" twice"},
        {"unknown event", list(action("Quit", "'Hold'", "'Escape'")),
         "source.lua: action 1 (\"Quit\") has the event \"Hold\": events are Pressed, Released and Held, each at "
         "most once"},
        {"no events", list(action("Quit", "", "'Escape'")),
         "source.lua: action 1.events must be a list of 1 to 3 strings"},
        {"action twice", list(action("Quit", "'Pressed'", "'Escape'") + ", " + action("Quit", "'Held'", "'Q'")),
         "source.lua: action 2 (\"Quit\") is listed twice"},
    });
}

TEST(GamepadMappingBuilder, WritesTheExactFileFormat)
{
    // Two actions, the first with two controls, so the expected bytes also fix how one record of
    // varying length follows another.
    test::cScopedWorkingDirectory directory;
    // 0.5 of 32767, rounded: 16384.
    ExpectBuilt(TEVRAK_BUILD_GAMEPAD_MAPPING,
                "return { deadZone = 0.5, bindings = { { action = 'Jump', controls = { 'A', 'LeftStickUp' } }, "
                "{ action = 'Quit', controls = { 'Start' } } } }",
                std::string("GPAD\x01\0\x00\x40\x02\0\x04\x02Jump\x00\x10\x04\x01Quit\x05", 25));
}

TEST(GamepadMappingBuilder, RejectsBadSourcesNamingTheFileAndWritesNothing)
{
    test::cScopedWorkingDirectory directory;
    // The dead zone is pasted in as Lua text, not as a number, so that a case can pass an
    // expression such as 0/0.
    const auto mapping = [](const std::string& deadZone, const std::string& bindings) {
        return "return { deadZone = " + deadZone + ", bindings = { " + bindings + " } }";
    };
    const auto binding = [](const std::string& name, const std::string& controls) {
        return "{ action = '" + name + "', controls = { " + controls + " } }";
    };
    // In Lua 0/0 is not a number, and every ordering comparison with it is false: a check that
    // only refused values below 0 or from 1 up would let it through. The last source also has an
    // empty bindings list, a fault of its own, so its expected message settles that unknown fields
    // are reported first.
    ExpectRejected(TEVRAK_BUILD_GAMEPAD_MAPPING, {
        {"run-time error", "error('no mapping here')", "source.lua:1: no mapping here"},
        {"dead zone of the whole travel", mapping("1", binding("Jump", "'A'")),
         "source.lua: the mapping: deadZone must be at least 0 and less than 1"},
        {"negative dead zone", mapping("-0.1", binding("Jump", "'A'")),
         "source.lua: the mapping: deadZone must be at least 0 and less than 1"},
        {"dead zone not a number", mapping("0/0", binding("Jump", "'A'")),
         "source.lua: the mapping: deadZone must be at least 0 and less than 1"},
        {"no bindings", mapping("0.2", ""), "source.lua: the mapping.bindings must be a list of 1 to 65535 tables"},
        {"unknown control", mapping("0.2", binding("Jump", "'Triangle'")),
         "source.lua: binding 1 (\"Jump\") has the control \"Triangle\", which is not a gamepad button or left "
         "stick direction"},
        {"control twice", mapping("0.2", binding("Jump", "'A', 'B', 'A'")),
         "source.lua: binding 1 (\"Jump\") has the control \"A\" twice"},
        {"action twice", mapping("0.2", binding("Jump", "'A'") + ", " + binding("Jump", "'B'")),
         "source.lua: binding 2 (\"Jump\") is listed twice"},
        {"unknown field", "return { deadZone = 0.2, bindings = {}, rumble = true }",
         "source.lua: the mapping has an unknown field \"rumble\""},
    });
}

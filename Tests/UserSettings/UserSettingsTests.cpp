/*
 * Runs settings files through the getters and checks three things together: the result, the
 * caller's variable and the lines in the log. The first getter call after a reset loads the file,
 * and later calls answer from that one load, whether it worked or failed. Table cases therefore
 * reset the module, delete the old log and put the new file in place before they ask for anything.
 * A getter writes to the caller's variable only when the file gives an acceptable value, so the
 * tests fill it beforehand with a value that would show a stray write.
 */
#include <Logging/Logging.h>
#include <Support/LogTest.h>
#include <Support/TestSupport.h>
#include <UserSettings/UserSettings.h>
#include <UserSettings/UserSettings.test.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace tevrak;

namespace
{
    // No file in these tests gives 1280 or 960 as a resolution, so finding them afterwards proves
    // that the getter left the variable alone.
    constexpr uint16_t kDefaultWidth = 1280;
    constexpr uint16_t kDefaultHeight = 960;

    // All that a caller and a player can observe from asking for both dimensions. It serves both
    // as the expected and as the actual outcome.
    struct sOutcome
    {
        cResult widthResult;
        uint16_t width;
        cResult heightResult;
        uint16_t height;
        std::vector<std::string> log;
    };

    // Each test starts as a fresh process would: no load yet, the log closed, its own working directory.
    class UserSettingsTest : public test::cLogTest
    {
    protected:
        void SetUp() override
        {
            test::cLogTest::SetUp();
            UserSettings::Internal::ResetForTests();
        }

        // Asks for the width and then the height, as start-up does, and collects what the log says.
        sOutcome Run()
        {
            // The sizes start at the defaults, as a caller would have them, and keep them wherever
            // a getter refuses the file's value.
            sOutcome outcome{{}, kDefaultWidth, {}, kDefaultHeight, {}};
            // Keep width before height: the expected logs are compared in order and list the
            // width's line first.
            outcome.widthResult = UserSettings::GetResolutionWidth(outcome.width);
            outcome.heightResult = UserSettings::GetResolutionHeight(outcome.height);
            outcome.log = LoggedLines();
            return outcome;
        }
    };

    struct sSettingsCase
    {
        const char* name;
        // No value means that there is no file at all, which gives another result and another
        // message than an empty file does.
        std::optional<std::string> file;
        sOutcome expected;
    };

    // Builds the refusal for a value of the wrong kind. The type is Lua's own name for it, so a
    // setting left out is reported as nil, and 1024.0 as a number.
    std::string NotAnInteger(const char* type, const char* key)
    {
        return std::string("The user settings file settings.ini specifies a ") + type + " for " + key +
               " instead of an integer";
    }
}

// A bad width must not cost the player a good height. With "1024" in quotes and a height of 768,
// the width stays at 1280 with InvalidFile while the height becomes 768 with Success. Only a
// missing file is reported once for both.
TEST_F(UserSettingsTest, EachSettingIsJudgedOnItsOwn)
{
    const cResult ok = Results::Success;
    const cResult bad = Results::InvalidFile;
    const std::string widthOf1024 = "User settings defined resolution width of 1024";
    const std::string heightOf768 = "User settings defined resolution height of 768";
    // The values are whatever the script computes: 512 * 2 gives 1024 and 700 + 68 gives 768. Lua
    // keeps 1024.0 as a float, so it is refused although it is whole. The limit is what 16 bits
    // hold, so 65536 would turn into 0 if it were narrowed before the check. Likewise 1 << 40 has
    // only zeros in its low 32 bits, so a message that prints 1099511627776 shows that the full
    // value was kept.
    const sSettingsCase cases[] = {
        {"no file", std::nullopt,
         {Results::FileDoesntExist, kDefaultWidth, Results::FileDoesntExist, kDefaultHeight,
          {"The user settings file \"settings.ini\" doesn't exist. Using default settings instead."}}},
        {"empty file", "",
         {bad, kDefaultWidth, bad, kDefaultHeight,
          {NotAnInteger("nil", "resolutionWidth"), NotAnInteger("nil", "resolutionHeight")}}},
        {"both valid", "resolutionWidth = 1024\nresolutionHeight = 768\n",
         {ok, 1024, ok, 768, {widthOf1024, heightOf768}}},
        {"operators and locals work", "local base = 512\nresolutionWidth = base * 2\nresolutionHeight = 700 + 68",
         {ok, 1024, ok, 768, {widthOf1024, heightOf768}}},
        // As Lua reads a file of its own: a byte order mark and an interpreter line are passed over.
        {"byte order mark and interpreter line",
         "\xEF\xBB\xBF#!/usr/bin/env lua\nresolutionWidth = 1024\nresolutionHeight = 768\n",
         {ok, 1024, ok, 768, {widthOf1024, heightOf768}}},
        {"whole number with a decimal point", "resolutionWidth = 1024.0\nresolutionHeight = 768",
         {bad, kDefaultWidth, ok, 768, {NotAnInteger("number", "resolutionWidth"), heightOf768}}},
        {"quoted number", "resolutionWidth = \"1024\"\nresolutionHeight = 768",
         {bad, kDefaultWidth, ok, 768, {NotAnInteger("string", "resolutionWidth"), heightOf768}}},
        {"zero and negative", "resolutionWidth = 0\nresolutionHeight = -1",
         {bad, kDefaultWidth, bad, kDefaultHeight,
          {"The user settings file settings.ini specifies a non-positive resolution width (0)",
           "The user settings file settings.ini specifies a non-positive resolution height (-1)"}}},
        {"largest and one past it", "resolutionWidth = 65535\nresolutionHeight = 65536",
         {ok, 65535, bad, kDefaultHeight,
          {"User settings defined resolution width of 65535",
           "The user settings file settings.ini specifies a resolution height (65536) that is bigger than the "
           "maximum (65535)"}}},
        {"values past 32 bits are printed whole", "resolutionWidth = 1 << 40\nresolutionHeight = -(1 << 40)",
         {bad, kDefaultWidth, bad, kDefaultHeight,
          {"The user settings file settings.ini specifies a resolution width (1099511627776) that is bigger than "
           "the maximum (65535)",
           "The user settings file settings.ini specifies a non-positive resolution height (-1099511627776)"}}},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // The load is remembered across cases, so without this every case after the first would
        // see the first one's outcome.
        UserSettings::Internal::ResetForTests();
        // The old log has to go because the whole log is compared below, and lines from the last
        // case would spoil that.
        std::filesystem::remove(Logging::kFileName);
        std::filesystem::remove(UserSettings::kFileName);
        // The first case relies on the file staying absent, since an empty one would count as a
        // file with nothing set.
        if (testCase.file)
        {
            test::WriteWholeFile(UserSettings::kFileName, *testCase.file);
        }
        const sOutcome outcome = Run();
        EXPECT_EQ(outcome.widthResult, testCase.expected.widthResult);
        EXPECT_EQ(outcome.width, testCase.expected.width);
        EXPECT_EQ(outcome.heightResult, testCase.expected.heightResult);
        EXPECT_EQ(outcome.height, testCase.expected.height);
        // Comparing the whole list also catches a line too many or a changed order.
        EXPECT_EQ(outcome.log, testCase.expected.log);
    }
}

// Three ways to get no value are kept apart: FileDoesntExist without a file, Failure when the
// switch is simply left out, and InvalidFile when it is set to something that isn't true or false.
// Only the last adds a message about the switch itself.
TEST_F(UserSettingsTest, SwitchesKeepTheCallersValueUnlessTheFileSaysTrueOrFalse)
{
    const struct
    {
        std::string name;
        std::string description;
        // The getters share one signature, so a pointer lets the same six cases run for each
        // switch.
        cResult (*get)(bool&);
    } switches[] = {
        {"recordReplays", "recording of replays", &UserSettings::GetRecordReplays},
        {"frameData", "frame-data display", &UserSettings::GetFrameData},
        {"sound", "sound", &UserSettings::GetSound},
        {"vsync", "vertical sync", &UserSettings::GetVsync},
        {"fullscreen", "full screen", &UserSettings::GetFullScreen},
    };
    const cResult ok = Results::Success;
    const cResult bad = Results::InvalidFile;
    for (const auto& setting : switches)
    {
        // Built anew for each switch because the file texts and expected lines contain its name.
        // Lua would treat 0 as true in a condition, yet it is refused here, as is the quoted
        // "false": nothing is converted.
        const struct
        {
            const char* name;
            std::optional<std::string> file;
            cResult result;
            bool isOn;
            std::vector<std::string> log;
        } cases[] = {
            {"no file", std::nullopt, Results::FileDoesntExist, true,
             {"The user settings file \"settings.ini\" doesn't exist. Using default settings instead."}},
            {"not set", "resolutionWidth = 1024", Results::Failure, true,
             {"User settings defined resolution width of 1024"}},
            {"false", setting.name + " = false", ok, false, {"User settings turned the " + setting.description + " off"}},
            {"true", setting.name + " = true", ok, true, {"User settings turned the " + setting.description + " on"}},
            {"an integer", setting.name + " = 0", bad, true,
             {"The user settings file settings.ini specifies a number for " + setting.name + " instead of true or false"}},
            {"a text", setting.name + " = \"false\"", bad, true,
             {"The user settings file settings.ini specifies a string for " + setting.name + " instead of true or false"}},
        };
        for (const auto& testCase : cases)
        {
            SCOPED_TRACE(setting.name + ": " + testCase.name);
            UserSettings::Internal::ResetForTests();
            std::filesystem::remove(Logging::kFileName);
            std::filesystem::remove(UserSettings::kFileName);
            if (testCase.file)
            {
                test::WriteWholeFile(UserSettings::kFileName, *testCase.file + "\n");
            }
            // Starting from true, only the case that sets false changes the variable. In the case
            // that sets true, the proof lies in the result and the log line.
            bool isOn = true;
            EXPECT_EQ(setting.get(isOn), testCase.result);
            EXPECT_EQ(isOn, testCase.isOn);
            std::vector<std::string> log = LoggedLines();
            // The resolution's own messages about the unset height are not this test's business.
            std::erase_if(log, [](const std::string& line) {
                // These are the key names as they stand in the refusals. The line for an accepted
                // width says "resolution width" with a space, so it survives the filter, and the
                // "not set" case expects it.
                return line.find("resolutionHeight") != std::string::npos ||
                       line.find("resolutionWidth") != std::string::npos;
            });
            EXPECT_EQ(log, testCase.log);
        }
    }
}

// The frame-rate cap and the sound volume are left at the caller's value unless set: left out they say nothing;
// set, each is read within its own bounds as the resolution is.
TEST_F(UserSettingsTest, OptionalNumbersAreLeftAloneSilentlyAndReadWithinTheirBounds)
{
    const cResult ok = Results::Success;
    const cResult bad = Results::InvalidFile;
    // The cap runs from 1 to 1000 and the volume from 0 to 100, and each is tried at its upper
    // limit and one past it. Zero is silence for the volume but no valid cap, so the two have
    // different messages at the lower end: "non-positive" for the cap and "smaller than the
    // minimum (0)" for the volume.
    const struct
    {
        const char* name;
        std::string file;
        cResult (*get)(uint16_t&);
        cResult result;
        uint16_t value;
        std::vector<std::string> log;
    } cases[] = {
        {"cap not set", "frameData = true", &UserSettings::GetMaxFrameRate, Results::Failure, 7,
         {"User settings turned the frame-data display on"}},
        {"cap set", "maxFrameRate = 60", &UserSettings::GetMaxFrameRate, ok, 60,
         {"User settings defined frame-rate cap of 60"}},
        {"largest cap", "maxFrameRate = 1000", &UserSettings::GetMaxFrameRate, ok, 1000,
         {"User settings defined frame-rate cap of 1000"}},
        {"cap one past it", "maxFrameRate = 1001", &UserSettings::GetMaxFrameRate, bad, 7,
         {"The user settings file settings.ini specifies a frame-rate cap (1001) that is bigger than the maximum "
          "(1000)"}},
        {"cap zero", "maxFrameRate = 0", &UserSettings::GetMaxFrameRate, bad, 7,
         {"The user settings file settings.ini specifies a non-positive frame-rate cap (0)"}},
        {"cap as text", "maxFrameRate = \"60\"", &UserSettings::GetMaxFrameRate, bad, 7,
         {"The user settings file settings.ini specifies a string for maxFrameRate instead of an integer"}},
        {"volume not set", "sound = true", &UserSettings::GetSoundVolume, Results::Failure, 7,
         {"User settings turned the sound on"}},
        {"silent", "soundVolume = 0", &UserSettings::GetSoundVolume, ok, 0, {"User settings defined sound volume of 0"}},
        {"full volume", "soundVolume = 100", &UserSettings::GetSoundVolume, ok, 100,
         {"User settings defined sound volume of 100"}},
        {"volume one past it", "soundVolume = 101", &UserSettings::GetSoundVolume, bad, 7,
         {"The user settings file settings.ini specifies a sound volume (101) that is bigger than the maximum (100)"}},
        {"negative volume", "soundVolume = -1", &UserSettings::GetSoundVolume, bad, 7,
         {"The user settings file settings.ini specifies a sound volume (-1) that is smaller than the minimum (0)"}},
        {"volume as a fraction", "soundVolume = 0.5", &UserSettings::GetSoundVolume, bad, 7,
         {"The user settings file settings.ini specifies a number for soundVolume instead of an integer"}},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        UserSettings::Internal::ResetForTests();
        std::filesystem::remove(Logging::kFileName);
        test::WriteWholeFile(UserSettings::kFileName, testCase.file + "\n");
        // 7 lies within both ranges and no case sets it, so a 7 left at the end means that the
        // getter wrote nothing.
        uint16_t value = 7;
        EXPECT_EQ(testCase.get(value), testCase.result);
        EXPECT_EQ(value, testCase.value);
        std::vector<std::string> log = LoggedLines();
        // No file here sets a resolution, so the load also complains about both dimensions. None
        // of the expected lines contains the word, which lets this filter be broader than the one
        // for the switches.
        std::erase_if(log, [](const std::string& line) { return line.find("resolution") != std::string::npos; });
        EXPECT_EQ(log, testCase.log);
    }
}

// A file that fails counts for nothing, even the part that ran: several cases set the width to
// 1024 before they break, and the width still stays at its default. The opening words of the log
// line tell the stage: "Syntax error" when Lua refuses the text, "Error in" when the script fails
// or is stopped, and "Error processing" when memory runs out.
TEST_F(UserSettingsTest, BrokenFilesKeepBothDefaultsAndLogLuasOwnText)
{
    struct sBrokenCase
    {
        const char* name;
        std::string file;
        std::string logLine;
    };
    const sBrokenCase cases[] = {
        {"a call of a global function", "resolutionWidth = 1024\nprint(\"hi\")\n",
         "Error in the user settings file \"settings.ini\": settings.ini:2: attempt to call a nil value (global "
         "'print')"},
        {"a syntax error", "resolutionWidth = = 3",
         "Syntax error in the user settings file \"settings.ini\": settings.ini:1: unexpected symbol near '='"},
        {"a syntax error after an interpreter line", "#!/usr/bin/env lua\nresolutionWidth = = 3",
         "Syntax error in the user settings file \"settings.ini\": settings.ini:2: unexpected symbol near '='"},
        // Only source text is run: a precompiled chunk is refused before Lua looks at its bytes.
        {"a precompiled chunk", std::string("\x1bLua\x54\x00" "whatever follows", 22),
         "Syntax error in the user settings file \"settings.ini\": attempt to load a binary chunk (mode is 't')"},
        {"a precompiled chunk after an interpreter line",
         std::string("#!/usr/bin/env lua\n\x1bLua\x54\x00" "whatever follows", 41),
         "Syntax error in the user settings file \"settings.ini\": attempt to load a binary chunk (mode is 't')"},
        {"an endless loop", "resolutionWidth = 1024\nwhile true do end\n",
         "Error in the user settings file \"settings.ini\": settings.ini:2: the file ran for more than 10000000 "
         "instructions without finishing"},
        // Few instructions, but each copies 16 MiB: without a time limit this would run for hours.
        {"a loop whose every step copies megabytes",
         "resolutionWidth = 1024\nlocal text = \"x\"\nfor i = 1, 24 do text = text .. text end\n"
         "while true do local copy = text .. \"y\" end\n",
         "Error in the user settings file \"settings.ini\": settings.ini:4: the file ran for more than 3 seconds "
         "without finishing"},
        // Well within the instruction budget, but it would need a terabyte.
        {"a chunk that grows a string without end",
         "resolutionWidth = 1024\nlocal text = \"x\"\nfor i = 1, 40 do text = text .. text end\n",
         "Error processing the user settings file \"settings.ini\": not enough memory"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        UserSettings::Internal::ResetForTests();
        std::filesystem::remove(Logging::kFileName);
        // Writing replaces the last case's file, so it needs no removal first as the log does.
        test::WriteWholeFile(UserSettings::kFileName, testCase.file);
        const sOutcome outcome = Run();
        EXPECT_EQ(outcome.widthResult, Results::InvalidFile);
        EXPECT_EQ(outcome.width, kDefaultWidth);
        EXPECT_EQ(outcome.heightResult, Results::InvalidFile);
        EXPECT_EQ(outcome.height, kDefaultHeight);
        // Both getters fail, yet the cause is logged just once, because it belongs to the load and
        // not to either question.
        EXPECT_EQ(outcome.log, std::vector<std::string>{testCase.logLine});
    }
}

// Something by that name exists, so this must not pass for a missing file: the result is
// InvalidFile and the message says that it exists.
TEST_F(UserSettingsTest, AFolderOfThatNameCantBeRead)
{
    std::filesystem::create_directory(UserSettings::kFileName);
    const sOutcome outcome = Run();
    EXPECT_EQ(outcome.widthResult, Results::InvalidFile);
    EXPECT_EQ(outcome.heightResult, Results::InvalidFile);
    // Stops the test here if the log is empty, since the next check reads its first entry.
    ASSERT_EQ(outcome.log.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this is a test of
    // the prefix. The system's own reason follows it and is left open.
    EXPECT_EQ(outcome.log[0].rfind(
                  "Error opening or reading the user settings file \"settings.ini\" even though it exists: ", 0),
              0u)
        << outcome.log[0];
}

// Both dimensions must come from the same run, or a file changed between the two calls could give
// a width and a height that don't belong together.
TEST_F(UserSettingsTest, TheFileRunsOncePerProcess)
{
    test::WriteWholeFile(UserSettings::kFileName, "resolutionWidth = 1024\nresolutionHeight = 768\n");
    uint16_t width = kDefaultWidth;
    // This first question is what loads the file. Nothing has to be called before it.
    ASSERT_EQ(UserSettings::GetResolutionWidth(width), Results::Success);

    // A change after the first load is not seen: the height comes from the same run of the file.
    test::WriteWholeFile(UserSettings::kFileName, "resolutionWidth = 640\nresolutionHeight = 480\n");
    uint16_t height = kDefaultHeight;
    ASSERT_EQ(UserSettings::GetResolutionHeight(height), Results::Success);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    // Asking again after the change still gives 1024 and not 640, so a repeated question doesn't
    // load the file either.
    ASSERT_EQ(UserSettings::GetResolutionWidth(width), Results::Success);
    EXPECT_EQ(width, 1024);

    // Three calls but two lines: repeating the question about the width logs nothing more.
    EXPECT_EQ(LoggedLines(), (std::vector<std::string>{"User settings defined resolution width of 1024",
                                                     "User settings defined resolution height of 768"}));
}

// A failure is remembered just like a success. The file made after the first question would be
// valid, but it goes unseen until the module is reset.
TEST_F(UserSettingsTest, AFailedLoadIsNotRetried)
{
    uint16_t width = kDefaultWidth;
    ASSERT_EQ(UserSettings::GetResolutionWidth(width), Results::FileDoesntExist);
    test::WriteWholeFile(UserSettings::kFileName, "resolutionWidth = 1024\n");
    EXPECT_EQ(UserSettings::GetResolutionWidth(width), Results::FileDoesntExist);
    EXPECT_EQ(width, kDefaultWidth);
    // The second call repeats the result but not the message about the missing file.
    EXPECT_EQ(LoggedLines().size(), 1u);
}

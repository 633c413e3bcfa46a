/*
 * Checks how changed settings get back into the player's settings file without disturbing the rest
 * of it. The first test edits text alone, then writes the result out and asks the getters for the
 * values, so an edit must both look right and work. The others go through SaveSettings and compare
 * the file and the log afterwards. The module remembers its load of the file, so ResetForTests has
 * to come before any step that should read the file anew.
 */
#include "SettingsSaveTests.h"

#include <UserSettings/SettingsText.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tevrak;
using test::cSettingsSaveTest;

namespace
{
    // One edit: the text before it and the exact text expected after it, byte for byte, line ends
    // included.
    struct sEditCase
    {
        const char* name;
        std::string before;
        std::string after;  // empty when the edit is refused
    };
}

// Every edit the game then reads back gives the new values, whatever else the file does.
TEST_F(cSettingsSaveTest, EditsReplaceAPlainAssignmentInPlaceAndAppendWhereThatIsntSafe)
{
    // Both lines in the order of the assignments, for the cases where neither setting can be
    // replaced in place.
    const std::string appended = "soundVolume = 70\nframeData = true\n";
    // Lua runs from top to bottom, so the last assignment decides. With 10 and then 20, changing
    // only the 20 to 70 is enough. Where the last one is not a lone literal on its own line, as in
    // 10 + 20, it stays and a new line at the end overrides it. Appending fails in two situations,
    // and the edit is then refused: a local of that name at the outer level would catch the new
    // assignment, and nothing may follow a chunk's return. A local inside a block has ended by
    // then, so it does no harm.
    const sEditCase cases[] = {
        {"comments and spacing kept", "-- mine\nsoundVolume   =  100 -- loud\n\nframeData = false\n",
         "-- mine\nsoundVolume   =  70 -- loud\n\nframeData = true\n"},
        {"an empty file", "", appended},
        {"missing ones appended", "resolutionWidth = 800\n", "resolutionWidth = 800\n" + appended},
        {"no line end at the end", "resolutionWidth = 800 -- wide", "resolutionWidth = 800 -- wide\n" + appended},
        {"Windows line ends", "frameData = false\r\nresolutionWidth = 800\r\n",
         "frameData = true\r\nresolutionWidth = 800\r\nsoundVolume = 70\r\n"},
        {"the last of two replaced", "soundVolume = 10\nsoundVolume = 20\nframeData = true\n",
         "soundVolume = 10\nsoundVolume = 70\nframeData = true\n"},
        {"any literal replaced", "soundVolume = -5\nframeData = \"yes\"\n", "soundVolume = 70\nframeData = true\n"},
        {"byte order mark and interpreter line", "\xEF\xBB\xBF#!/usr/bin/lua\nsoundVolume = 10\nframeData = nil\n",
         "\xEF\xBB\xBF#!/usr/bin/lua\nsoundVolume = 70\nframeData = true\n"},
        {"a block's return is no chunk's", "local function f() return 1 end\nsoundVolume = f()\nframeData = false\n",
         "local function f() return 1 end\nsoundVolume = f()\nframeData = true\nsoundVolume = 70\n"},
        {"inside a block", "if true then\n  soundVolume = 50\nend\nframeData = false\n",
         "if true then\n  soundVolume = 50\nend\nframeData = true\nsoundVolume = 70\n"},
        {"last one not plain", "soundVolume = 10\nsoundVolume = 10 + 20\nframeData = false\n",
         "soundVolume = 10\nsoundVolume = 10 + 20\nframeData = true\nsoundVolume = 70\n"},
        {"continued on the next line", "soundVolume = 10\n  + 5\nframeData = false\n",
         "soundVolume = 10\n  + 5\nframeData = true\nsoundVolume = 70\n"},
        {"two on a line", "soundVolume = 10; frameData = false\n", "soundVolume = 10; frameData = false\n" + appended},
        {"a local of the name", "local\nsoundVolume = 10\nframeData = false\n", ""},
        {"a local among others", "local a <const>, soundVolume = 1, 2\n", ""},
        {"a local function of the name", "local function frameData() end\n", ""},
        {"a local in a block", "do local soundVolume = 1 end\nframeData = false\n",
         "do local soundVolume = 1 end\nframeData = true\nsoundVolume = 70\n"},
        {"in a table", "t = {\nsoundVolume = 10,\n}\nframeData = false\n",
         "t = {\nsoundVolume = 10,\n}\nframeData = true\nsoundVolume = 70\n"},
        {"commented out", "--[==[\nsoundVolume = 10\n]==]\n-- frameData = false\n",
         "--[==[\nsoundVolume = 10\n]==]\n-- frameData = false\n" + appended},
        {"in strings", "notes = [[\nsoundVolume = 10\n]]\nother = 'frameData = false'\n",
         "notes = [[\nsoundVolume = 10\n]]\nother = 'frameData = false'\n" + appended},
        {"a chunk that returns", "soundVolume = 10\nreturn\n", ""},
    };
    // The values are given as Lua source text, which is why true stands without quotes.
    const UserSettings::sAssignment assignments[] = {{"soundVolume", "70"}, {"frameData", "true"}};
    for (const sEditCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The marker shows whether a refused edit wrote to the output: it must come back
        // unchanged.
        std::string edited = "untouched";
        ASSERT_EQ(UserSettings::EditSettingsText(c.before, assignments, edited), !c.after.empty());
        if (c.after.empty())
        {
            EXPECT_EQ(edited, "untouched");
            // A refused edit has no text to write out or read back.
            continue;
        }
        EXPECT_EQ(edited, c.after);
        test::WriteWholeFile(UserSettings::kFileName, edited);
        // Without the reset the getters would answer from the file loaded in an earlier case, not
        // from the text just written.
        UserSettings::Internal::ResetForTests();
        uint16_t volume = 0;
        bool isFrameDataShown = false;
        EXPECT_EQ(UserSettings::GetSoundVolume(volume), Results::Success);
        EXPECT_EQ(UserSettings::GetFrameData(isFrameDataShown), Results::Success);
        EXPECT_EQ(volume, 70);
        EXPECT_TRUE(isFrameDataShown);
    }
}

TEST_F(cSettingsSaveTest, ChangesAreSavedInTheFileOrAFileIsMadeForThem)
{
    test::WriteWholeFile(UserSettings::kFileName, "-- the player's own\nsoundVolume = 100\nmaxFrameRate = 144\n");
    // Values are plain numbers here and are written by kind: 1 becomes true for the switch, and 0
    // for the frame-rate cap becomes nil, which unsets it. The two settings already in the file
    // change where they stand, and frameData is added at the end.
    const UserSettings::sChange changes[] = {{UserSettings::eSetting::SoundVolume, 70},
                                             {UserSettings::eSetting::FrameData, 1},
                                             {UserSettings::eSetting::MaxFrameRate, 0}};
    EXPECT_EQ(UserSettings::SaveSettings(changes), Results::Success);
    EXPECT_EQ(test::ReadWholeFile(UserSettings::kFileName),
              "-- the player's own\nsoundVolume = 70\nmaxFrameRate = nil\nframeData = true\n");
    // With the file gone, the next save has no text to keep and writes just its own two lines.
    std::filesystem::remove(UserSettings::kFileName);
    EXPECT_EQ(UserSettings::SaveSettings(kChanges), Results::Success);
    EXPECT_EQ(test::ReadWholeFile(UserSettings::kFileName), "soundVolume = 70\nframeData = true\n");

    const std::vector<std::string> lines = LoggedLines();
    // Guards the index below: the two saves should have left the last two lines, the older one
    // first.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "Saved soundVolume = 70, frameData = true, maxFrameRate = nil in the user settings file \"settings.ini\"");
    EXPECT_EQ(lines.back(), kSavedLine);
}

TEST_F(cSettingsSaveTest, AFileTheGameCouldNotReadIsNeverOverwritten)
{
    const std::string refusal = "The user settings file \"settings.ini\" could not be read when the game started, so "
                                "the changed settings are not saved in it: they hold for this run only";
    // The first two break when parsed and when run, the third never ends, and the last can't be
    // opened as a file at all.
    const struct
    {
        const char* name;
        const char* contents;  // null for a folder in the file's place
    } cases[] = {
        {"a syntax error", "soundVolume = = 70\n"},
        {"a run-time error", "-- keep\nsoundVolume = nothing.here\n"},
        {"an endless loop", "while true do end\n"},
        {"a folder", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No getter is called in this test, so after the reset SaveSettings itself has to find out
        // that the file can't be read.
        UserSettings::Internal::ResetForTests();
        // remove_all copes with a file, a folder or nothing there, so each case starts with the
        // name free.
        std::filesystem::remove_all(UserSettings::kFileName);
        if (c.contents != nullptr)
        {
            test::WriteWholeFile(UserSettings::kFileName, c.contents);
        }
        else
        {
            std::filesystem::create_directory(UserSettings::kFileName);
        }
        // Success here would mean that a file with a mistake in it had been edited or replaced,
        // and the player's work with it.
        EXPECT_EQ(UserSettings::SaveSettings(kChanges), Results::Failure);
        if (c.contents != nullptr)
        {
            EXPECT_EQ(test::ReadWholeFile(UserSettings::kFileName), c.contents);
        }
        else
        {
            EXPECT_TRUE(std::filesystem::is_directory(UserSettings::kFileName));
        }
        EXPECT_EQ(LoggedLines().back(), refusal);
        // The two entries are the settings file, or the folder in its place, and the log. A third
        // would be a leftover from the attempted save.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2)
            << "no temporary left";
    }
}

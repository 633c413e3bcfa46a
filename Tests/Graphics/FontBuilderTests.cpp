// The font builder run as the build runs it, on a good source and on bad ones.

#include <Support/RunProgram.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using tevrak::test::cScopedWorkingDirectory;
using tevrak::test::ReadWholeFile;
using tevrak::test::WriteWholeFile;

namespace
{
    tevrak::test::sProgramRun RunFontBuilder(const std::string& source, const std::string& output)
    {
        return tevrak::test::RunProgram(TEVRAK_FONT_BUILDER, {source, output});
    }

    // A whole font of 3 by 2 cells: a comment and the cell's size on lines 1 and 2, then each character's
    // glyph on three lines from line 3 (' ' on 3 to 5, '!' on 6 to 8 ...), its top row lit from the left.
    std::string SmallFont()
    {
        std::string source = "// a small font\ncell 3 2\n";
        for (int code = 32; code <= 126; ++code)
        {
            source += std::string("glyph '") + static_cast<char>(code) + "'\n";
            source += code == 'A' ? "#.#\n.#.\n" : "#..\n...\n";
        }
        return source;
    }

    // The small font with its line (counting from 1) replaced; an empty replacement removes the line.
    std::string WithLine(const int lineNumber, const std::string& replacement)
    {
        std::string source = SmallFont();
        size_t begin = 0;
        for (int line = 1; line < lineNumber; ++line)
        {
            begin = source.find('\n', begin) + 1;
        }
        const size_t end = source.find('\n', begin) + 1;
        return source.replace(begin, end - begin, replacement.empty() ? "" : replacement + "\n");
    }
}

TEST(FontBuilder, WritesTheExactFontFormat)
{
    cScopedWorkingDirectory directory;
    // Windows line ends and blank lines are read too.
    std::string source = SmallFont();
    for (size_t at = source.find('\n'); at != std::string::npos; at = source.find('\n', at + 2))
    {
        source.insert(at, "\r");
    }
    WriteWholeFile("small.font.txt", "\r\n" + source + "\r\n");
    const tevrak::test::sProgramRun run = RunFontBuilder("small.font.txt", "small.font");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const std::string bytes = ReadWholeFile("small.font");
    ASSERT_EQ(bytes.size(), 8u + 95 * (1 + 2 * 2));
    EXPECT_EQ(bytes.substr(0, 8), std::string("VFNT\x01\x03\x02\x5F", 8));
    EXPECT_EQ(bytes.substr(8, 5), std::string("\x20\x01\x00\x00\x00", 5));  // ' ': rows 0b001 and 0
    const size_t letterA = 8 + ('A' - 32) * 5;
    EXPECT_EQ(bytes.substr(letterA, 5), std::string("A\x05\x00\x02\x00", 5));  // rows 0b101 and 0b010
    EXPECT_EQ(bytes[bytes.size() - 5], '~');
    EXPECT_FALSE(std::filesystem::exists("small.font.partial"));
}

TEST(FontBuilder, RefusesBadSourcesNamingTheLineAndWritesNothing)
{
    struct sCase
    {
        const char* name;
        std::string source;
        const char* fault;  // after "bad.font.txt:"
    };
    // The glyph for 'A' is on lines 102 to 104, the one for 'B' from line 105; the font ends on line 287.
    const int lineOfA = 3 + 3 * ('A' - 32);
    std::string withoutA = SmallFont();
    withoutA.erase(withoutA.find("glyph 'A'"), std::string("glyph 'A'\n#.#\n.#.\n").size());
    const sCase cases[] = {
        {"no cell size", WithLine(2, ""), "2: the font must start with the cell's size: cell <width> <height>"},
        {"cell too wide", WithLine(2, "cell 17 2"), "2: the cell must be 1 to 16 pixels wide and 1 to 32 pixels high"},
        {"cell size twice", WithLine(3, "cell 3 2"), "3: the cell's size is given twice"},
        {"row before any glyph", WithLine(3, "#.."), "3: expected a line  glyph 'c'  before the pixel rows"},
        {"row too narrow", WithLine(lineOfA + 1, "#."), "103: the row is 2 pixels wide, but the cell is 3"},
        {"row too wide", WithLine(lineOfA + 2, "...."), "104: the row is 4 pixels wide, but the cell is 3"},
        {"unknown pixel", WithLine(lineOfA + 1, "#o#"), "103: unknown pixel character 'o' in column 2"},
        {"a row missing", WithLine(lineOfA + 2, ""),
         "104: the glyph for 'A' has 1 rows, but the cell is 2 rows high"},
        {"a row too many", WithLine(lineOfA + 2, ".#.\n..."), "105: the glyph for 'A' has more than the cell's 2 rows"},
        {"duplicate", WithLine(lineOfA, "glyph 'B'"), "105: a second glyph for 'B' (the first is on line 102)"},
        {"header without quotes", WithLine(lineOfA, "glyph A"),
         "102: a glyph starts with  glyph 'c'  where c is one printable ASCII character"},
        {"missing character", withoutA, "284: the font has no glyph for 'A'"},
        {"missing glyph at the end", SmallFont().substr(0, SmallFont().rfind("glyph '~'")),
         "284: the font has no glyph for '~'"},
        {"the last glyph cut short", SmallFont().substr(0, SmallFont().size() - 4),
         "286: the glyph for '~' has 1 rows, but the cell is 2 rows high"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        cScopedWorkingDirectory directory;
        WriteWholeFile("bad.font.txt", c.source);
        const tevrak::test::sProgramRun run = RunFontBuilder("bad.font.txt", "bad.font");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find(std::string("FontBuilder: bad.font.txt:") + c.fault), std::string::npos)
            << run.errors;
        EXPECT_FALSE(std::filesystem::exists("bad.font"));
        EXPECT_FALSE(std::filesystem::exists("bad.font.partial"));
    }

    cScopedWorkingDirectory directory;
    const tevrak::test::sProgramRun missing = RunFontBuilder("none.font.txt", "none.font");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.errors.find("FontBuilder: none.font.txt:0: couldn't open it for reading"), std::string::npos)
        << missing.errors;
}

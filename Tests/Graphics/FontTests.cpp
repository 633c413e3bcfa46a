// The built font file against its source, the font reader's refusals and the glyphs' geometry; no device.

#include <Graphics/FontFile.h>
#include <Graphics/GlyphGeometry.h>
#include <Graphics/cFont.h>
#include <Logging/Logging.h>
#include <Platform/FileContents.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tevrak;
using namespace tevrak::Graphics;
using tevrak::test::cScopedWorkingDirectory;
using tevrak::test::ReadWholeFile;
using tevrak::test::SplitLines;
using tevrak::test::WriteWholeFile;

namespace
{
    // Both users of this path need the built font itself: LoadBuiltFont parses it, and the refusal
    // test copies its bytes and damages one copy per case.
    const std::string kBuiltFont = std::string(TEVRAK_TEST_DATA_DIR) + "/Fonts/vantrel.font";

    // The source's rows of each glyph, read as plainly as a person reads them.
    std::map<char, std::vector<std::string>> ReadSourceGlyphs()
    {
        // Only the lines after a glyph's header count as rows, so whatever stands before the first
        // header is skipped while current is still null. Empty lines and lines starting with //
        // are skipped throughout.
        std::map<char, std::vector<std::string>> glyphs;
        // Points into the map. That stays valid while more glyphs are added, because a std::map
        // never moves its elements on insertion.
        std::vector<std::string>* current = nullptr;
        for (const std::string& line : SplitLines(ReadWholeFile(TEVRAK_FONT_SOURCE)))
        {
            // rfind with position 0 can only match at the very start, which makes it a starts-with
            // test.
            if (line.rfind("glyph '", 0) == 0)
            {
                // The prefix is seven characters long, so index 7 is the character between the
                // quotes, even when that is a quote or a space. A second header for the same
                // character would add its rows to the first one's.
                current = &glyphs[line[7]];
            }
            else if (current != nullptr && !line.empty() && line.rfind("//", 0) != 0)
            {
                current->push_back(line);
            }
        }
        return glyphs;
    }

    sFontData LoadBuiltFont()
    {
        sFontData font;
        // A failed load is reported together with the log, which holds the reason, but doesn't end
        // the test: the caller still gets a font, so it has to check what it relies on.
        EXPECT_EQ(LoadFontFile(kBuiltFont.c_str(), font), Results::Success) << ReadWholeFile(Logging::kFileName);
        return font;
    }

    // What the geometry paints, pixel by pixel (x, y from the cell's top left), drawn in quad order: 0 where
    // nothing is, else the shade of the last quad over it. Counts the white quads over each pixel too.
    struct sPainted
    {
        // Indexed by row first, then column: shade[y][x].
        std::vector<std::vector<int>> shade;
        // Shows what the shade can't: two white quads over one pixel leave the same shade as one,
        // but count 2 here.
        std::vector<std::vector<int>> whiteLayers;
    };

    // Rasterises the quads on the CPU by testing each pixel's centre against each quad. The
    // geometry's y axis points up from the cell's top edge at 0, so row y of the picture lies
    // between -y and -y - 1.
    sPainted Paint(const sGlyphGeometry& geometry, const int width, const int height)
    {
        sPainted painted{std::vector(height, std::vector(width, 0)), std::vector(height, std::vector(width, 0))};
        // Adding to first instead of subtracting from the unsigned vertexCount keeps the test
        // right for a glyph with no vertices, where a subtraction would wrap round.
        for (uint32_t first = 0; first + 4 <= geometry.vertexCount; first += 4)
        {
            // Top left, top right, bottom right, bottom left.
            const sMeshVertex* const corners = &geometry.vertices[first];
            // The painting below looks only at corners 0, 1 and 3, which is enough only for an
            // upright rectangle with its corners in this order, so that is checked first.
            EXPECT_TRUE(corners[0].y == corners[1].y && corners[2].y == corners[3].y && corners[0].x == corners[3].x &&
                        corners[1].x == corners[2].x && corners[0].x < corners[1].x && corners[0].y > corners[3].y)
                << "quad at vertex " << first;
            // One vertex speaks for the whole quad here; the geometry test checks the shade of
            // every vertex itself.
            const uint8_t shade = corners[0].red;
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    // Pixel 0, 0 has its centre at 0.5, -0.5. Quad edges on whole pixels never run
                    // through a centre, so the strict comparisons below leave no doubt which quad
                    // owns a pixel.
                    const float centreX = x + 0.5f;
                    const float centreY = -y - 0.5f;
                    if (centreX > corners[0].x && centreX < corners[1].x && centreY < corners[0].y &&
                        centreY > corners[3].y)
                    {
                        // Overwriting makes the later quad win, as when the quads are drawn in
                        // order without a depth test.
                        painted.shade[y][x] = shade;
                        painted.whiteLayers[y][x] += shade == kGlyphShade ? 1 : 0;
                    }
                }
            }
        }
        return painted;
    }

    class FontFileTest : public ::testing::Test
    {
    protected:
        // The member directory is built before SetUp and destroyed after TearDown, so both
        // clean-ups of the log happen while the test's own working directory is in place.
        void SetUp() override { Logging::CleanUp(); }
        void TearDown() override { Logging::CleanUp(); }

        cScopedWorkingDirectory directory;
    };
}

TEST(FontData, TheBuiltFontHoldsTheSourcesGlyphsPixelForPixel)
{
    // The built file and its text source are read by separate code, so a mistake in the font
    // reader or in the building of the file shows up as a difference between the two.
    const sFontData font = LoadBuiltFont();
    const std::map<char, std::vector<std::string>> source = ReadSourceGlyphs();
    // The map holds each character once, so a glyph missing from the source, or given twice in
    // place of another, makes this count wrong.
    ASSERT_EQ(source.size(), kFontCharacterCount);
    // The glyph for 'A' stands for the cell's size: its number of rows is the height and the
    // length of its first row the width.
    ASSERT_EQ(font.cellHeight, source.at('A').size());
    ASSERT_EQ(font.cellWidth, source.at('A')[0].size());
    for (const auto& [character, rows] : source)
    {
        SCOPED_TRACE(std::string("glyph '") + character + "'");
        const sFontGlyph* const glyph = font.Find(character);
        ASSERT_NE(glyph, nullptr);
        for (uint32_t y = 0; y < font.cellHeight; ++y)
        {
            // Rebuilding the row in the source's own characters lets a failure print both patterns
            // side by side.
            std::string built;
            for (uint32_t x = 0; x < font.cellWidth; ++x)
            {
                built += glyph->IsLit(x, y) ? '#' : '.';
            }
            EXPECT_EQ(built, rows[y]) << "row " << y + 1;
        }
    }
    // The tab, code 9, lies below the printable characters. 0xE9 lies above them and is negative
    // where char is signed, so Find must refuse it rather than turn it into an index.
    EXPECT_EQ(font.Find('\t'), nullptr);
    EXPECT_EQ(font.Find(static_cast<char>(0xE9)), nullptr);
}

TEST_F(FontFileTest, BadFontFilesAreRefusedWithTheReasonAndLeaveTheFontEmpty)
{
    // Each bad file is the good one with a single change, so the reason in the log can only come
    // from that change. As the edits show, the magic comes first, then the version in byte 4, the
    // cell's width in byte 5 and the glyph count in byte 7; the glyphs start at byte 8.
    const std::string built = ReadWholeFile(kBuiltFont);
    ASSERT_GT(built.size(), 8u);
    std::string wrongMagic = built;
    wrongMagic[0] = 'X';
    std::string newerVersion = built;
    newerVersion[4] = 2;
    std::string wideCell = built;
    wideCell[5] = 17;
    std::string moreGlyphsThanBytes = built;
    // One more than the real count makes 96 glyphs, for which the file has too few bytes.
    moreGlyphsThanBytes[7] = static_cast<char>(built[7] + 1);
    std::string pixelBeyondTheCell = built;
    // Byte 8 is the first glyph's character code, so byte 9 is the low byte of its top row. Bit 0
    // is the leftmost column, which makes 0x80 the eighth.
    pixelBeyondTheCell[9] = static_cast<char>(0x80);  // the first glyph's first row, column 8 of 6
    std::string glyphsOutOfOrder = built;
    // A glyph takes 19 bytes: its code and nine rows of two bytes. Byte 27 is therefore the second
    // glyph's code. Changing it from 33 to 34 still leaves it after the space, 32, so the reader
    // only stops at the third glyph, whose 34 no longer comes after the one before: the message
    // names glyph 3.
    glyphsOutOfOrder[8 + 19] = '"';  // the second glyph ('!') says '"', as the third does

    struct sCase
    {
        const char* name;
        std::optional<std::string> bytes;  // none: nothing there, or a folder
        bool isFolder;
        // Only the start is compared, since some messages go on in the system's own words.
        std::string messageStart;
    };
    const sCase cases[] = {
        {"missing", std::nullopt, false, "The font file f.font couldn't be loaded: "},
        {"a folder", std::nullopt, true, "The font file f.font couldn't be loaded: "},
        {"empty", "", false, "The font file f.font is only 0 bytes, which is too small to be a font"},
        {"header cut short", built.substr(0, 7), false, "The font file f.font is only 7 bytes"},
        {"truncated by a byte", built.substr(0, built.size() - 1), false,
         "The font file f.font is " + std::to_string(built.size() - 1) + " bytes, but it says that it has 95 glyphs"},
        {"a byte too many", built + '\0', false,
         "The font file f.font is " + std::to_string(built.size() + 1) + " bytes, but it says that it has 95 glyphs"},
        {"oversized", std::string(kMaxFontFileSize + 1, 'V'), false,
         "The font file f.font couldn't be loaded: The file \"f.font\" is too large to read: " +
             std::to_string(kMaxFontFileSize + 1) + " bytes, where at most " + std::to_string(kMaxFontFileSize)},
        {"wrong magic", wrongMagic, false,
         "The font file f.font is not valid: it doesn't start with the font file's magic \"VFNT\""},
        {"newer version", newerVersion, false,
         "The font file f.font is not valid: it has the version 2, but only version 1 is read"},
        {"cell too wide", wideCell, false, "The font file f.font is not valid: its cell of 17 by 9 pixels"},
        {"glyph count beyond the bytes", moreGlyphsThanBytes, false, "The font file f.font is "},
        {"pixel beyond the cell", pixelBeyondTheCell, false,
         "The font file f.font is not valid: row 1 of the glyph for ' ' has pixels beyond the cell's width of 6"},
        {"glyphs out of order", glyphsOutOfOrder, false,
         "The font file f.font is not valid: glyph 3 is for the character code 34, which is not printable ASCII "
         "after the glyph before it"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, be it a file or a folder; when nothing is there, this
        // does nothing.
        std::filesystem::remove_all("f.font");
        if (c.isFolder)
        {
            std::filesystem::create_directory("f.font");
        }
        else if (c.bytes)
        {
            WriteWholeFile("f.font", *c.bytes);
        }
        cFont font;
        EXPECT_EQ(font.Load("f.font"), Results::InvalidFile);
        EXPECT_FALSE(font.IsLoaded());
        EXPECT_EQ(font.GetMesh(), nullptr);
        // After a refusal even a character that the good font has must have no quads.
        EXPECT_EQ(font.GetGlyphQuadCount('A'), 0u);
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
        // Stops here when nothing was logged, because back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind(c.messageStart, 0), 0u) << lines.back();
        // Releasing a font that never loaded has to be possible and leave it unloaded.
        font.Release();
        EXPECT_FALSE(font.IsLoaded());
    }
}

TEST(GlyphGeometry, QuadsCoverExactlyTheLitPixelsWithTheShadowBelowThem)
{
    // Every glyph of the game's font, and cells at the format's limits.
    struct sCase
    {
        std::string name;
        sFontGlyph glyph;
        uint8_t width;
        uint8_t height;
        uint32_t expectedRectangles;  // 0: not checked
    };
    std::vector<sCase> cases;
    const sFontData font = LoadBuiltFont();
    for (uint32_t i = 0; i < kFontCharacterCount; ++i)
    {
        // Glyph i belongs to the character kFirstFontCharacter + i, so the array has no gaps.
        cases.push_back({std::string("glyph '") + static_cast<char>(kFirstFontCharacter + i) + "'", font.glyphs[i],
                         font.cellWidth, font.cellHeight, 0});
    }
    sFontGlyph full;
    sFontGlyph checkerboard;
    for (uint32_t y = 0; y < kMaxFontCellHeight; ++y)
    {
        full.rows[y] = 0xFFFF;
        // 0x5555 lights the even columns and 0xAAAA the odd ones, so no two lit pixels share an
        // edge. No rectangle can then cover more than one pixel, which needs the most rectangles a
        // cell can ask for.
        checkerboard.rows[y] = y % 2 == 0 ? 0x5555 : 0xAAAA;
    }
    cases.push_back({"the largest cell, all lit", full, kMaxFontCellWidth, kMaxFontCellHeight, 1});
    cases.push_back({"the largest cell, every other pixel", checkerboard, kMaxFontCellWidth, kMaxFontCellHeight,
                     sGlyphGeometry::kMaxRectangles});
    sFontGlyph letterL;
    for (uint32_t y = 0; y < 6; ++y)
    {
        letterL.rows[y] = 0x1;
    }
    // 0x1F lights columns 0 to 4, so the foot of the L meets the column above it at column 0. Two
    // rectangles are the fewest that cover this shape.
    letterL.rows[6] = 0x1F;
    cases.push_back({"an L: a column and a row", letterL, 6, 9, 2});

    // All cases share one geometry, so MakeGlyphGeometry has to start over each time: vertices
    // kept from the glyph before would fail the checks below.
    auto geometry = std::make_unique<sGlyphGeometry>();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeGlyphGeometry(c.glyph, c.width, c.height, *geometry);
        // Each rectangle is drawn twice, as a shadow quad and a white quad of four vertices each.
        // The L's two rectangles thus give 16 vertices, the first 8 of them shadow.
        ASSERT_EQ(geometry->vertexCount % 8, 0u);
        const uint32_t rectangles = geometry->vertexCount / 8;
        if (c.expectedRectangles != 0)
        {
            EXPECT_EQ(rectangles, c.expectedRectangles);
        }
        // The shadows all come before the white quads.
        for (uint32_t i = 0; i < geometry->vertexCount; ++i)
        {
            const uint8_t shade = geometry->vertices[i].red;
            EXPECT_EQ(shade, i < geometry->vertexCount / 2 ? kGlyphShadowShade : kGlyphShade) << "vertex " << i;
            EXPECT_EQ(geometry->vertices[i].alpha, 255);
        }
        // Painted one pixel larger for the shadow: white exactly where lit, once; the shadow just below right.
        const sPainted painted = Paint(*geometry, c.width + 1, c.height + 1);
        for (int y = 0; y <= c.height; ++y)
        {
            for (int x = 0; x <= c.width; ++x)
            {
                // The bounds come first because the picture is one pixel wider and higher than the
                // cell, and IsLit must not be asked about a column or row outside it.
                const bool isLit = x < c.width && y < c.height && c.glyph.IsLit(x, y);
                // The shadow lies one pixel right and down: a lit pixel at 2, 3 puts its shadow at
                // 3, 4, where it shows only if that pixel isn't lit itself.
                const bool isShadow = x > 0 && y > 0 && c.glyph.IsLit(x - 1, y - 1);
                const int expected = isLit ? kGlyphShade : isShadow ? kGlyphShadowShade : 0;
                // Ends the test at the first wrong pixel, as one misplaced quad would otherwise
                // report a failure for each pixel it touches.
                ASSERT_EQ(painted.shade[y][x], expected) << "pixel " << x << ", " << y;
                ASSERT_EQ(painted.whiteLayers[y][x], isLit ? 1 : 0) << "pixel " << x << ", " << y;
            }
        }
    }
}

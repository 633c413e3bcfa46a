/*
 * Parses the text form of a font line by line into sFontData and stops at the first error, which
 * it reports with path and line number. Each line is handled according to what came before it: the
 * cell's size must be known before glyphs, and a glyph's header before its rows. What can only be
 * judged once the text has ended, such as a short last glyph or a missing character, is checked in
 * Finish.
 */
#include "FontSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tevrak::FontBuilder
{
    namespace
    {
        using Graphics::kFirstFontCharacter;
        using Graphics::kFontCharacterCount;
        using Graphics::kLastFontCharacter;

        // The character as the messages show it: itself in quotes.
        std::string Quoted(const char character)
        {
            return std::string("'") + character + "'";
        }

        class cSourceReader
        {
        public:
            cSourceReader(const char* path, Graphics::sFontData& font) : m_path(path), m_font(font) {}

            bool Read(std::istream& source, std::string& error)
            {
                std::string line;
                while (std::getline(source, line))
                {
                    // Counted before comments and empty lines are skipped, so that messages give
                    // the line number an editor shows.
                    ++m_lineNumber;
                    // getline removes only the line feed, and the file is opened as binary, so a
                    // Windows line end leaves a carriage return that would count as a pixel.
                    if (!line.empty() && line.back() == '\r')
                    {
                        line.pop_back();
                    }
                    if (line.empty() || line.rfind("//", 0) == 0)
                    {
                        continue;
                    }
                    if (!ReadLine(line))
                    {
                        error = m_error;
                        return false;
                    }
                }
                if (!Finish())
                {
                    error = m_error;
                    return false;
                }
                return true;
            }

        private:
            // Returns false in every case, so that a check can record its message and give up in
            // one return statement.
            bool Fail(const std::string& message)
            {
                m_error = m_path + ":" + std::to_string(m_lineNumber) + ": " + message;
                return false;
            }

            bool ReadLine(const std::string& line)
            {
                // A width of 0 means that the cell line hasn't been read yet; ReadCell accepts no
                // width below 1.
                if (m_font.cellWidth == 0)
                {
                    return ReadCell(line);
                }
                if (line.rfind("glyph", 0) == 0)
                {
                    // The previous glyph must be checked first, because ReadGlyphHeader sets
                    // m_rowCount back to 0.
                    return IsGlyphComplete() && ReadGlyphHeader(line);
                }
                if (line.rfind("cell", 0) == 0)
                {
                    return Fail("the cell's size is given twice");
                }
                return ReadRow(line);
            }

            bool ReadCell(const std::string& line)
            {
                std::istringstream words(line);
                std::string keyword;
                int width = 0;
                int height = 0;
                std::string rest;
                // The last read must fail: "cell 8 16 x" is refused because a word is left over.
                if (!(words >> keyword >> width >> height) || keyword != "cell" || (words >> rest))
                {
                    return Fail("the font must start with the cell's size: cell <width> <height>");
                }
                if (width < 1 || width > Graphics::kMaxFontCellWidth || height < 1 ||
                    height > Graphics::kMaxFontCellHeight)
                {
                    return Fail("the cell must be 1 to " + std::to_string(Graphics::kMaxFontCellWidth) +
                                " pixels wide and 1 to " + std::to_string(Graphics::kMaxFontCellHeight) +
                                " pixels high");
                }
                m_font.cellWidth = static_cast<uint8_t>(width);
                m_font.cellHeight = static_cast<uint8_t>(height);
                return true;
            }

            bool ReadGlyphHeader(const std::string& line)
            {
                // A header such as glyph 'A' has exactly nine characters, with the character at
                // index 7. Any other length gives 0, so index 7 is never read from a shorter line.
                // Unsigned, a byte above 127 can't turn negative in the range check.
                const auto code = static_cast<unsigned char>(line.size() == 9 ? line[7] : 0);
                if (line.size() != 9 || line.compare(0, 7, "glyph '") != 0 || line[8] != '\'' ||
                    code < kFirstFontCharacter || code > kLastFontCharacter)
                {
                    return Fail("a glyph starts with  glyph 'c'  where c is one printable ASCII character");
                }
                const uint32_t index = code - kFirstFontCharacter;
                if (m_font.glyphs[index].exists)
                {
                    return Fail("a second glyph for " + Quoted(static_cast<char>(code)) + " (the first is on line " +
                                std::to_string(m_glyphLines[index]) + ")");
                }
                // Set as soon as the header is read, before any rows; IsGlyphComplete later makes
                // sure that the rows follow.
                m_font.glyphs[index].exists = true;
                m_glyphLines[index] = m_lineNumber;
                m_glyph = &m_font.glyphs[index];
                m_glyphCharacter = static_cast<char>(code);
                m_rowCount = 0;
                return true;
            }

            bool ReadRow(const std::string& line)
            {
                if (m_glyph == nullptr)
                {
                    return Fail("expected a line  glyph 'c'  before the pixel rows");
                }
                // Keeps m_rowCount a valid row index below the cell's height when the row is
                // stored.
                if (m_rowCount == m_font.cellHeight)
                {
                    return Fail("the glyph for " + Quoted(m_glyphCharacter) + " has more than the cell's " +
                                std::to_string(m_font.cellHeight) + " rows");
                }
                // Checked before the width, so that a stray character is named with its column: in
                // a cell 3 wide, "#..x" reports column 4, not a wrong width.
                for (size_t x = 0; x < line.size(); ++x)
                {
                    if (line[x] != '#' && line[x] != '.')
                    {
                        return Fail("unknown pixel character " + Quoted(line[x]) + " in column " +
                                    std::to_string(x + 1) + " ('#' is lit, '.' unlit)");
                    }
                }
                if (line.size() != m_font.cellWidth)
                {
                    return Fail("the row is " + std::to_string(line.size()) + " pixels wide, but the cell is " +
                                std::to_string(m_font.cellWidth));
                }
                uint16_t bits = 0;
                for (size_t x = 0; x < line.size(); ++x)
                {
                    if (line[x] == '#')
                    {
                        // Column x becomes bit x, so the leftmost pixel is the lowest bit: "#.#"
                        // gives 1 + 4 = 5.
                        bits = static_cast<uint16_t>(bits | (1u << x));
                    }
                }
                m_glyph->rows[m_rowCount++] = bits;
                return true;
            }

            // The glyph being read, if any, has all its rows.
            bool IsGlyphComplete()
            {
                // Only too few rows can be found here, since ReadRow refuses a row too many.
                // Before the first glyph there is nothing to check.
                if (m_glyph != nullptr && m_rowCount != m_font.cellHeight)
                {
                    return Fail("the glyph for " + Quoted(m_glyphCharacter) + " has " + std::to_string(m_rowCount) +
                                " rows, but the cell is " + std::to_string(m_font.cellHeight) + " rows high");
                }
                return true;
            }

            // The last glyph has no header after it to trigger the row check, so it is made here.
            // Errors found here carry the number of the last line read, or 0 for an empty source.
            bool Finish()
            {
                if (m_font.cellWidth == 0)
                {
                    return Fail("the font must start with the cell's size: cell <width> <height>");
                }
                if (!IsGlyphComplete())
                {
                    return false;
                }
                // Together with the refusal of duplicates in ReadGlyphHeader, this ensures one
                // glyph for each character.
                for (uint32_t i = 0; i < kFontCharacterCount; ++i)
                {
                    if (!m_font.glyphs[i].exists)
                    {
                        return Fail("the font has no glyph for " +
                                    Quoted(static_cast<char>(kFirstFontCharacter + i)) + " (every printable ASCII "
                                    "character needs one)");
                    }
                }
                return true;
            }

            std::string m_path;
            // The caller's font, filled in while reading, so after an error it holds whatever was
            // read until then.
            Graphics::sFontData& m_font;
            std::string m_error;
            uint32_t m_lineNumber = 0;
            // The header line of each glyph, at the same index as in m_font.glyphs; used to point
            // to the first one when a duplicate turns up.
            uint32_t m_glyphLines[kFontCharacterCount] = {};
            // Points into m_font.glyphs, and is null until the first glyph header.
            Graphics::sFontGlyph* m_glyph = nullptr;
            char m_glyphCharacter = 0;
            uint32_t m_rowCount = 0;
        };
    }

    bool ReadFontSource(const char* const path, Graphics::sFontData& font, std::string& error)
    {
        std::ifstream source(path, std::ios::binary);
        if (!source)
        {
            error = std::string(path) + ":0: couldn't open it for reading: " + std::strerror(errno);
            return false;
        }
        // Clears what an earlier read may have left: the reader takes a nonzero cellWidth or a set
        // exists flag as something this source has already given.
        font = Graphics::sFontData{};
        cSourceReader reader(path, font);
        return reader.Read(source, error);
    }
}

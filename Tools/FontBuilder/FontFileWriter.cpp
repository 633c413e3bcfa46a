/*
 * Flattens a font into one byte buffer in memory, a short header and then a record for each glyph
 * that exists, and hands the finished buffer to WriteBuiltFile in a single call, whose result and
 * error text pass straight to the caller.
 */
#include "FontSource.h"

#include <Tools/BuiltFile.h>
#include <Tools/LittleEndian.h>

#include <vector>

namespace tevrak::FontBuilder
{
    bool WriteFontFile(const char* const path, const Graphics::sFontData& font, std::string& error)
    {
        std::vector<unsigned char> bytes(std::begin(Graphics::kFontFileMagic), std::end(Graphics::kFontFileMagic));
        bytes.push_back(Graphics::kFontFileVersion);
        bytes.push_back(font.cellWidth);
        bytes.push_back(font.cellHeight);
        const size_t countOffset = bytes.size();
        // The count is known only after the loop, so a zero holds its place; countOffset is an
        // index because push_back may move the buffer.
        bytes.push_back(0);
        uint8_t glyphCount = 0;
        for (uint32_t i = 0; i < Graphics::kFontCharacterCount; ++i)
        {
            const Graphics::sFontGlyph& glyph = font.glyphs[i];
            if (!glyph.exists)
            {
                continue;
            }
            ++glyphCount;
            bytes.push_back(static_cast<unsigned char>(Graphics::kFirstFontCharacter + i));
            for (uint32_t row = 0; row < font.cellHeight; ++row)
            {
                Tools::AppendU16(bytes, glyph.rows[row]);
            }
        }
        bytes[countOffset] = glyphCount;

        return Tools::WriteBuiltFile(path, bytes, error);
    }
}

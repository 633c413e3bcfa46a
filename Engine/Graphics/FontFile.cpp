/*
 * Turns the bytes of a bitmap font file into a table of glyphs that Find() looks characters up in.
 * LoadFontFile() reads the file and hands its bytes to ReadFontFile(), which checks the header,
 * the total size and each glyph in one pass and copies the rows in a second. The order of the
 * checks matters: each one makes the reads after it stay within the buffer.
 */
#include "FontFile.h"

#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <cstring>
#include <string>

namespace tevrak::Graphics
{
    namespace
    {
        // Builds the value byte by byte, so it works on any processor and at odd addresses, which
        // occur because a glyph's size is odd. The bytes 0x34 0x12 give 0x1234.
        uint16_t ReadFontU16(const unsigned char* const bytes)
        {
            return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        }

        cResult RejectFont(const char* const path, const char* const why)
        {
            Logging::WriteError("The font file %s is not valid: %s", path, why);
            return Results::InvalidFile;
        }
    }

    const sFontGlyph* sFontData::Find(const char character) const
    {
        // Where char is signed, codes above 127 are negative; the cast makes them 128 to 255,
        // which the range check turns away.
        const auto code = static_cast<unsigned char>(character);
        if (code < kFirstFontCharacter || code > kLastFontCharacter)
        {
            return nullptr;
        }
        const sFontGlyph& glyph = glyphs[code - kFirstFontCharacter];
        // The pointer leads into this font's own table, so it holds only while the font lives, and
        // loading another file into it changes what it shows.
        return glyph.exists ? &glyph : nullptr;
    }

    cResult ReadFontFile(const char* const path, const void* const bytes, const uint64_t size, sFontData& font)
    {
        const auto* const data = static_cast<const unsigned char*>(bytes);
        // All eight header bytes are read below without further checks, so this test has to come
        // first.
        if (size < kFontHeaderSize)
        {
            Logging::WriteError("The font file %s is only %u bytes, which is too small to be a font", path,
                                static_cast<uint32_t>(size));
            return Results::InvalidFile;
        }
        if (std::memcmp(data, kFontFileMagic, sizeof(kFontFileMagic)) != 0)
        {
            return RejectFont(path, "it doesn't start with the font file's magic \"VFNT\"");
        }
        if (data[4] != kFontFileVersion)
        {
            Logging::WriteError("The font file %s is not valid: it has the version %u, but only version %u is read",
                                path, data[4], kFontFileVersion);
            return Results::InvalidFile;
        }
        const uint8_t cellWidth = data[5];
        const uint8_t cellHeight = data[6];
        const uint8_t glyphCount = data[7];
        if (cellWidth == 0 || cellWidth > kMaxFontCellWidth || cellHeight == 0 || cellHeight > kMaxFontCellHeight)
        {
            Logging::WriteError("The font file %s is not valid: its cell of %u by %u pixels is not from 1 by 1 to "
                                "%u by %u",
                                path, cellWidth, cellHeight, kMaxFontCellWidth, kMaxFontCellHeight);
            return Results::InvalidFile;
        }
        // One byte for the character and two per row. With a cell height of 16 that is 33 bytes,
        // so 95 glyphs need 8 + 33 * 95 = 3143 bytes.
        const uint64_t glyphSize = 1 + 2u * cellHeight;
        const uint64_t expectedSize = kFontHeaderSize + glyphSize * glyphCount;
        // The size must match exactly, so trailing bytes are refused too, and the loops below
        // can't run past the end.
        if (glyphCount == 0 || glyphCount > kFontCharacterCount || size != expectedSize)
        {
            Logging::WriteError("The font file %s is %u bytes, but it says that it has %u glyphs of %u rows (which "
                                "would be %u bytes, with 1 to %u glyphs)",
                                path, static_cast<uint32_t>(size), glyphCount, cellHeight,
                                static_cast<uint32_t>(expectedSize), kFontCharacterCount);
            return Results::InvalidFile;
        }

        // Checked whole before anything is kept, so a rejected file leaves the font as it was.
        const uint16_t unusedBits = static_cast<uint16_t>(~((1u << cellWidth) - 1u));
        // Lies below every character code, so the first glyph has only the range to meet. After
        // it, codes must rise strictly, which also rules out duplicates.
        int previousCharacter = -1;
        for (uint32_t i = 0; i < glyphCount; ++i)
        {
            const unsigned char* const glyph = data + kFontHeaderSize + glyphSize * i;
            const uint8_t character = glyph[0];
            if (character < kFirstFontCharacter || character > kLastFontCharacter || character <= previousCharacter)
            {
                Logging::WriteError("The font file %s is not valid: glyph %u is for the character code %u, which is "
                                    "not printable ASCII after the glyph before it",
                                    path, i + 1, character);
                return Results::InvalidFile;
            }
            previousCharacter = character;
            for (uint32_t row = 0; row < cellHeight; ++row)
            {
                if ((ReadFontU16(glyph + 1 + 2 * row) & unusedBits) != 0)
                {
                    Logging::WriteError("The font file %s is not valid: row %u of the glyph for '%c' has pixels "
                                        "beyond the cell's width of %u",
                                        path, row + 1, static_cast<char>(character), cellWidth);
                    return Results::InvalidFile;
                }
            }
        }

        // Starts from an empty table, so glyphs of a font loaded earlier don't survive for
        // characters that this file lacks.
        font = sFontData{};
        font.cellWidth = cellWidth;
        font.cellHeight = cellHeight;
        for (uint32_t i = 0; i < glyphCount; ++i)
        {
            const unsigned char* const glyph = data + kFontHeaderSize + glyphSize * i;
            // The first pass has limited the character to 32 to 126, so the index is 0 to 94: 'A'
            // (65) goes to 33.
            sFontGlyph& target = font.glyphs[glyph[0] - kFirstFontCharacter];
            target.exists = true;
            for (uint32_t row = 0; row < cellHeight; ++row)
            {
                target.rows[row] = ReadFontU16(glyph + 1 + 2 * row);
            }
        }
        return Results::Success;
    }

    cResult LoadFontFile(const char* const path, sFontData& font)
    {
        Platform::sFileContents file;
        std::string loaderMessage;
        // Any failure to read, a missing file included, is returned as InvalidFile; only the
        // logged message tells the causes apart.
        if (Platform::ReadFileContents(path, file, &loaderMessage, kMaxFontFileSize).IsFailure())
        {
            Logging::WriteError("The font file %s couldn't be loaded: %s", path, loaderMessage.c_str());
            return Results::InvalidFile;
        }
        const cResult result = ReadFontFile(path, file.data, file.size, font);
        // The rows have been copied into the font by now, so the bytes can go whether or not the
        // file was accepted.
        file.Release();
        return result;
    }
}

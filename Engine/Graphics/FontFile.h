#pragma once

#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Graphics
{
    // A font file, little-endian: the magic "VFNT", a u8 version, the cell's width and height in pixels (u8
    // each) and a u8 glyph count; then each glyph: its character (u8, printable ASCII, in rising order) and one
    // u16 per pixel row from the top, bit x lit for the pixel x from the left.
    inline constexpr char kFontFileMagic[4] = {'V', 'F', 'N', 'T'};
    inline constexpr uint8_t kFontFileVersion = 1;
    inline constexpr uint32_t kFontHeaderSize = 8;
    inline constexpr uint8_t kFirstFontCharacter = 32;  // space
    inline constexpr uint8_t kLastFontCharacter = 126;  // tilde
    inline constexpr uint32_t kFontCharacterCount = kLastFontCharacter - kFirstFontCharacter + 1;
    inline constexpr uint8_t kMaxFontCellWidth = 16;
    inline constexpr uint8_t kMaxFontCellHeight = 32;
    inline constexpr uint64_t kMaxFontFileSize =
        kFontHeaderSize + uint64_t{kFontCharacterCount} * (1 + 2 * kMaxFontCellHeight);

    struct sFontGlyph
    {
        bool exists = false;
        uint16_t rows[kMaxFontCellHeight] = {};

        bool IsLit(const uint32_t x, const uint32_t y) const { return ((rows[y] >> x) & 1u) != 0; }
    };

    struct sFontData
    {
        uint8_t cellWidth = 0;
        uint8_t cellHeight = 0;
        sFontGlyph glyphs[kFontCharacterCount];  // by character, from kFirstFontCharacter

        // The glyph of a character, or null when the font has none for it.
        const sFontGlyph* Find(char character) const;
    };

    // Checks the bytes of the font file at path and copies its glyphs. Rejects, with a logged error naming the
    // file and the fault, anything but the exact format: every size and count is checked before it is used.
    cResult ReadFontFile(const char* path, const void* bytes, uint64_t size, sFontData& font);

    // Reads and checks the font file at path (a file no larger than kMaxFontFileSize); logs why it fails.
    cResult LoadFontFile(const char* path, sFontData& font);
}

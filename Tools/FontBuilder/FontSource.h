#pragma once

#include <Graphics/FontFile.h>

#include <string>

namespace tevrak::FontBuilder
{
    // Reads a font source: comment lines (starting with //) and empty lines anywhere; first "cell W H", the
    // cell's width and height in pixels; then for every printable ASCII character exactly once a line
    // "glyph 'c'" followed by H rows of W pixels, '#' lit and '.' unlit, from the top. On failure, error is
    // "path:line: what is wrong" and font is left unspecified.
    bool ReadFontSource(const char* path, Graphics::sFontData& font, std::string& error);

    // Writes the binary font file (Graphics/FontFile.h) whole, or leaves nothing at path.
    bool WriteFontFile(const char* path, const Graphics::sFontData& font, std::string& error);
}

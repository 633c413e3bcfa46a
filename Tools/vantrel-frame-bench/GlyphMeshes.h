#pragma once

#include <Graphics/GlyphGeometry.h>

#include <cstdint>
#include <functional>

namespace tevrak::bench
{
    // Reads the game's font and hands each glyph with lit pixels, made as the engine makes it, to upload with its
    // index among the font's characters. False when the font can't be read or an upload fails.
    bool ForEachGlyphGeometry(const std::function<bool(uint32_t index, const Graphics::sGlyphGeometry&)>& upload);
}

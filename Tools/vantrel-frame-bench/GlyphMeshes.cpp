/*
 * Walks the characters of the game's font file and rebuilds the geometry of each glyph for a
 * caller's upload function.
 */
#include "GlyphMeshes.h"

#include <Game/cDuelView.h>
#include <Graphics/FontFile.h>

#include <memory>

namespace tevrak::bench
{
    bool ForEachGlyphGeometry(const std::function<bool(uint32_t index, const Graphics::sGlyphGeometry&)>& upload)
    {
        Graphics::sFontData font;
        const auto geometry = std::make_unique<Graphics::sGlyphGeometry>();
        if (Graphics::LoadFontFile(cDuelView::kFontPath, font).IsFailure())
        {
            return false;
        }
        // One heap buffer serves all glyphs, so upload must copy what it wants to keep: the next
        // pass overwrites it.
        for (uint32_t i = 0; i < Graphics::kFontCharacterCount; ++i)
        {
            Graphics::MakeGlyphGeometry(font.glyphs[i], font.cellWidth, font.cellHeight, *geometry);
            if (geometry->indexCount != 0 && !upload(i, *geometry))
            {
                return false;
            }
        }
        return true;
    }
}

#pragma once

#include <Graphics/FontFile.h>
#include <Graphics/MeshFile.h>

#include <cstdint>

namespace tevrak::Graphics
{
    // A glyph's quads in pixel units: x to the right from the cell's left edge, y up from the cell's top edge
    // (so the rows lie at negative y), z 0; each quad is four vertices, top left, top right, bottom right and
    // bottom left. Each rectangle of lit pixels is one quad; its dark drop shadow, one pixel to the right and
    // below, is another, and all the shadows come first so that the white quads draw over them.
    struct sGlyphGeometry
    {
        // A row of w pixels holds at most (w + 1) / 2 runs; each becomes a rectangle and its shadow.
        static constexpr uint32_t kMaxRectangles = (kMaxFontCellWidth + 1) / 2 * kMaxFontCellHeight;
        static constexpr uint32_t kMaxVertexCount = 2 * 4 * kMaxRectangles;

        sMeshVertex vertices[kMaxVertexCount];
        uint16_t vertexCount = 0;
    };

    inline constexpr float kGlyphShadowOffset = 1.0f;  // pixels to the right and down
    inline constexpr uint8_t kGlyphShade = 255;         // the glyph's red, green and blue
    inline constexpr uint8_t kGlyphShadowShade = 16;    // its shadow's

    // Covers exactly the glyph's lit pixels with few rectangles: runs of lit pixels in a row, each merged with
    // the same run in the rows below it. A glyph without lit pixels gets no vertices.
    void MakeGlyphGeometry(const sFontGlyph& glyph, uint8_t cellWidth, uint8_t cellHeight, sGlyphGeometry& geometry);
}

/*
 * Turns a glyph's lit pixels into shaded quads in two stages: MakeGlyphGeometry() gathers
 * rectangles in a local array, then AddQuad() appends each one twice, as shadow and as glyph. Rows
 * are scanned from the top down because a rectangle can only grow into the row just below it.
 */
#include "GlyphGeometry.h"

namespace tevrak::Graphics
{
    namespace
    {
        // Pixel columns left to right, rows top to bottom, ends not included.
        struct sPixelRectangle
        {
            uint32_t left = 0;
            uint32_t right = 0;
            uint32_t top = 0;
            uint32_t bottom = 0;
        };

        // Appends without a bounds check: kMaxVertexCount has room for two quads for each of
        // kMaxRectangles rectangles.
        void AddQuad(const sPixelRectangle& rectangle, const float offset, const uint8_t shade,
                     sGlyphGeometry& geometry)
        {
            const float left = static_cast<float>(rectangle.left) + offset;
            const float right = static_cast<float>(rectangle.right) + offset;
            // Rows count downwards while y points up, hence the negation; row 2 with offset 1
            // gives y -3.
            const float top = -static_cast<float>(rectangle.top) - offset;
            const float bottom = -static_cast<float>(rectangle.bottom) - offset;
            const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
            for (const auto& corner : corners)
            {
                geometry.vertices[geometry.vertexCount++] = {corner[0], corner[1], 0.0f, shade, shade, shade, 255};
            }
        }
    }

    void MakeGlyphGeometry(const sFontGlyph& glyph, const uint8_t cellWidth, const uint8_t cellHeight,
                           sGlyphGeometry& geometry)
    {
        sPixelRectangle rectangles[sGlyphGeometry::kMaxRectangles];
        uint32_t rectangleCount = 0;
        // The kMax limits keep an oversized cell from overrunning the rectangles array.
        for (uint32_t y = 0; y < cellHeight && y < kMaxFontCellHeight; ++y)
        {
            uint32_t x = 0;
            while (x < cellWidth && x < kMaxFontCellWidth)
            {
                if (!glyph.IsLit(x, y))
                {
                    ++x;
                    continue;
                }
                // One past the run's last pixel: lit columns 2 to 4 give x 2 and end 5.
                uint32_t end = x + 1;
                while (end < cellWidth && end < kMaxFontCellWidth && glyph.IsLit(end, y))
                {
                    ++end;
                }
                // The same run ending in the row above grows down instead of starting a rectangle of its own.
                bool isMerged = false;
                for (uint32_t i = 0; i < rectangleCount && !isMerged; ++i)
                {
                    sPixelRectangle& above = rectangles[i];
                    // A bottom equal to y means the rectangle's last row is y - 1; one that ended
                    // earlier, across a gap, can't match.
                    if (above.bottom == y && above.left == x && above.right == end)
                    {
                        above.bottom = y + 1;
                        isMerged = true;
                    }
                }
                if (!isMerged)
                {
                    rectangles[rectangleCount++] = {x, end, y, y + 1};
                }
                x = end;
            }
        }

        geometry.vertexCount = 0;
        for (uint32_t i = 0; i < rectangleCount; ++i)
        {
            AddQuad(rectangles[i], kGlyphShadowOffset, kGlyphShadowShade, geometry);
        }
        // In a single loop, a later rectangle's shadow could cover an earlier one's white pixels.
        for (uint32_t i = 0; i < rectangleCount; ++i)
        {
            AddQuad(rectangles[i], 0.0f, kGlyphShade, geometry);
        }
    }
}

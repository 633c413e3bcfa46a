// The font file reader (what cFont::Load reads) on arbitrary bytes, and the glyph geometry of what it accepts.
#include "FuzzSupport.h"

#include <Graphics/FontFile.h>
#include <Graphics/GlyphGeometry.h>

#include <new>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const data, const size_t size)
{
    using namespace tevrak;
    fuzz::WriteScratchFile("fuzz.font", data, size);
    // Allocated without throwing, so running out of memory skips the checks below instead of
    // ending the run as if the input were at fault.
    auto* const font = new (std::nothrow) Graphics::sFontData();
    auto* const geometry = new (std::nothrow) Graphics::sGlyphGeometry();
    if (font != nullptr && geometry != nullptr && Graphics::LoadFontFile("fuzz.font", *font).IsSuccess())
    {
        // Checked before the glyphs because both cell sizes go into MakeGlyphGeometry. Fail
        // doesn't return, so the loop runs only with sizes inside the limits.
        if (font->cellWidth == 0 || font->cellWidth > Graphics::kMaxFontCellWidth || font->cellHeight == 0 ||
            font->cellHeight > Graphics::kMaxFontCellHeight)
        {
            fuzz::Fail("a font loaded with a cell outside the format's limits");
        }
        for (const Graphics::sFontGlyph& glyph : font->glyphs)
        {
            Graphics::MakeGlyphGeometry(glyph, font->cellWidth, font->cellHeight, *geometry);
            // A quad takes four vertices and its shadow four more, so three quads give 24. A count
            // of 0 passes too, for a glyph that draws nothing.
            if (geometry->vertexCount % 8 != 0 || geometry->vertexCount > Graphics::sGlyphGeometry::kMaxVertexCount)
            {
                fuzz::Fail("a glyph's geometry isn't whole quads, each with its shadow, within its room");
            }
        }
    }
    delete geometry;
    delete font;
    fuzz::TrimLog();
    return 0;
}

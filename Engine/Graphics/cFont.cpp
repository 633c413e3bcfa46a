/*
 * Turns a font file into ready-made quads and copies them, scaled and placed, into the frame's
 * text vertices. Load() builds one array holding the quads of all glyphs, along with the mesh and
 * effect that draw calls refer to. Submit() first measures how much of the text fits, then
 * reserves a draw call, then walks the lines twice, for shadows and for glyphs, and finally adds
 * the quads to the draw call's count. The render data's textQuadCount is the shared write
 * position, so these steps must keep their order.
 */
#include "cFont.h"

#include "GlyphGeometry.h"
#include "Graphics.h"
#include "cEffect.h"
#include "cRefilledMesh.h"

#include <Logging/Logging.h>

#include <cstdio>
#include <initializer_list>
#include <new>

namespace tevrak::Graphics
{
    namespace
    {
        constexpr char kUnknownCharacter = '?';
        constexpr uint32_t kQuadVertices = cRefilledMesh::kVerticesPerQuad;
        static_assert(kMaxTextQuadsPerFrame <= cRefilledMesh::kMaxQuadCount, "a frame's text must be indexable");

        uint32_t GlyphIndex(const char character)
        {
            // The character must be printable, or the subtraction can wrap round or lead past the
            // glyph tables.
            return static_cast<unsigned char>(character) - uint32_t{kFirstFontCharacter};
        }

        bool IsPrintable(const char character)
        {
            // Where char is signed, bytes from 128 up would be negative; the cast compares them as
            // 128 to 255.
            const auto code = static_cast<unsigned char>(character);
            return code >= kFirstFontCharacter && code <= kLastFontCharacter;
        }

        const char* FindLineEnd(const char* character)
        {
            while (*character != '\0' && *character != '\n')
            {
                ++character;
            }
            return character;
        }
    }

    cResult cFont::Load(const char* const path)
    {
        Release();
        m_isShortageLogged = false;

        // Needed only while loading: the quads are copied out of it, and it is deleted on success
        // and failure alike.
        auto* const font = new (std::nothrow) sFontData();
        if (font == nullptr)
        {
            Logging::WriteError("The font file %s couldn't be loaded: there was no memory for its glyphs", path);
            return Results::OutOfMemory;
        }
        cResult result = LoadFontFile(path, *font);
        if (result.IsSuccess())
        {
            result = MakeGlyphQuads(path, *font);
        }
        if (result.IsSuccess())
        {
            char name[300];
            std::snprintf(name, sizeof(name), "of the text in %s", path);
            m_mesh = new (std::nothrow) cRefilledMesh();
            if (m_mesh == nullptr)
            {
                Logging::WriteError("The mesh %s couldn't be made: there was no memory for it", name);
                result = Results::OutOfMemory;
            }
            else
            {
                result = m_mesh->Create(name, kMaxTextQuadsPerFrame);
            }
        }
        if (result.IsSuccess())
        {
            m_effect = new (std::nothrow) cEffect();
            if (m_effect == nullptr)
            {
                Logging::WriteError("The font file %s couldn't be loaded: there was no memory for its effect", path);
                result = Results::OutOfMemory;
            }
            else
            {
                result = m_effect->Load(eEffectKind::Screen);
            }
        }
        if (result.IsSuccess())
        {
            m_cellWidth = font->cellWidth;
            m_cellHeight = font->cellHeight;
        }
        else
        {
            // IsLoaded() looks only at m_effect, which may be set even though its load failed, so
            // everything is dropped here.
            Release();
        }
        delete font;
        return result;
    }

    cResult cFont::MakeGlyphQuads(const char* const path, const sFontData& font)
    {
        auto* const geometry = new (std::nothrow) sGlyphGeometry();
        if (geometry == nullptr)
        {
            Logging::WriteError("The font file %s couldn't be loaded: there was no memory for its glyph geometry",
                                path);
            return Results::OutOfMemory;
        }
        // The first pass only counts vertices, so that one array of the exact size can hold all
        // glyphs; the second makes the same geometry again and copies it.
        uint32_t vertexCount = 0;
        for (uint32_t i = 0; i < kFontCharacterCount; ++i)
        {
            MakeGlyphGeometry(font.glyphs[i], font.cellWidth, font.cellHeight, *geometry);
            vertexCount += geometry->vertexCount;
        }
        m_vertices = new (std::nothrow) sMeshVertex[vertexCount == 0 ? 1 : vertexCount];
        if (m_vertices == nullptr)
        {
            Logging::WriteError("The font file %s couldn't be loaded: there was no memory for its glyph geometry",
                                path);
            delete geometry;
            return Results::OutOfMemory;
        }
        uint32_t next = 0;
        for (uint32_t i = 0; i < kFontCharacterCount; ++i)
        {
            m_hasGlyph[i] = font.glyphs[i].exists;
            MakeGlyphGeometry(font.glyphs[i], font.cellWidth, font.cellHeight, *geometry);
            // Half of a glyph's quads are shadows, hence the division by 2. A glyph of 10 quads
            // that follows 20 others gets {20, 5}: shadows in quads 20 to 24, its own in 25 to 29.
            m_glyphs[i] = {next / kQuadVertices, geometry->vertexCount / (2 * kQuadVertices)};
            for (uint32_t v = 0; v < geometry->vertexCount; ++v)
            {
                m_vertices[next++] = geometry->vertices[v];
            }
        }
        delete geometry;
        return Results::Success;
    }

    void cFont::Release()
    {
        for (uint32_t i = 0; i < kFontCharacterCount; ++i)
        {
            m_glyphs[i] = {};
            m_hasGlyph[i] = false;
        }
        // Text already submitted isn't affected: its vertices were copied into the render data.
        delete[] m_vertices;
        m_vertices = nullptr;
        ReleaseReference(m_mesh);
        ReleaseReference(m_effect);
        m_cellWidth = 0;
        m_cellHeight = 0;
    }

    const cFont::sGlyphQuads* cFont::FindGlyph(const char character) const
    {
        if (IsPrintable(character) && m_hasGlyph[GlyphIndex(character)])
        {
            return &m_glyphs[GlyphIndex(character)];
        }
        // A font that lacks '?' too gives null, and the character is then drawn as a gap.
        return m_hasGlyph[GlyphIndex(kUnknownCharacter)] ? &m_glyphs[GlyphIndex(kUnknownCharacter)] : nullptr;
    }

    uint32_t cFont::GetGlyphQuadCount(const char character) const
    {
        const sGlyphQuads* const glyph = FindGlyph(character);
        return glyph == nullptr ? 0 : 2 * glyph->shadowCount;
    }

    void cFont::LogShortage(const char* const what, const uint32_t maximum) const
    {
        // One flag serves both kinds of shortage: after the first message, neither is logged again
        // until Load() resets it.
        if (!m_isShortageLogged)
        {
            m_isShortageLogged = true;
            Logging::WriteError("A text couldn't be submitted whole because the frame already has the maximum of %u "
                                "%s: the rest of it is left out",
                                maximum, what);
        }
    }

    // The text's quads join the last draw call when it draws the text just before them; otherwise they need a
    // draw call of their own.
    bool cFont::ReserveDrawCall() const
    {
        sRenderData& renderData = GetRenderDataBeingSubmitted();
        if (renderData.drawCallCount > 0)
        {
            const sDrawCall& last = renderData.drawCalls[renderData.drawCallCount - 1];
            // Besides sharing mesh and effect, the last call's quads must end where the next ones
            // will be written. A call with first quad 40 and 12 quads can be joined only while
            // textQuadCount is 52.
            if (last.textMesh == m_mesh && last.effect == m_effect &&
                last.firstTextQuad + last.textQuadCount == renderData.textQuadCount)
            {
                return true;
            }
        }
        if (renderData.drawCallCount >= kMaxDrawCallsPerFrame)
        {
            LogShortage("draw calls", kMaxDrawCallsPerFrame);
            return false;
        }
        // References are taken only once a draw call is certain to be had, so a refusal leaves
        // none to give back.
        m_mesh->AddReference();
        m_effect->AddReference();
        sDrawCall& drawCall = renderData.drawCalls[renderData.drawCallCount++];
        drawCall.localToWorld = sMatrix{};
        drawCall.textMesh = m_mesh;
        drawCall.effect = m_effect;
        drawCall.firstTextQuad = renderData.textQuadCount;
        // Submit() adds the real count after the quads are written.
        drawCall.textQuadCount = 0;
        return true;
    }

    void cFont::AddLine(const char* const line, const char* const end, float left, const float top,
                        const float pixelWidth, const float pixelHeight, const bool isShadow) const
    {
        sRenderData& renderData = GetRenderDataBeingSubmitted();
        const float advance = pixelWidth * static_cast<float>(m_cellWidth);
        // The step to the next cell is in the loop's header, so a character without any glyph
        // still takes up its width.
        for (const char* character = line; character != end; ++character, left += advance)
        {
            const sGlyphQuads* const glyph = FindGlyph(*character);
            if (glyph == nullptr)
            {
                continue;
            }
            const uint32_t first = (glyph->first + (isShadow ? 0 : glyph->shadowCount)) * kQuadVertices;
            const uint32_t last = first + glyph->shadowCount * kQuadVertices;
            // There is no bounds check here: Submit() has already made sure that all the quads up
            // to the cut fit.
            sMeshVertex* target = &renderData.textVertices[renderData.textQuadCount * kQuadVertices];
            for (uint32_t v = first; v < last; ++v, ++target)
            {
                *target = m_vertices[v];
                target->x = pixelWidth * m_vertices[v].x + left;
                target->y = pixelHeight * m_vertices[v].y + top;
            }
            renderData.textQuadCount += glyph->shadowCount;
        }
    }

    void cFont::Submit(const char* const text, const sTextPlacement& placement) const
    {
        // Written as negated comparisons so that NaN is refused as well as zero and negative
        // values, which would spoil the divisions below.
        if (!IsLoaded() || text == nullptr || !(placement.lineHeight > 0.0f) || !(placement.aspectRatio > 0.0f))
        {
            return;
        }
        // What fits: the text up to the first glyph the frame's text has no room for.
        sRenderData& renderData = GetRenderDataBeingSubmitted();
        uint32_t quadCount = 0;
        const char* cut = text;
        for (; *cut != '\0'; ++cut)
        {
            // A glyph counts with both its shadow and its own quads, so it is never cut in half.
            // With room for 10 quads, a glyph that needs 12 ends the text, even if a smaller one
            // follows.
            const uint32_t glyphQuads = *cut == '\n' ? 0 : GetGlyphQuadCount(*cut);
            if (renderData.textQuadCount + quadCount + glyphQuads > kMaxTextQuadsPerFrame)
            {
                break;
            }
            quadCount += glyphQuads;
        }
        // Must come before any quad is written, because a new draw call takes the current
        // textQuadCount as its start. Text without quads, such as spaces, uses up no draw call.
        if (quadCount > 0 && !ReserveDrawCall())
        {
            return;
        }
        if (*cut != '\0')
        {
            LogShortage("text quads", kMaxTextQuadsPerFrame);
        }
        if (quadCount == 0)
        {
            return;
        }

        // The frame runs from -1 to 1 both ways, so one line is twice its fraction of the frame's height.
        const float lineStep = 2.0f * placement.lineHeight;
        // With a lineHeight of 0.05, lineStep is 0.1; a cell 10 pixels high makes pixelHeight
        // 0.01, and an aspect ratio of 4/3 makes pixelWidth 0.0075. A cell 8 pixels wide then
        // advances by 0.06.
        const float pixelHeight = lineStep / static_cast<float>(m_cellHeight);
        const float pixelWidth = pixelHeight / placement.aspectRatio;
        const float advance = pixelWidth * static_cast<float>(m_cellWidth);
        // All the shadows first, so that no glyph of the text is darkened by a neighbour's shadow.
        for (const bool isShadow : {true, false})
        {
            float top = placement.y;
            const char* line = text;
            while (true)
            {
                const char* const end = FindLineEnd(line);
                // Measured over the whole line even if the text is cut within it, so the part that
                // remains stays where it would have been. Five characters at an advance of 0.06
                // are 0.3 wide: centered on 0, they start at -0.15.
                const float width = advance * static_cast<float>(end - line);
                float left = placement.x;
                if (placement.alignment == eTextAlignment::Center)
                {
                    left -= width / 2.0f;
                }
                else if (placement.alignment == eTextAlignment::Right)
                {
                    left -= width;
                }
                AddLine(line, end < cut ? end : cut, left, top, pixelWidth, pixelHeight, isShadow);
                // Ends the pass both at the cut and at the end of the text, since cut points to
                // the terminator when everything fits.
                if (end >= cut)
                {
                    break;
                }
                line = end + 1;
                top -= lineStep;
            }
        }
        // quadCount equals what the two passes appended, so the call again ends at textQuadCount
        // and the next text can join it.
        renderData.drawCalls[renderData.drawCallCount - 1].textQuadCount += quadCount;
    }
}

/*
 * Turns a font file into one mesh per glyph and lays out text as draw calls that place those
 * meshes on the screen. Load() reads the file into temporary data, builds the meshes, loads the
 * effect and takes over the cell size last; a failure at any of these steps is undone by
 * Release(). Submit() finds each character's mesh through GetGlyphMesh() and appends to the render
 * data being submitted. No lock guards the members, so Load() and Release() must not run during
 * Submit().
 */
#include "cFont.h"

#include "GlyphGeometry.h"
#include "Graphics.h"
#include "cEffect.h"
#include "cMesh.h"

#include <Logging/Logging.h>

#include <cstdio>
#include <new>

namespace tevrak::Graphics
{
    namespace
    {
        constexpr char kUnknownCharacter = '?';

        uint32_t GlyphIndex(const char character)
        {
            // Valid only for characters that pass IsPrintable(): a code below the first one would
            // wrap round to a huge index.
            return static_cast<unsigned char>(character) - uint32_t{kFirstFontCharacter};
        }

        bool IsPrintable(const char character)
        {
            // A plain char may be signed: without the cast the byte 0xE9 could compare as -23
            // instead of 233.
            const auto code = static_cast<unsigned char>(character);
            return code >= kFirstFontCharacter && code <= kLastFontCharacter;
        }
    }

    cResult cFont::Load(const char* const path)
    {
        // A font can be loaded again. The old one is dropped first, so a failed load leaves no
        // font rather than the previous one.
        Release();
        m_isShortageLogged = false;

        auto* const font = new (std::nothrow) sFontData();
        if (font == nullptr)
        {
            Logging::WriteError("The font file %s couldn't be loaded: there was no memory for its glyphs", path);
            return Results::OutOfMemory;
        }
        cResult result = LoadFontFile(path, *font);
        if (result.IsSuccess())
        {
            result = MakeGlyphMeshes(path, *font);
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
            // This also drops an effect whose own load failed. IsLoaded() tests only the pointer,
            // so a leftover effect would let Submit() go ahead.
            Release();
        }
        delete font;
        return result;
    }

    cResult cFont::MakeGlyphMeshes(const char* const path, const sFontData& font)
    {
        auto* const geometry = new (std::nothrow) sGlyphGeometry();
        if (geometry == nullptr)
        {
            Logging::WriteError("The font file %s couldn't be loaded: there was no memory for its glyph geometry",
                                path);
            return Results::OutOfMemory;
        }
        cResult result = Results::Success;
        for (uint32_t i = 0; i < kFontCharacterCount && result.IsSuccess(); ++i)
        {
            if (!font.glyphs[i].exists)
            {
                continue;
            }
            // Set even for a glyph without lit pixels, so that GetGlyphMesh() gives null for it
            // instead of falling back to '?'.
            m_hasGlyph[i] = true;
            MakeGlyphGeometry(font.glyphs[i], font.cellWidth, font.cellHeight, *geometry);
            // The mesh pointer stays null here: cMesh::Create() refuses zero indices, which would
            // fail the whole font because of a space.
            if (geometry->indexCount == 0)
            {
                continue;
            }
            m_glyphMeshes[i] = new (std::nothrow) cMesh();
            char name[300];
            // Built before the null check because both the error below and Create() use it in the
            // log. A path too long for the buffer is cut.
            std::snprintf(name, sizeof(name), "of the glyph '%c' in %s", static_cast<char>(kFirstFontCharacter + i),
                          path);
            if (m_glyphMeshes[i] == nullptr)
            {
                Logging::WriteError("The mesh %s couldn't be made: there was no memory for it", name);
                result = Results::OutOfMemory;
            }
            else
            {
                // A mesh that fails here stays in the array, and the Release() in Load() gives it
                // up with the others.
                result = m_glyphMeshes[i]->Create(name, geometry->vertices, geometry->vertexCount, geometry->indices,
                                                  geometry->indexCount);
            }
        }
        delete geometry;
        return result;
    }

    void cFont::Release()
    {
        for (uint32_t i = 0; i < kFontCharacterCount; ++i)
        {
            ReleaseReference(m_glyphMeshes[i]);
            m_hasGlyph[i] = false;
        }
        ReleaseReference(m_effect);
        m_cellWidth = 0;
        m_cellHeight = 0;
    }

    cMesh* cFont::GetGlyphMesh(const char character) const
    {
        // The range test must come first, since an unprintable character has no place in the
        // array.
        if (IsPrintable(character) && m_hasGlyph[GlyphIndex(character)])
        {
            return m_glyphMeshes[GlyphIndex(character)];
        }
        // If the font has no '?' glyph either, an unknown character takes up its width but draws
        // nothing.
        return m_hasGlyph[GlyphIndex(kUnknownCharacter)] ? m_glyphMeshes[GlyphIndex(kUnknownCharacter)] : nullptr;
    }

    void cFont::Submit(const char* const text, const sTextPlacement& placement) const
    {
        // Written as !(value > 0) so that NaN is refused along with zero and negative values.
        if (!IsLoaded() || text == nullptr || !(placement.lineHeight > 0.0f) || !(placement.aspectRatio > 0.0f))
        {
            return;
        }
        // The frame runs from -1 to 1 both ways, so one line is twice its fraction of the frame's height.
        const float lineStep = 2.0f * placement.lineHeight;
        // For example, lineHeight 0.05 gives a lineStep of 0.1; a cell 16 pixels high makes
        // pixelHeight 0.00625, an aspectRatio of 4/3 makes pixelWidth 0.0046875, and a cell 8
        // pixels wide advances by 0.0375.
        const float pixelHeight = lineStep / static_cast<float>(m_cellHeight);
        const float pixelWidth = pixelHeight / placement.aspectRatio;
        const float advance = pixelWidth * static_cast<float>(m_cellWidth);

        sRenderData& renderData = GetRenderDataBeingSubmitted();
        float top = placement.y;
        const char* line = text;
        while (true)
        {
            const char* end = line;
            while (*end != '\0' && *end != '\n')
            {
                ++end;
            }
            // Blank glyphs count too, matching the loop below. Four characters with an advance of
            // 0.0375 are 0.15 wide, so centered on x = 0 they start at -0.075.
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
            // left moves on in the loop header so that the continue for a blank glyph still leaves
            // its gap.
            for (const char* character = line; character != end; ++character, left += advance)
            {
                cMesh* const mesh = GetGlyphMesh(*character);
                if (mesh == nullptr)
                {
                    continue;
                }
                if (renderData.drawCallCount >= kMaxDrawCallsPerFrame)
                {
                    if (!m_isShortageLogged)
                    {
                        m_isShortageLogged = true;
                        Logging::WriteError("A text couldn't be submitted whole because the frame already has the "
                                            "maximum of %u draw calls: the rest of it is left out",
                                            kMaxDrawCallsPerFrame);
                    }
                    return;
                }
                // Taken only once there is room for the draw call, so each reference has a draw
                // call that holds it. The font can then be released while the frame still waits to
                // be drawn.
                mesh->AddReference();
                m_effect->AddReference();
                sDrawCall& drawCall = renderData.drawCalls[renderData.drawCallCount++];
                drawCall.localToWorld = sMatrix{};
                // Elements 0 and 5 scale the mesh to the size of the glyph's pixels; 12 and 13
                // move its origin to the left and top of the cell.
                drawCall.localToWorld[0] = pixelWidth;
                drawCall.localToWorld[5] = pixelHeight;
                drawCall.localToWorld[12] = left;
                drawCall.localToWorld[13] = top;
                drawCall.mesh = mesh;
                drawCall.effect = m_effect;
            }
            if (*end == '\0')
            {
                return;
            }
            line = end + 1;
            // y grows upward in the frame, so the next line lies at a smaller value.
            top -= lineStep;
        }
    }
}

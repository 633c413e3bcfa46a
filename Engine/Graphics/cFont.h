#pragma once

#include <Graphics/FontFile.h>
#include <Graphics/MeshFile.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Graphics
{
    class cEffect;
    class cRefilledMesh;

    enum class eTextAlignment : uint8_t
    {
        Left,
        Center,
        Right
    };

    // Where and how large a text is drawn, in the frame's own terms.
    struct sTextPlacement
    {
        float x = 0.0f;                   // the anchor, in the frame: -1 left edge .. 1 right edge
        float y = 0.0f;                   // the top of the first line: -1 bottom edge .. 1 top edge
        float lineHeight = 0.05f;         // one line's height as a fraction of the frame's height
        float aspectRatio = 4.0f / 3.0f;  // the frame's width over its height: glyph pixels stay square
        eTextAlignment alignment = eTextAlignment::Left;  // where each line sits against x
    };

    // The game's pixel font: each glyph's quads (rectangles over its lit pixels, their dark shadow first), a
    // refilled mesh that draws a frame's text in one draw call, and the screen effect that draws it over the
    // scene. It holds its mesh and its effect by counted reference; each draw call it submits takes references of
    // its own.
    class cFont
    {
    public:
        cFont() = default;
        ~cFont() { Release(); }
        cFont(const cFont&) = delete;
        cFont& operator=(const cFont&) = delete;

        // Loads the font file at path. Main thread (makes device buffers). Logs why it fails; a failed font holds
        // nothing and submits nothing.
        cResult Load(const char* path);
        bool IsLoaded() const { return m_effect != nullptr; }
        // Releases the glyphs, the mesh and the effect (main thread); safe when nothing is held and when run again.
        void Release();

        // Loop thread, while submitting (between a successful WaitUntilSubmittable() and
        // SignalSubmissionComplete(), like sRenderObject::Submit): appends the quads of each visible glyph, in clip
        // space, to the render data's text, the text's shadows before its glyphs; '\n' starts a new line below; a
        // character without a glyph shows as '?'. Text submitted right after text joins its draw call; after
        // anything else it starts one. Allocates nothing. When the frame's text quads or draw calls run out the
        // rest of the text is left out (logged once, not per frame).
        void Submit(const char* text, const sTextPlacement& placement) const;

        // The quads a character is drawn with (its shadows', then its own): none for a glyph without lit pixels
        // (such as space), the '?' glyph's for a character the font has no glyph for.
        uint32_t GetGlyphQuadCount(char character) const;
        cRefilledMesh* GetMesh() const { return m_mesh; }
        cEffect* GetEffect() const { return m_effect; }
        uint8_t GetCellWidth() const { return m_cellWidth; }
        uint8_t GetCellHeight() const { return m_cellHeight; }

    private:
        // Where a glyph's quads lie in m_vertices: its shadows' from the first, then as many of its own.
        struct sGlyphQuads
        {
            uint32_t first = 0;
            uint32_t shadowCount = 0;
        };

        cResult MakeGlyphQuads(const char* path, const sFontData& font);
        const sGlyphQuads* FindGlyph(char character) const;
        // Appends, in clip space, the shadows (or else the glyphs) of the characters from line to end.
        void AddLine(const char* line, const char* end, float left, float top, float pixelWidth, float pixelHeight,
                     bool isShadow) const;
        bool ReserveDrawCall() const;
        void LogShortage(const char* what, uint32_t maximum) const;

        sGlyphQuads m_glyphs[kFontCharacterCount] = {};
        bool m_hasGlyph[kFontCharacterCount] = {};
        sMeshVertex* m_vertices = nullptr;
        cRefilledMesh* m_mesh = nullptr;
        cEffect* m_effect = nullptr;
        uint8_t m_cellWidth = 0;
        uint8_t m_cellHeight = 0;
        // Touched only by the thread that submits.
        mutable bool m_isShortageLogged = false;
    };
}

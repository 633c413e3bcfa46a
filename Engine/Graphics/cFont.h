#pragma once

#include <Graphics/FontFile.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Graphics
{
    class cEffect;
    class cMesh;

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

    // The game's pixel font as one mesh per glyph, drawn over the scene with the screen effect. It holds its
    // glyph meshes and its effect by counted reference; each draw call it submits takes references of its own.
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
        // Releases the glyph meshes and the effect (main thread); safe when nothing is held and when run again.
        void Release();

        // Loop thread, while submitting (between a successful WaitUntilSubmittable() and
        // SignalSubmissionComplete(), like sRenderObject::Submit): appends one draw call per visible glyph to the
        // render data being submitted; '\n' starts a new line below; a character without a glyph shows as '?'.
        // Allocates nothing. When the frame's draw calls run out the rest of the text is left out (logged once,
        // not per frame).
        void Submit(const char* text, const sTextPlacement& placement) const;

        // The mesh a character is drawn with: null for a glyph without lit pixels (such as space), the '?'
        // glyph's mesh for a character the font has no glyph for.
        cMesh* GetGlyphMesh(char character) const;
        cEffect* GetEffect() const { return m_effect; }
        uint8_t GetCellWidth() const { return m_cellWidth; }
        uint8_t GetCellHeight() const { return m_cellHeight; }

    private:
        cResult MakeGlyphMeshes(const char* path, const sFontData& font);

        cMesh* m_glyphMeshes[kFontCharacterCount] = {};
        bool m_hasGlyph[kFontCharacterCount] = {};
        cEffect* m_effect = nullptr;
        uint8_t m_cellWidth = 0;
        uint8_t m_cellHeight = 0;
        // Touched only by the thread that submits.
        mutable bool m_isShortageLogged = false;
    };
}

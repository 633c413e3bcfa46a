#pragma once

#include <Graphics/cReferenceCounted.h>
#include <Graphics/cRenderState.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Graphics
{
    class cShader;

    enum class eEffectKind : uint8_t
    {
        // The scene: the camera's view of the world, depth tested and written, no blending, back faces culled.
        Standard,
        // Overlays such as text: the draw call's matrix takes the mesh straight to the screen (clip space)
        // without the camera; neither depth tested nor written, no blending, both faces drawn. Drawn after the
        // scene, it shows over it.
        Screen,
    };

    // What a mesh is drawn with: a vertex shader, the standard fragment shader and render state by kind.
    // Shared by counted reference; the creator allocates it without throwing (it starts with one reference,
    // the creator's), calls Load() and releases it if the load fails.
    class cEffect : public cReferenceCounted<cEffect>
    {
    public:
        static constexpr const char* kVertexShaderPath = "data/Shaders/Vertex/standard.shader";
        static constexpr const char* kScreenVertexShaderPath = "data/Shaders/Vertex/screen.shader";
        static constexpr const char* kFragmentShaderPath = "data/Shaders/Fragment/standard.shader";
        static constexpr uint8_t kRenderStateBits = cRenderState::DepthTesting | cRenderState::DepthWriting;
        static constexpr uint8_t kScreenRenderStateBits = cRenderState::DrawBothFaces;

        cEffect() = default;
        cEffect(const cEffect&) = delete;
        cEffect& operator=(const cEffect&) = delete;

        // Main thread, on a fresh effect. Logs its own errors; on failure holds no shader.
        cResult Load(eEffectKind kind = eEffectKind::Standard);

        // Binds the shaders and the render state for the next draw (main thread).
        void Bind() const;

        // False until Load() succeeded: such an effect draws nothing.
        bool IsLoaded() const { return m_vertexShader != nullptr && m_fragmentShader != nullptr; }
        cShader* GetVertexShader() const { return m_vertexShader; }
        cShader* GetFragmentShader() const { return m_fragmentShader; }
        const cRenderState& GetRenderState() const { return m_renderState; }
        eEffectKind GetKind() const { return m_kind; }
        const char* GetVertexShaderPath() const
        {
            return m_kind == eEffectKind::Screen ? kScreenVertexShaderPath : kVertexShaderPath;
        }

    private:
        friend class cReferenceCounted<cEffect>;
        ~cEffect();

        // OpenGL draws with the two shaders linked into one program.
        cResult LinkShaders();
        void ReleaseLinkedShaders();

        cShader* m_vertexShader = nullptr;
        cShader* m_fragmentShader = nullptr;
        cRenderState m_renderState;
        uintptr_t m_linkedShaders = 0;
        eEffectKind m_kind = eEffectKind::Standard;
    };
}

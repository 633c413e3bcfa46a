#pragma once

#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Graphics
{
    // The fixed-function state an effect draws with, chosen by a bit set:
    // bit 0 alpha blending, bit 1 depth testing, bit 2 depth writing, bit 3 both faces drawn (else back
    // faces are culled). Front faces are clockwise on screen.
    class cRenderState
    {
    public:
        enum eBit : uint8_t
        {
            AlphaBlending = 1u << 0,
            DepthTesting = 1u << 1,
            DepthWriting = 1u << 2,
            DrawBothFaces = 1u << 3,
        };
        static constexpr uint8_t kNotInitialized = 0xFF;

        cRenderState() = default;
        // Releases the state objects, if any.
        ~cRenderState();
        cRenderState(const cRenderState&) = delete;
        cRenderState& operator=(const cRenderState&) = delete;

        // Main thread. Logs its own errors; state objects made before a failure stay until destruction.
        cResult Initialize(uint8_t bits);
        // Applies the state to the device before a draw (main thread).
        void Bind() const;

        uint8_t GetBits() const { return m_bits; }
        bool IsAlphaBlendingEnabled() const { return (m_bits & AlphaBlending) != 0; }
        bool IsDepthTestingEnabled() const { return (m_bits & DepthTesting) != 0; }
        bool IsDepthWritingEnabled() const { return (m_bits & DepthWriting) != 0; }
        bool AreBackFacesCulled() const { return (m_bits & DrawBothFaces) == 0; }

    private:
        // The back end's blend, depth/stencil and rasterizer state objects; 0 where it has none.
        uintptr_t m_blendState = 0;
        uintptr_t m_depthStencilState = 0;
        uintptr_t m_rasterizerState = 0;
        uint8_t m_bits = kNotInitialized;
    };
}

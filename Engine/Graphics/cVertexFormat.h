#pragma once

#include <Graphics/cReferenceCounted.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Graphics
{
    // How the 16-byte mesh vertex feeds the vertex shader: attribute 0 is the position (three f32 at offset
    // 0), attribute 1 the colour (four normalised u8 at offset 12). Each mesh holds its own.
    class cVertexFormat : public cReferenceCounted<cVertexFormat>
    {
    public:
        static constexpr const char* kLayoutShaderPath = "data/Shaders/Vertex/vertexInputLayout_mesh.shader";

        // Main thread. On success vertexFormat (which must be null) holds a new object with one reference;
        // on failure (logged) it stays null.
        static cResult CreateForMesh(cVertexFormat*& vertexFormat);

        cVertexFormat(const cVertexFormat&) = delete;
        cVertexFormat& operator=(const cVertexFormat&) = delete;

        // The back end's input layout (an OpenGL vertex array object name); 0 when none.
        uintptr_t GetInputLayout() const { return m_inputLayout; }

    private:
        cVertexFormat() = default;
        friend class cReferenceCounted<cVertexFormat>;
        ~cVertexFormat();

        cResult CreateInputLayout(const void* layoutShader, uint64_t layoutShaderSize);
        void ReleaseInputLayout();

        uintptr_t m_inputLayout = 0;
    };
}

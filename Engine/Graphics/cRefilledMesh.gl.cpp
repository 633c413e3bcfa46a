#include "cRefilledMesh.h"

#include "OpenGl.gl.h"
#include "cVertexFormat.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    cResult cRefilledMesh::CreateDeviceBuffers(const char* const name, const uint16_t* const indices)
    {
        // The vertex array keeps both buffers and the attribute layout: binding it binds the whole mesh.
        OpenGl::ClearErrors();
        glBindVertexArray(OpenGl::ToName(m_vertexFormat->GetInputLayout()));
        cResult result = Results::Success;
        m_vertexBuffer = OpenGl::CreateBuffer(
            GL_ARRAY_BUFFER, GLsizeiptr{kMeshVertexSize} * kVerticesPerQuad * m_quadCapacity, nullptr, GL_STREAM_DRAW);
        if (const GLenum error = OpenGl::TakeError(); error != GL_NO_ERROR)
        {
            Logging::WriteError("OpenGL failed to create the vertex buffer of the mesh %s (GL error %#010x)", name,
                                error);
            result = Results::Failure;
        }
        else
        {
            OpenGl::DescribeMeshVertices();
            m_indexBuffer = OpenGl::CreateBuffer(GL_ELEMENT_ARRAY_BUFFER,
                                                 GLsizeiptr{2} * kIndicesPerQuad * m_quadCapacity, indices,
                                                 GL_STATIC_DRAW);
            if (const GLenum indexError = OpenGl::TakeError(); indexError != GL_NO_ERROR)
            {
                Logging::WriteError("OpenGL failed to create the index buffer of the mesh %s (GL error %#010x)",
                                    name, indexError);
                result = Results::Failure;
            }
        }
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return result;
    }

    bool cRefilledMesh::Refill(const sMeshVertex* const vertices, const uint32_t quadCount)
    {
        // New storage for every fill (orphaning): the draws queued earlier keep the old one, so none of them
        // makes this wait for it, and no draw ever reads half-written vertices.
        constexpr GLsizeiptr kQuadSize = GLsizeiptr{kMeshVertexSize} * kVerticesPerQuad;
        glBindBuffer(GL_ARRAY_BUFFER, OpenGl::ToName(m_vertexBuffer));
        glBufferData(GL_ARRAY_BUFFER, kQuadSize * m_quadCapacity, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, kQuadSize * quadCount, vertices);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return true;
    }

    void cRefilledMesh::ReleaseDeviceBuffers()
    {
        OpenGl::DeleteBuffers(m_vertexBuffer, m_indexBuffer);
    }
}

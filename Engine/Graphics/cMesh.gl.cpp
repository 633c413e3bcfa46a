/*
 * Builds the OpenGL side of a mesh that is filled once. The vertex buffer comes first, then the
 * attribute layout, then the index buffer, all recorded in the vertex array owned by the mesh's
 * vertex format, so m_vertexFormat must be set beforehand. A failed step skips the later ones but
 * still reaches the unbinding at the end.
 */
#include "cMesh.h"

#include "OpenGl.gl.h"
#include "cVertexFormat.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    cResult cMesh::CreateDeviceBuffers(const void* const vertices, const uint16_t vertexCount,
                                       const void* const indices, const uint16_t indexCount)
    {
        // The vertex array keeps both buffers and the attribute layout: binding it binds the whole mesh.
        OpenGl::ClearErrors();
        glBindVertexArray(OpenGl::ToName(m_vertexFormat->GetInputLayout()));

        cResult result = Results::Success;
        m_vertexBuffer = OpenGl::CreateBuffer(GL_ARRAY_BUFFER, GLsizeiptr{kVertexSize} * vertexCount, vertices, GL_STATIC_DRAW);
        if (const GLenum error = OpenGl::TakeError(); error != GL_NO_ERROR)
        {
            Logging::WriteError("OpenGL failed to create a 3D object vertex buffer (GL error %#010x)", error);
            result = Results::Failure;
        }
        else
        {
            // Attribute pointers record the buffer bound to GL_ARRAY_BUFFER at that moment, so the
            // vertex buffer has to come first.
            OpenGl::DescribeMeshVertices();

            m_indexBuffer = OpenGl::CreateBuffer(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr{2} * indexCount, indices,
                                                 GL_STATIC_DRAW);
            if (const GLenum indexError = OpenGl::TakeError(); indexError != GL_NO_ERROR)
            {
                Logging::WriteError("OpenGL failed to create a 3D object index buffer (GL error %#010x)", indexError);
                result = Results::Failure;
            }
        }
        // Unbound after a failure too, so that later index buffer bindings can't change this
        // mesh's vertex array.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return result;
    }

    void cMesh::ReleaseDeviceBuffers()
    {
        OpenGl::DeleteBuffers(m_vertexBuffer, m_indexBuffer);
    }
}

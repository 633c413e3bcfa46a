/*
 * Uploads a mesh into two OpenGL buffers and records them in the vertex array that belongs to its
 * vertex format, which must therefore exist first. CreateDeviceBuffers() goes from vertices to
 * attributes to indices and checks for GL errors after each upload. ReleaseDeviceBuffers() deletes
 * the buffers but leaves the vertex array to the vertex format.
 */
#include "cMesh.h"

#include "OpenGl.gl.h"
#include "cVertexFormat.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    namespace
    {
        constexpr GLuint kPositionAttribute = 0;
        constexpr GLuint kColorAttribute = 1;
        // The color follows a position of three 4-byte floats: 3 * 4 = 12.
        constexpr uintptr_t kColorOffset = 12;

        GLuint CreateBuffer(const GLenum target, const GLsizeiptr size, const void* const data)
        {
            GLuint buffer = 0;
            glGenBuffers(1, &buffer);
            // The buffer stays bound on return, which the attribute setup relies on.
            glBindBuffer(target, buffer);
            glBufferData(target, size, data, GL_STATIC_DRAW);
            return buffer;
        }
    }

    cResult cMesh::CreateDeviceBuffers(const void* const vertices, const uint16_t vertexCount,
                                       const void* const indices, const uint16_t indexCount)
    {
        // The vertex array keeps both buffers and the attribute layout: binding it binds the whole mesh.
        OpenGl::ClearErrors();
        glBindVertexArray(OpenGl::ToName(m_vertexFormat->GetInputLayout()));

        cResult result = Results::Success;
        m_vertexBuffer = CreateBuffer(GL_ARRAY_BUFFER, GLsizeiptr{kVertexSize} * vertexCount, vertices);
        if (const GLenum error = OpenGl::TakeError(); error != GL_NO_ERROR)
        {
            Logging::WriteError("OpenGL failed to create a 3D object vertex buffer (GL error %#010x)", error);
            result = Results::Failure;
        }
        else
        {
            // This call records whichever buffer is bound to GL_ARRAY_BUFFER now, so it must
            // follow the vertex upload.
            glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, kVertexSize, nullptr);
            glEnableVertexAttribArray(kPositionAttribute);
            // GL_TRUE scales the bytes to 0..1: 255 reaches the shader as 1.0 and 51 as 0.2.
            glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexSize,
                                  reinterpret_cast<const void*>(kColorOffset));
            glEnableVertexAttribArray(kColorAttribute);

            m_indexBuffer = CreateBuffer(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr{2} * indexCount, indices);
            if (const GLenum indexError = OpenGl::TakeError(); indexError != GL_NO_ERROR)
            {
                Logging::WriteError("OpenGL failed to create a 3D object index buffer (GL error %#010x)", indexError);
                result = Results::Failure;
            }
        }
        // The index buffer binding is part of the vertex array, so a later one would change this
        // mesh if its array stayed bound.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return result;
    }

    void cMesh::ReleaseDeviceBuffers()
    {
        if ((m_vertexBuffer != 0 || m_indexBuffer != 0) && OpenGl::HasCurrentContext())
        {
            // glDeleteBuffers() ignores the name 0, so a mesh with only one buffer needs no
            // special case.
            const GLuint buffers[] = {OpenGl::ToName(m_vertexBuffer), OpenGl::ToName(m_indexBuffer)};
            glDeleteBuffers(2, buffers);
        }
        m_vertexBuffer = 0;
        m_indexBuffer = 0;
    }
}

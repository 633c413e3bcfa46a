#include "cConstantBuffer.h"

#include "OpenGl.gl.h"

#include <Logging/Logging.h>

#include <cstring>

namespace tevrak::Graphics
{
    cResult cConstantBuffer::CreateDeviceBuffer()
    {
        OpenGl::ClearErrors();
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        m_deviceBuffer = buffer;
        glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>((m_size + 15u) & ~uint64_t{15}), nullptr,
                     GL_DYNAMIC_DRAW);
        if (const GLenum error = OpenGl::TakeError(); error != GL_NO_ERROR)
        {
            Logging::WriteError("OpenGL failed to create a constant buffer with GL error %#010x", error);
            return Results::Failure;
        }
        glBindBufferBase(GL_UNIFORM_BUFFER, m_type, buffer);
        return Results::Success;
    }

    void cConstantBuffer::Update(const void* const data)
    {
        // Invalidating the whole buffer lets the driver hand out fresh storage instead of waiting for draws
        // that still read the old contents.
        glBindBuffer(GL_UNIFORM_BUFFER, OpenGl::ToName(m_deviceBuffer));
        void* const mapped = glMapBufferRange(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(m_size),
                                              GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
        if (mapped == nullptr)
        {
            OpenGl::ClearErrors();
            Logging::WriteError("OpenGL failed to map a constant buffer");
            return;
        }
        std::memcpy(mapped, data, m_size);
        glUnmapBuffer(GL_UNIFORM_BUFFER);
    }

    void cConstantBuffer::CleanUp()
    {
        if (m_deviceBuffer != 0 && OpenGl::HasCurrentContext())
        {
            const GLuint buffer = OpenGl::ToName(m_deviceBuffer);
            glDeleteBuffers(1, &buffer);
        }
        m_deviceBuffer = 0;
    }
}

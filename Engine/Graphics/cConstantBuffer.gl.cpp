#include "cConstantBuffer.h"

#include "OpenGl.gl.h"
#include "sRenderData.h"

#include <Logging/Logging.h>

#include <cstring>

namespace tevrak::Graphics
{
    namespace
    {
        // Room for a full frame of draw calls and then some: the buffer is replaced only once they are used up.
        constexpr uint32_t kSlotsPerBuffer = 32 * kMaxDrawCallsPerFrame;
    }

    cResult cConstantBuffer::CreateDeviceBuffer()
    {
        OpenGl::ClearErrors();
        GLint alignment = 0;
        glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
        const uint64_t slotAlignment = alignment > 16 ? static_cast<uint64_t>(alignment) : 16u;
        m_slotSize = (m_size + slotAlignment - 1) / slotAlignment * slotAlignment;
        m_slotCount = kSlotsPerBuffer;
        m_nextSlot = 0;
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        m_deviceBuffer = buffer;
        glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(m_slotSize * m_slotCount), nullptr, GL_STREAM_DRAW);
        if (const GLenum error = OpenGl::TakeError(); error != GL_NO_ERROR)
        {
            Logging::WriteError("OpenGL failed to create a constant buffer with GL error %#010x", error);
            return Results::Failure;
        }
        glBindBufferRange(GL_UNIFORM_BUFFER, m_type, buffer, 0, static_cast<GLsizeiptr>(m_size));
        return Results::Success;
    }

    void cConstantBuffer::Update(const void* const data)
    {
        // Rewriting storage that a queued draw still reads makes the driver finish that draw first (a software
        // renderer draws the whole frame so far). Each update writes a slot no queued draw reads instead; once
        // all are used the buffer's storage is replaced whole, and the draws queued earlier keep the old one.
        const GLuint buffer = OpenGl::ToName(m_deviceBuffer);
        glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        if (m_nextSlot == m_slotCount)
        {
            glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(m_slotSize * m_slotCount), nullptr,
                         GL_STREAM_DRAW);
            m_nextSlot = 0;
        }
        const auto offset = static_cast<GLintptr>(m_slotSize * m_nextSlot);
        void* const mapped =
            glMapBufferRange(GL_UNIFORM_BUFFER, offset, static_cast<GLsizeiptr>(m_size),
                             GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (mapped == nullptr)
        {
            OpenGl::ClearErrors();
            Logging::WriteError("OpenGL failed to map a constant buffer");
            return;
        }
        std::memcpy(mapped, data, m_size);
        glUnmapBuffer(GL_UNIFORM_BUFFER);
        glBindBufferRange(GL_UNIFORM_BUFFER, m_type, buffer, offset, static_cast<GLsizeiptr>(m_size));
        ++m_nextSlot;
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

#pragma once

#include "Context.sdl.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

// Small helpers every OpenGL file of the Graphics module shares.
namespace tevrak::Graphics::OpenGl
{
    // Device objects are kept in platform-free fields as uintptr_t.
    inline GLuint ToName(const uintptr_t deviceObject)
    {
        return static_cast<GLuint>(deviceObject);
    }

    // OpenGL keeps errors until they are read; a lost context can report one for ever, hence the bound.
    inline void ClearErrors()
    {
        for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
        {
        }
    }

    // The first error since the last ClearErrors() (0 when none), leaving no error behind.
    inline GLenum TakeError()
    {
        const GLenum error = glGetError();
        ClearErrors();
        return error;
    }

    // A new buffer, bound to target, with size bytes from data (or undefined ones for null).
    inline GLuint CreateBuffer(const GLenum target, const GLsizeiptr size, const void* const data, const GLenum usage)
    {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(target, buffer);
        glBufferData(target, size, data, usage);
        return buffer;
    }

    // Tells the bound vertex array how the bound array buffer holds mesh vertices: attribute 0 the position (three
    // f32 at offset 0), attribute 1 the colour (four normalised u8 at offset 12), 16 bytes a vertex.
    inline void DescribeMeshVertices()
    {
        constexpr GLuint kPositionAttribute = 0;
        constexpr GLuint kColorAttribute = 1;
        constexpr uintptr_t kColorOffset = 12;
        constexpr GLsizei kVertexSize = 16;
        glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, kVertexSize, nullptr);
        glEnableVertexAttribArray(kPositionAttribute);
        glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexSize,
                              reinterpret_cast<const void*>(kColorOffset));
        glEnableVertexAttribArray(kColorAttribute);
    }

    // Objects released after the context is gone died with it: there is nothing left to delete.
    inline bool HasCurrentContext()
    {
        return Context::IsCurrent();
    }

    // A mesh's two buffers, where the context still has them; both are 0 afterwards.
    inline void DeleteBuffers(uintptr_t& vertexBuffer, uintptr_t& indexBuffer)
    {
        if ((vertexBuffer != 0 || indexBuffer != 0) && HasCurrentContext())
        {
            const GLuint buffers[] = {ToName(vertexBuffer), ToName(indexBuffer)};
            glDeleteBuffers(2, buffers);
        }
        vertexBuffer = 0;
        indexBuffer = 0;
    }

    // Gives the shader its source, as long as a GLint can say, and compiles it; whether it compiled.
    inline bool CompileShader(const GLuint shader, const void* const code, const uint64_t codeSize)
    {
        const auto* const source = static_cast<const GLchar*>(code);
        const auto length = static_cast<GLint>(codeSize);
        glShaderSource(shader, 1, &source, &length);
        glCompileShader(shader);
        GLint isCompiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
        return isCompiled == GL_TRUE;
    }

    // A compiler's or linker's log, line breaks and all, fits in one line of the game's log.
    template <size_t kSize>
    void JoinLines(char (&text)[kSize])
    {
        for (char& character : text)
        {
            if (character == '\n' || character == '\r')
            {
                character = ' ';
            }
        }
    }
}

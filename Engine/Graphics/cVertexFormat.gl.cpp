/*
 * Checks that a layout shader reads the mesh vertex as expected, then creates the vertex array
 * that stands for the input layout in OpenGL. The check compiles and links the shader into a
 * temporary program, asks it for its active attributes and deletes it again. The vertex array
 * starts empty: the mesh classes bind it later and record their buffers and attributes in it, so
 * two meshes can't share one.
 */
#include "cVertexFormat.h"

#include "OpenGl.gl.h"

#include <Logging/Logging.h>

#include <climits>
#include <cstring>

namespace tevrak::Graphics
{
    namespace
    {
        constexpr GLint kPositionLocation = 0;
        constexpr GLint kColorLocation = 1;

        // The layout shader declares what the vertex stage reads; like an input signature, it must read the
        // position as three floats at location 0 and the colour as four (normalised bytes) at location 1.
        const char* CheckLayoutShader(const void* const code, const uint64_t codeSize, char* reason,
                                      const size_t reasonSize)
        {
            // Checked before anything is created, so this early return has nothing to delete.
            if (codeSize > INT_MAX)
            {
                return "the layout shader is too large";
            }
            const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
            const char* failure = nullptr;
            GLuint program = 0;
            if (!OpenGl::CompileShader(shader, code, codeSize))
            {
                glGetShaderInfoLog(shader, static_cast<GLsizei>(reasonSize), nullptr, reason);
                // Points into the caller's buffer, so the message lasts as long as that buffer
                // does.
                failure = reason;
            }
            else
            {
                // Attributes can be queried only from a linked program, so the vertex shader is
                // linked alone, without a fragment stage.
                program = glCreateProgram();
                glAttachShader(program, shader);
                glLinkProgram(program);
                GLint isLinked = GL_FALSE;
                glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
                if (isLinked != GL_TRUE)
                {
                    glGetProgramInfoLog(program, static_cast<GLsizei>(reasonSize), nullptr, reason);
                    failure = reason;
                }
            }
            if (failure == nullptr)
            {
                bool hasPosition = false;
                bool hasColor = false;
                GLint attributeCount = 0;
                glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &attributeCount);
                for (GLint i = 0; i < attributeCount; ++i)
                {
                    GLchar name[64];
                    GLint size = 0;
                    GLenum type = 0;
                    glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
                    // Asked by name, because the index i is not the location. Built-in inputs such
                    // as gl_VertexID give -1 and match neither test.
                    const GLint location = glGetAttribLocation(program, name);
                    // Both flags accumulate over the loop, since attributes come in no fixed
                    // order. An input that the shader declares but doesn't use may be inactive,
                    // and then it counts as not read.
                    hasPosition = hasPosition || (location == kPositionLocation && type == GL_FLOAT_VEC3);
                    hasColor = hasColor || (location == kColorLocation && type == GL_FLOAT_VEC4);
                }
                if (!hasPosition || !hasColor)
                {
                    failure = "the layout shader doesn't read a vec3 position at location 0 and a vec4 colour at "
                              "location 1";
                }
            }
            if (program != 0)
            {
                // Reached after a failure as well. Deleting the program detaches the shader, so
                // the deletion below takes effect at once.
                glDeleteProgram(program);
            }
            glDeleteShader(shader);
            return failure;
        }

        // Info logs end with a line break; the log's line has its own.
        void TrimLineBreaks(char* text)
        {
            // "error\r\n" becomes "error". The length test stops the loop on an empty text or one
            // made of line breaks alone.
            size_t length = std::strlen(text);
            while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
            {
                text[--length] = '\0';
            }
        }
    }

    cResult cVertexFormat::CreateInputLayout(const void* const layoutShader, const uint64_t layoutShaderSize)
    {
        char reason[256] = {};
        if (const char* failure = CheckLayoutShader(layoutShader, layoutShaderSize, reason, sizeof(reason));
            failure != nullptr)
        {
            // When the failure is one of the fixed messages, reason is still empty and this does
            // nothing.
            TrimLineBreaks(reason);
            Logging::WriteError("OpenGL failed to create the mesh vertex input layout (%s)", failure);
            return Results::Failure;
        }

        // Drops errors left by the calls of the check above, which would otherwise be blamed on
        // the vertex array.
        OpenGl::ClearErrors();
        GLuint vertexArray = 0;
        glGenVertexArrays(1, &vertexArray);
        m_inputLayout = vertexArray;
        if (const GLenum error = OpenGl::TakeError(); error != GL_NO_ERROR || vertexArray == 0)
        {
            Logging::WriteError("OpenGL failed to create the mesh vertex input layout (GL error %#010x)", error);
            return Results::Failure;
        }
        return Results::Success;
    }

    void cVertexFormat::ReleaseInputLayout()
    {
        // The name belongs to the context, so without a current one there is nothing to call; it
        // is set to 0 either way, which makes a second release harmless.
        if (m_inputLayout != 0 && OpenGl::HasCurrentContext())
        {
            const GLuint vertexArray = OpenGl::ToName(m_inputLayout);
            glDeleteVertexArrays(1, &vertexArray);
        }
        m_inputLayout = 0;
    }
}

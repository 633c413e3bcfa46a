/*
 * Compiles a shader's source text into an OpenGL shader object of the stage given by m_kind, and
 * deletes it again. Errors go to the log with the path, and for a compile error with the
 * compiler's own message.
 */
#include "cShader.h"

#include "OpenGl.gl.h"

#include <Logging/Logging.h>

#include <climits>
#include <cstring>

namespace tevrak::Graphics
{
    cResult cShader::CreateDeviceShader(const char* const path, const void* const code, const uint64_t codeSize)
    {
        OpenGl::ClearErrors();
        const GLuint shader =
            glCreateShader(m_kind == static_cast<uint8_t>(eShaderKind::Vertex) ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
        if (shader == 0)
        {
            Logging::WriteError("OpenGL failed to create the shader %s with GL error %#010x", path,
                                OpenGl::TakeError());
            return Results::Failure;
        }
        // Stored before the remaining checks, so that after a failure ReleaseDeviceShader() can
        // still delete the object.
        m_deviceShader = shader;
        // OpenGL takes the source length as a signed 32-bit integer.
        if (codeSize > INT_MAX)
        {
            Logging::WriteError("OpenGL failed to create the shader %s: the file is too large", path);
            return Results::Failure;
        }

        if (!OpenGl::CompileShader(shader, code, codeSize))
        {
            // Enough of the compiler's log to find the fault within one log line.
            char reason[320] = {};
            glGetShaderInfoLog(shader, sizeof(reason), nullptr, reason);
            OpenGl::JoinLines(reason);
            Logging::WriteError("OpenGL failed to create the shader %s: %s", path, reason);
            return Results::Failure;
        }
        return Results::Success;
    }

    void cShader::ReleaseDeviceShader()
    {
        // Deleting needs a current context; without one, the name is just forgotten.
        if (m_deviceShader != 0 && OpenGl::HasCurrentContext())
        {
            glDeleteShader(OpenGl::ToName(m_deviceShader));
        }
        m_deviceShader = 0;
    }
}

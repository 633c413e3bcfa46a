/*
 * Links an effect's vertex and fragment shaders into one OpenGL program and makes it current for
 * drawing. Linking also settles what then stays with the program: the binding each constant block
 * reads from and whether depth is remapped. m_linkedShaders holds the program's name, 0 for none,
 * so LinkShaders() has to succeed before Bind() has a program to use.
 */
#include "cEffect.h"

#include "Device.gl.h"
#include "OpenGl.gl.h"
#include "cConstantBuffer.h"
#include "cShader.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    namespace
    {
        // The names the standard shaders give their constant blocks and their depth switch.
        constexpr const char* kFrameBlockName = "FrameConstants";
        constexpr const char* kDrawCallBlockName = "DrawCallConstants";
        constexpr const char* kDepthRemapUniformName = "g_isDepthRemapped";

        void BindBlock(const GLuint program, const char* const blockName, const eConstantBufferType type)
        {
            // A block the program doesn't use has no index and is passed over. Otherwise the
            // enum's value is the binding: DrawCallConstants reads from binding 2.
            const GLuint blockIndex = glGetUniformBlockIndex(program, blockName);
            if (blockIndex != GL_INVALID_INDEX)
            {
                glUniformBlockBinding(program, blockIndex, static_cast<GLuint>(type));
            }
        }
    }

    cResult cEffect::LinkShaders()
    {
        const GLuint program = glCreateProgram();
        if (program == 0)
        {
            Logging::WriteError("OpenGL failed to link the shaders %s and %s with GL error %#010x",
                                GetVertexShaderPath(), kFragmentShaderPath, OpenGl::TakeError());
            return Results::Failure;
        }
        // Stored before linking, so that ReleaseLinkedShaders() can delete the program if the link
        // fails.
        m_linkedShaders = program;
        const GLuint vertexShader = OpenGl::ToName(m_vertexShader->GetDeviceShader());
        const GLuint fragmentShader = OpenGl::ToName(m_fragmentShader->GetDeviceShader());
        glAttachShader(program, vertexShader);
        glAttachShader(program, fragmentShader);
        glLinkProgram(program);
        // The linked program no longer needs the shader objects; left attached, they would outlive
        // their own deletion until the program goes.
        glDetachShader(program, vertexShader);
        glDetachShader(program, fragmentShader);

        GLint isLinked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
        if (isLinked != GL_TRUE)
        {
            char reason[256] = {};
            glGetProgramInfoLog(program, sizeof(reason), nullptr, reason);
            OpenGl::JoinLines(reason);
            Logging::WriteError("OpenGL failed to link the shaders %s and %s: %s", GetVertexShaderPath(),
                                kFragmentShaderPath, reason);
            ReleaseLinkedShaders();
            return Results::Failure;
        }

        BindBlock(program, kFrameBlockName, eConstantBufferType::Frame);
        BindBlock(program, kDrawCallBlockName, eConstantBufferType::DrawCall);
        // The value is kept in the program, so setting it once is enough. glUniform1i writes to
        // the current program, hence the glUseProgram before it.
        if (const GLint location = glGetUniformLocation(program, kDepthRemapUniformName); location >= 0)
        {
            glUseProgram(program);
            glUniform1i(location, Device::IsDepthRemapped() ? 1 : 0);
            glUseProgram(0);
        }
        return Results::Success;
    }

    void cEffect::ReleaseLinkedShaders()
    {
        if (m_linkedShaders != 0 && OpenGl::HasCurrentContext())
        {
            glDeleteProgram(OpenGl::ToName(m_linkedShaders));
        }
        m_linkedShaders = 0;
    }

    void cEffect::Bind() const
    {
        glUseProgram(OpenGl::ToName(m_linkedShaders));
        m_renderState.Bind();
    }
}

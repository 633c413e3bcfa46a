/*
 * Keeps the bits and turns them into OpenGL calls at each Bind. OpenGL's state belongs to the
 * context and outlasts a draw, so each choice sets both of its outcomes; without the glDisable
 * calls, a previous bind's state would carry over into this one.
 */
#include "cRenderState.h"

#include "OpenGl.gl.h"

namespace tevrak::Graphics
{
    // OpenGL has no state objects to create: the bits are applied at each bind.
    cResult cRenderState::Initialize(const uint8_t bits)
    {
        m_bits = bits;
        return Results::Success;
    }

    cRenderState::~cRenderState() = default;

    void cRenderState::Bind() const
    {
        if (IsAlphaBlendingEnabled())
        {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
        }
        else
        {
            glDisable(GL_BLEND);
        }

        if (IsDepthTestingEnabled())
        {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
        }
        else
        {
            glDisable(GL_DEPTH_TEST);
        }
        // With the depth test off OpenGL writes no depth, whatever this mask says. glClear obeys
        // the mask too.
        glDepthMask(IsDepthWritingEnabled() ? GL_TRUE : GL_FALSE);

        // Front faces are clockwise on screen.
        glFrontFace(GL_CW);
        if (AreBackFacesCulled())
        {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        else
        {
            glDisable(GL_CULL_FACE);
        }
    }
}

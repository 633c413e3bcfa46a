/*
 * Loads an effect in a fixed order, vertex shader, fragment shader, render state, link, and starts
 * a step only if the one before it succeeded.
 */
#include "cEffect.h"

#include "cShader.h"

namespace tevrak::Graphics
{
    cResult cEffect::Load(const eEffectKind kind)
    {
        // Comes first because GetVertexShaderPath() picks the shader file by m_kind.
        m_kind = kind;
        cResult result =
            cShader::Load(GetVertexShaderPath(), static_cast<uint8_t>(eShaderKind::Vertex), m_vertexShader);
        if (result.IsSuccess())
        {
            result = cShader::Load(kFragmentShaderPath, static_cast<uint8_t>(eShaderKind::Fragment),
                                   m_fragmentShader);
        }
        if (result.IsSuccess())
        {
            result = m_renderState.Initialize(kind == eEffectKind::Screen ? kScreenRenderStateBits : kRenderStateBits);
        }
        if (result.IsSuccess())
        {
            result = LinkShaders();
        }
        // IsLoaded() looks only at the two shader pointers, so clearing both makes a failed effect
        // report itself as not loaded.
        if (result.IsFailure())
        {
            ReleaseReference(m_vertexShader);
            ReleaseReference(m_fragmentShader);
        }
        return result;
    }

    cEffect::~cEffect()
    {
        ReleaseLinkedShaders();
        ReleaseReference(m_vertexShader);
        ReleaseReference(m_fragmentShader);
    }
}

#include "cEffect.h"

#include "cShader.h"

namespace tevrak::Graphics
{
    cResult cEffect::Load()
    {
        cResult result = cShader::Load(kVertexShaderPath, static_cast<uint8_t>(eShaderKind::Vertex), m_vertexShader);
        if (result.IsSuccess())
        {
            result = cShader::Load(kFragmentShaderPath, static_cast<uint8_t>(eShaderKind::Fragment),
                                   m_fragmentShader);
        }
        if (result.IsSuccess())
        {
            result = m_renderState.Initialize(kRenderStateBits);
        }
        if (result.IsSuccess())
        {
            result = LinkShaders();
        }
        if (result.IsFailure())
        {
            if (m_vertexShader != nullptr)
            {
                m_vertexShader->Release();
                m_vertexShader = nullptr;
            }
            if (m_fragmentShader != nullptr)
            {
                m_fragmentShader->Release();
                m_fragmentShader = nullptr;
            }
        }
        return result;
    }

    void cEffect::AddReference()
    {
        m_referenceCount.fetch_add(1, std::memory_order_relaxed);
    }

    uint16_t cEffect::Release()
    {
        const uint16_t newCount = static_cast<uint16_t>(m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1);
        if (newCount == 0)
        {
            delete this;
        }
        return newCount;
    }

    cEffect::~cEffect()
    {
        ReleaseLinkedShaders();
        if (m_vertexShader != nullptr)
        {
            m_vertexShader->Release();
            m_vertexShader = nullptr;
        }
        if (m_fragmentShader != nullptr)
        {
            m_fragmentShader->Release();
            m_fragmentShader = nullptr;
        }
    }
}

#include "cEffect.h"

#include "Device.d3d.h"
#include "Direct3d.d3d.h"
#include "cShader.h"

namespace tevrak::Graphics
{
    // Direct3D binds the two stages one by one: there is no program to link them into.
    cResult cEffect::LinkShaders()
    {
        return Results::Success;
    }

    void cEffect::ReleaseLinkedShaders()
    {
    }

    void cEffect::Bind() const
    {
        ID3D11DeviceContext* const context = Device::GetContext();
        context->VSSetShader(Direct3d::FromHandle<ID3D11VertexShader>(m_vertexShader->GetDeviceShader()), nullptr, 0);
        context->PSSetShader(Direct3d::FromHandle<ID3D11PixelShader>(m_fragmentShader->GetDeviceShader()), nullptr,
                             0);
        m_renderState.Bind();
    }
}

#include "cVertexFormat.h"

#include "Device.d3d.h"
#include "Direct3d.d3d.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    cResult cVertexFormat::CreateInputLayout(const void* const layoutShader, const uint64_t layoutShaderSize)
    {
        // The 16-byte mesh vertex: three floats of position, then four bytes of colour read as 0 to 1.
        const D3D11_INPUT_ELEMENT_DESC elements[] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
        };
        ID3D11InputLayout* layout = nullptr;
        const HRESULT result = Device::GetDevice()->CreateInputLayout(elements, 2, layoutShader,
                                                                      layoutShaderSize, &layout);
        if (FAILED(result))
        {
            Logging::WriteError("Direct3D failed to create the mesh vertex input layout (HRESULT %#010x)",
                                Direct3d::ToCode(result));
            return Results::Failure;
        }
        m_inputLayout = Direct3d::ToHandle(layout);
        return Results::Success;
    }

    void cVertexFormat::ReleaseInputLayout()
    {
        Direct3d::ReleaseHandle<ID3D11InputLayout>(m_inputLayout);
    }
}

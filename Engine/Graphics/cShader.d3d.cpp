/*
 * Creates and releases the Direct3D 11 object behind a shader, from compiled bytecode. m_kind
 * picks the interface in both methods, and the handle in m_deviceShader carries no type, so the
 * two choices have to agree.
 */
#include "cShader.h"

#include "Device.d3d.h"
#include "Direct3d.d3d.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    cResult cShader::CreateDeviceShader(const char* const path, const void* const code, const uint64_t codeSize)
    {
        ID3D11Device* const device = Device::GetDevice();
        HRESULT result = E_FAIL;
        if (m_kind == static_cast<uint8_t>(eShaderKind::Vertex))
        {
            ID3D11VertexShader* shader = nullptr;
            result = device->CreateVertexShader(code, codeSize, nullptr, &shader);
            // Stored before the result is checked: a failed call leaves the local pointer null, so
            // there is no object to release.
            m_deviceShader = Direct3d::ToHandle(shader);
        }
        else
        {
            // Direct3D's pixel shader is the fragment stage; Load lets no third kind through to
            // this branch.
            ID3D11PixelShader* shader = nullptr;
            result = device->CreatePixelShader(code, codeSize, nullptr, &shader);
            m_deviceShader = Direct3d::ToHandle(shader);
        }
        if (FAILED(result))
        {
            Logging::WriteError("Direct3d failed to create the shader %s with HRESULT %#010x", path,
                                Direct3d::ToCode(result));
            return Results::Failure;
        }
        return Results::Success;
    }

    void cShader::ReleaseDeviceShader()
    {
        if (m_kind == static_cast<uint8_t>(eShaderKind::Vertex))
        {
            Direct3d::ReleaseHandle<ID3D11VertexShader>(m_deviceShader);
        }
        else
        {
            Direct3d::ReleaseHandle<ID3D11PixelShader>(m_deviceShader);
        }
    }
}

/*
 * Keeps a constant block in one dynamic Direct3D 11 buffer. Creation binds it to its slot, and
 * updates then replace the contents of that same buffer, so they need no new binding.
 * Device::GetDevice() and Device::GetContext() must be usable by then, and Update() needs a buffer
 * that was created successfully.
 */
#include "cConstantBuffer.h"

#include "Device.d3d.h"
#include "Direct3d.d3d.h"

#include <Logging/Logging.h>

#include <cstring>

namespace tevrak::Graphics
{
    cResult cConstantBuffer::CreateDeviceBuffer()
    {
        D3D11_BUFFER_DESC description{};
        // Direct3D takes constant buffer sizes only in multiples of 16. Adding 15 and clearing the
        // low four bits rounds up: 144 stays 144, while 150 would become 160.
        description.ByteWidth = static_cast<UINT>((m_size + 15u) & ~uint64_t{15});
        // Mapping with discard in Update() requires dynamic usage together with CPU write access.
        description.Usage = D3D11_USAGE_DYNAMIC;
        description.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
        description.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
        description.MiscFlags = 0;
        description.StructureByteStride = 0;
        ID3D11Buffer* buffer = nullptr;
        const HRESULT result = Device::GetDevice()->CreateBuffer(&description, nullptr, &buffer);
        if (FAILED(result))
        {
            Logging::WriteError("Direct3D failed to create a constant buffer with HRESULT %#010x",
                                Direct3d::ToCode(result));
            return Results::Failure;
        }
        // The member keeps the reference that CreateBuffer() returned until CleanUp() releases it.
        m_deviceBuffer = Direct3d::ToHandle(buffer);
        // Only the frame's constants are read by the fragment stage.
        ID3D11DeviceContext* const context = Device::GetContext();
        // The type's number serves as the slot, so it must agree with the register the shaders
        // read the block from.
        context->VSSetConstantBuffers(m_type, 1, &buffer);
        if (m_type == static_cast<uint8_t>(eConstantBufferType::Frame))
        {
            context->PSSetConstantBuffers(m_type, 1, &buffer);
        }
        return Results::Success;
    }

    void cConstantBuffer::Update(const void* const data)
    {
        // Discarding hands out fresh memory instead of waiting for draws that still read the old contents.
        ID3D11DeviceContext* const context = Device::GetContext();
        ID3D11Buffer* const buffer = Direct3d::FromHandle<ID3D11Buffer>(m_deviceBuffer);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (FAILED(context->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)))
        {
            Logging::WriteError("Direct3D failed to map a constant buffer");
            return;
        }
        // Copies the unrounded size, so data needs to hold only the block itself and not the
        // padding.
        std::memcpy(mapped.pData, data, m_size);
        context->Unmap(buffer, 0);
    }

    void cConstantBuffer::CleanUp()
    {
        Direct3d::ReleaseHandle<ID3D11Buffer>(m_deviceBuffer);
    }
}

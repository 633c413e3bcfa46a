/*
 * Chooses the block size for a constant buffer's type and refuses types without one, before
 * handing over to CreateDeviceBuffer(), which sizes the device object from m_size.
 */
#include "cConstantBuffer.h"

#include "sRenderData.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    uint64_t cConstantBuffer::GetBlockSize(const uint8_t type)
    {
        switch (static_cast<eConstantBufferType>(type))
        {
        case eConstantBufferType::Frame:
            return sizeof(sFrameConstants);
        case eConstantBufferType::DrawCall:
            return sizeof(sMatrix);
        case eConstantBufferType::Reserved:
            break;
        }
        return 0;
    }

    cResult cConstantBuffer::Initialize()
    {
        // Reserved lies below DrawCall and so passes this test; its block size of 0 stops it
        // further down.
        if (m_type > static_cast<uint8_t>(eConstantBufferType::DrawCall))
        {
            Logging::WriteError("A constant buffer is being initialized with the invalid type %u", m_type);
            return Results::Failure;
        }
        const uint64_t size = GetBlockSize(m_type);
        if (size == 0)
        {
            Logging::WriteError("The size couldn't be calculated for a constant buffer of type %u", m_type);
            return Results::Failure;
        }
        // Must be set before the call below, which reads it.
        m_size = size;
        return CreateDeviceBuffer();
    }
}

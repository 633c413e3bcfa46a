/*
 * Makes and releases the Direct3D 11 buffers behind a mesh. CreateDeviceBuffers() builds the
 * vertex buffer and then the index buffer through one helper, and stops with a logged HRESULT at
 * the first that fails. A vertex buffer made before the index buffer failed stays in its member
 * until the mesh's destructor calls ReleaseDeviceBuffers().
 */
#include "cMesh.h"

#include "Device.d3d.h"
#include "Direct3d.d3d.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    namespace
    {
        // The device keeps its own copy of the data; the buffer never changes afterwards.
        HRESULT CreateImmutableBuffer(const UINT bindFlags, const UINT size, const void* const data,
                                      uintptr_t& buffer)
        {
            D3D11_BUFFER_DESC description{};
            description.ByteWidth = size;
            // An immutable buffer can't be written after its creation, so its contents must go
            // into CreateBuffer() as initial data.
            description.Usage = D3D11_USAGE_IMMUTABLE;
            description.BindFlags = bindFlags;
            description.CPUAccessFlags = 0;
            description.MiscFlags = 0;
            description.StructureByteStride = 0;
            D3D11_SUBRESOURCE_DATA initialData{};
            initialData.pSysMem = data;
            // The two pitches have a meaning only for textures.
            initialData.SysMemPitch = 0;
            initialData.SysMemSlicePitch = 0;
            ID3D11Buffer* newBuffer = nullptr;
            const HRESULT result = Device::GetDevice()->CreateBuffer(&description, &initialData, &newBuffer);
            // buffer refers to the mesh's own member, so the mesh owns the new buffer from here
            // on.
            buffer = Direct3d::ToHandle(newBuffer);
            return result;
        }
    }

    cResult cMesh::CreateDeviceBuffers(const void* const vertices, const uint16_t vertexCount,
                                       const void* const indices, const uint16_t indexCount)
    {
        HRESULT result =
            CreateImmutableBuffer(D3D11_BIND_VERTEX_BUFFER, kVertexSize * vertexCount, vertices, m_vertexBuffer);
        if (FAILED(result))
        {
            Logging::WriteError("Direct3D failed to create a 3D object vertex buffer (HRESULT %#010x)",
                                Direct3d::ToCode(result));
            return Results::Failure;
        }
        // An index takes 2 bytes, so 36 indices make a buffer of 72 bytes.
        result = CreateImmutableBuffer(D3D11_BIND_INDEX_BUFFER, 2u * indexCount, indices, m_indexBuffer);
        if (FAILED(result))
        {
            Logging::WriteError("Direct3D failed to create a 3D object index buffer (HRESULT %#010x)",
                                Direct3d::ToCode(result));
            return Results::Failure;
        }
        return Results::Success;
    }

    void cMesh::ReleaseDeviceBuffers()
    {
        Direct3d::ReleaseHandle<ID3D11Buffer>(m_vertexBuffer);
        Direct3d::ReleaseHandle<ID3D11Buffer>(m_indexBuffer);
    }
}

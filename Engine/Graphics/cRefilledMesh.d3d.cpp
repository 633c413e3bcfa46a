/*
 * Keeps a quad mesh in two Direct3D buffers with different lives: the vertex buffer is dynamic and
 * starts without contents, the index buffer is immutable and filled at creation. Refill() then
 * maps the vertex buffer and copies new quads in, while the indices stay as they are. Both are
 * held as integer handles, converted back to interfaces for use and release.
 */
#include "cRefilledMesh.h"

#include "Device.d3d.h"
#include "Direct3d.d3d.h"

#include <Logging/Logging.h>

#include <cstring>

namespace tevrak::Graphics
{
    cResult cRefilledMesh::CreateDeviceBuffers(const char* const name, const uint16_t* const indices)
    {
        ID3D11Device* const device = Device::GetDevice();
        D3D11_BUFFER_DESC description{};
        description.ByteWidth = kMeshVertexSize * kVerticesPerQuad * m_quadCapacity;
        // Dynamic usage with CPU write access is what lets Refill() map the buffer with discard.
        description.Usage = D3D11_USAGE_DYNAMIC;
        description.BindFlags = D3D11_BIND_VERTEX_BUFFER;
        description.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
        ID3D11Buffer* vertexBuffer = nullptr;
        HRESULT result = device->CreateBuffer(&description, nullptr, &vertexBuffer);
        // Stored before the check; after a failure the pointer is still null, so there is nothing
        // to release later.
        m_vertexBuffer = Direct3d::ToHandle(vertexBuffer);
        if (FAILED(result))
        {
            Logging::WriteError("Direct3D failed to create the vertex buffer of the mesh %s (HRESULT %#010x)", name,
                                Direct3d::ToCode(result));
            return Results::Failure;
        }

        // The same description is reused, so each field that differs is set again. Indices take 2
        // bytes each, 12 bytes a quad.
        description.ByteWidth = 2u * kIndicesPerQuad * m_quadCapacity;
        description.Usage = D3D11_USAGE_IMMUTABLE;
        description.BindFlags = D3D11_BIND_INDEX_BUFFER;
        // An immutable buffer allows no CPU access and must get its contents at creation, hence
        // the initial data below.
        description.CPUAccessFlags = 0;
        D3D11_SUBRESOURCE_DATA initialData{};
        initialData.pSysMem = indices;
        ID3D11Buffer* indexBuffer = nullptr;
        result = device->CreateBuffer(&description, &initialData, &indexBuffer);
        m_indexBuffer = Direct3d::ToHandle(indexBuffer);
        if (FAILED(result))
        {
            Logging::WriteError("Direct3D failed to create the index buffer of the mesh %s (HRESULT %#010x)", name,
                                Direct3d::ToCode(result));
            return Results::Failure;
        }
        return Results::Success;
    }

    bool cRefilledMesh::Refill(const sMeshVertex* const vertices, const uint32_t quadCount)
    {
        // Discarding hands out fresh memory instead of waiting for draws that still read the old vertices.
        ID3D11DeviceContext* const context = Device::GetContext();
        ID3D11Buffer* const buffer = Direct3d::FromHandle<ID3D11Buffer>(m_vertexBuffer);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (FAILED(context->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)))
        {
            Logging::WriteError("Direct3D failed to map a vertex buffer");
            return false;
        }
        // Copies from the start of the buffer. After a discard the rest is undefined, so a draw
        // must not reach past the quads filled here.
        std::memcpy(mapped.pData, vertices, size_t{kMeshVertexSize} * kVerticesPerQuad * quadCount);
        // The buffer must be unmapped before a draw can read it.
        context->Unmap(buffer, 0);
        return true;
    }

    void cRefilledMesh::ReleaseDeviceBuffers()
    {
        Direct3d::ReleaseHandle<ID3D11Buffer>(m_vertexBuffer);
        Direct3d::ReleaseHandle<ID3D11Buffer>(m_indexBuffer);
    }
}

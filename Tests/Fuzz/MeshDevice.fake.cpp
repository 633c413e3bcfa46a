// The device half of the mesh loader for the fuzz targets: instead of handing the buffers to a graphics
// device, it copies them and reads the vertex that each index names, as the device would when drawing, so a
// loader that lets through a buffer shorter than it says or an index past the vertices is caught by the
// address sanitizer or by the check below.
#include "FuzzSupport.h"

#include <Graphics/cMesh.h>
#include <Graphics/cVertexFormat.h>

#include <cstring>
#include <new>

namespace tevrak::Graphics
{
    cResult cVertexFormat::CreateForMesh(cVertexFormat*& vertexFormat)
    {
        vertexFormat = new (std::nothrow) cVertexFormat();
        return vertexFormat != nullptr ? Results::Success : Results::OutOfMemory;
    }

    cVertexFormat::~cVertexFormat() = default;

    cResult cMesh::CreateDeviceBuffers(const void* const vertices, const uint16_t vertexCount,
                                       const void* const indices, const uint16_t indexCount)
    {
        auto* const vertexCopy = new (std::nothrow) unsigned char[size_t{kVertexSize} * vertexCount];
        auto* const indexCopy = new (std::nothrow) uint16_t[indexCount];
        if (vertexCopy == nullptr || indexCopy == nullptr)
        {
            delete[] vertexCopy;
            delete[] indexCopy;
            return Results::OutOfMemory;
        }
        std::memcpy(vertexCopy, vertices, size_t{kVertexSize} * vertexCount);
        std::memcpy(indexCopy, indices, size_t{2} * indexCount);
        m_vertexBuffer = reinterpret_cast<uintptr_t>(vertexCopy);
        m_indexBuffer = reinterpret_cast<uintptr_t>(indexCopy);

        unsigned char drawn[kVertexSize];
        for (uint16_t i = 0; i < indexCount; ++i)
        {
            const auto* const index = static_cast<const unsigned char*>(indices) + 2u * i;
            const uint16_t vertex = static_cast<uint16_t>(index[0] | (index[1] << 8));
            if (vertex >= vertexCount)
            {
                fuzz::Fail("the mesh loader accepted an index that names no vertex");
            }
            std::memcpy(drawn, static_cast<const unsigned char*>(vertices) + size_t{kVertexSize} * vertex,
                        kVertexSize);
        }
        return Results::Success;
    }

    void cMesh::ReleaseDeviceBuffers()
    {
        delete[] reinterpret_cast<unsigned char*>(m_vertexBuffer);
        delete[] reinterpret_cast<uint16_t*>(m_indexBuffer);
        m_vertexBuffer = 0;
        m_indexBuffer = 0;
    }
}

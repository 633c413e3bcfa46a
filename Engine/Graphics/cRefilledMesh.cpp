/*
 * Makes a quad mesh in steps common to the back ends: it checks the capacity, builds the index
 * list in memory, gets a vertex format and passes the indices to CreateDeviceBuffers(). What was
 * made before a failure stays in the members until the destructor releases it.
 */
#include "cRefilledMesh.h"

#include "cVertexFormat.h"

#include <Logging/Logging.h>

#include <new>

namespace tevrak::Graphics
{
    cResult cRefilledMesh::Create(const char* const name, const uint32_t quadCapacity)
    {
        if (quadCapacity == 0 || quadCapacity > kMaxQuadCount)
        {
            Logging::WriteError("The mesh %s can't hold %u quads: it holds 1 to %u", name, quadCapacity,
                                kMaxQuadCount);
            return Results::Failure;
        }
        const uint32_t indexCount = quadCapacity * kIndicesPerQuad;
        auto* const indices = new (std::nothrow) uint16_t[indexCount];
        if (indices == nullptr)
        {
            Logging::WriteError("The mesh %s couldn't be made: there was no memory for its indices", name);
            return Results::OutOfMemory;
        }
        // Top left, top right, bottom right, then top left, bottom right, bottom left: clockwise on screen.
        constexpr uint16_t kQuadCorners[kIndicesPerQuad] = {0, 1, 2, 0, 2, 3};
        for (uint32_t i = 0; i < indexCount; ++i)
        {
            const uint32_t quad = i / kIndicesPerQuad;
            // Quad 1 covers i = 6 to 11 and gets 4, 5, 6, 4, 6, 7. The last quad allowed, 16383,
            // ends at index 65535, the largest that 16 bits hold.
            indices[i] = static_cast<uint16_t>(quad * kVerticesPerQuad + kQuadCorners[i % kIndicesPerQuad]);
        }
        // Set before CreateDeviceBuffers(), which sizes both buffers from it.
        m_quadCapacity = quadCapacity;
        cResult result = cVertexFormat::CreateForMesh(m_vertexFormat);
        if (result.IsSuccess())
        {
            result = CreateDeviceBuffers(name, indices);
        }
        delete[] indices;
        return result;
    }

    cRefilledMesh::~cRefilledMesh()
    {
        ReleaseDeviceBuffers();
        ReleaseReference(m_vertexFormat);
    }
}

#pragma once

#include <Graphics/MeshFile.h>
#include <Graphics/cReferenceCounted.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Graphics
{
    class cVertexFormat;

    // Quads whose vertices are replaced every frame: a device vertex buffer for up to a fixed number of quads,
    // refilled whole before each draw, and an index buffer made once that turns each four vertices (top left,
    // top right, bottom right, bottom left) into two clockwise triangles. Shared by counted reference like a
    // mesh; the creator allocates it without throwing, calls Create() and releases it if that fails.
    class cRefilledMesh : public cReferenceCounted<cRefilledMesh>
    {
    public:
        static constexpr uint32_t kVerticesPerQuad = 4;
        static constexpr uint32_t kIndicesPerQuad = 6;
        // The indices are 16 bits wide.
        static constexpr uint32_t kMaxQuadCount = 65536 / kVerticesPerQuad;

        cRefilledMesh() = default;
        cRefilledMesh(const cRefilledMesh&) = delete;
        cRefilledMesh& operator=(const cRefilledMesh&) = delete;

        // Main thread, on a fresh object: makes the buffers for quadCapacity quads (1 to kMaxQuadCount). name
        // says in the log what failed. Stops at the first failure, logged.
        cResult Create(const char* name, uint32_t quadCapacity);

        // Main thread: replaces the buffer's contents with quadCount quads' vertices (at most the capacity) so
        // that the next draw reads them; the draws queued before keep reading what they were given. False when
        // the buffer couldn't be written, which has been logged.
        bool Refill(const sMeshVertex* vertices, uint32_t quadCount);

        // For drawing: device object names of the back end (0 when none).
        cVertexFormat* GetVertexFormat() const { return m_vertexFormat; }
        uintptr_t GetVertexBuffer() const { return m_vertexBuffer; }
        uintptr_t GetIndexBuffer() const { return m_indexBuffer; }

    private:
        friend class cReferenceCounted<cRefilledMesh>;
        ~cRefilledMesh();

        cResult CreateDeviceBuffers(const char* name, const uint16_t* indices);
        void ReleaseDeviceBuffers();

        cVertexFormat* m_vertexFormat = nullptr;
        uintptr_t m_vertexBuffer = 0;
        uintptr_t m_indexBuffer = 0;
        uint32_t m_quadCapacity = 0;
    };
}

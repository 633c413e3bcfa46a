#pragma once

#include <Graphics/MeshFile.h>
#include <Graphics/cReferenceCounted.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Graphics
{
    class cVertexFormat;

    // Coloured vertices and 16-bit triangle-list indices in two immutable device buffers, shared by counted
    // reference. The creator allocates it without throwing (it starts with one reference, the creator's),
    // calls Load() or Create() and releases it if that fails.
    class cMesh : public cReferenceCounted<cMesh>
    {
    public:
        static constexpr uint32_t kVertexSize = kMeshVertexSize;

        cMesh() = default;
        cMesh(const cMesh&) = delete;
        cMesh& operator=(const cMesh&) = delete;

        // Main thread, on a fresh mesh. Logs its own errors. Rejects a file whose size doesn't match its
        // counts, an empty mesh and an index that names no vertex.
        cResult Load(const char* path);
        // Main thread, on a fresh mesh: the same from vertices and indices in memory, which the mesh copies.
        // name says in the log which mesh failed. Rejects an empty mesh and an index that names no vertex.
        cResult Create(const char* name, const sMeshVertex* vertices, uint16_t vertexCount, const uint16_t* indices,
                       uint16_t indexCount);

        // For drawing: device object names of the back end (0 when none).
        cVertexFormat* GetVertexFormat() const { return m_vertexFormat; }
        uintptr_t GetVertexBuffer() const { return m_vertexBuffer; }
        uintptr_t GetIndexBuffer() const { return m_indexBuffer; }
        uint16_t GetIndexCount() const { return m_indexCount; }

    private:
        friend class cReferenceCounted<cMesh>;
        ~cMesh();

        // The steps after the checks, shared by Load() and Create().
        cResult CreateChecked(const void* vertices, uint16_t vertexCount, const void* indices, uint16_t indexCount);
        cResult CreateDeviceBuffers(const void* vertices, uint16_t vertexCount, const void* indices,
                                    uint16_t indexCount);
        void ReleaseDeviceBuffers();

        cVertexFormat* m_vertexFormat = nullptr;
        uintptr_t m_vertexBuffer = 0;
        uintptr_t m_indexBuffer = 0;
        uint16_t m_indexCount = 0;
    };
}

#pragma once

#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Graphics
{
    // A mesh file's parts, pointing into its bytes: a little-endian u16 vertex count and u16 index count, then
    // the vertices (kMeshVertexSize bytes each) and the 16-bit indices.
    struct sMeshFileView
    {
        const unsigned char* vertices = nullptr;
        uint16_t vertexCount = 0;
        const unsigned char* indices = nullptr;
        uint16_t indexCount = 0;
    };

    inline constexpr uint32_t kMeshVertexSize = 16;  // x, y, z as f32, then red, green, blue, alpha as u8

    // Checks the bytes of the mesh file at path and finds its parts. Rejects, with a logged error naming the
    // file, a file whose size doesn't match its counts, an empty mesh and an index that names no vertex (the
    // device would read outside the vertex buffer).
    cResult ReadMeshFile(const char* path, const void* bytes, uint64_t size, sMeshFileView& view);
}

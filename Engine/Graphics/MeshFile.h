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

    // One vertex as it lies in a mesh file and in a mesh's vertex buffer.
    struct sMeshVertex
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
        uint8_t alpha = 0;
    };
    static_assert(sizeof(sMeshVertex) == kMeshVertexSize, "a mesh vertex is 16 bytes");

    // The position of the first of the little-endian 16-bit indices that names no vertex, or indexCount when
    // each names one: the device would read outside the vertex buffer.
    uint16_t FindIndexBeyondVertices(const unsigned char* indices, uint16_t indexCount, uint16_t vertexCount);

    // Checks the bytes of the mesh file at path and finds its parts. Rejects, with a logged error naming the
    // file, a file whose size doesn't match its counts, an empty mesh and an index that names no vertex (the
    // device would read outside the vertex buffer).
    cResult ReadMeshFile(const char* path, const void* bytes, uint64_t size, sMeshFileView& view);
}

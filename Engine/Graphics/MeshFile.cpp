/*
 * Checks a mesh file's bytes and returns pointers into them without copying, so the view is usable
 * only as long as those bytes stay in place. The checks go from the header to the exact size to
 * the index values, each keeping the reads of the next within the file. The view is filled in only
 * after they have all passed; a rejected file leaves it as it was.
 */
#include "MeshFile.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    namespace
    {
        constexpr uint64_t kHeaderSize = 4;

        uint16_t ReadU16(const unsigned char* bytes)
        {
            // Joining single bytes works at any alignment and on any host byte order: 0x34, 0x12
            // reads as 0x1234.
            return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        }

    }

    uint16_t FindIndexBeyondVertices(const unsigned char* const indices, const uint16_t indexCount,
                                     const uint16_t vertexCount)
    {
        for (uint16_t i = 0; i < indexCount; ++i)
        {
            if (ReadU16(indices + 2u * i) >= vertexCount)
            {
                return i;
            }
        }
        // No index has this position, since the last one is at indexCount - 1, so it can stand for
        // none found.
        return indexCount;
    }

    cResult ReadMeshFile(const char* const path, const void* const bytes, const uint64_t size, sMeshFileView& view)
    {
        const auto* const data = static_cast<const unsigned char*>(bytes);
        if (size < kHeaderSize)
        {
            Logging::WriteError("The mesh file %s is only %u bytes, which is too small to be a mesh", path,
                                static_cast<uint32_t>(size));
            return Results::InvalidFile;
        }
        const uint16_t vertexCount = ReadU16(data);
        const uint16_t indexCount = ReadU16(data + 2);
        // Three vertices and three indices need 4 + 48 + 6 = 58 bytes. The size must match
        // exactly, so extra bytes at the end are refused as well as missing ones.
        const uint64_t expectedSize = kHeaderSize + uint64_t{kMeshVertexSize} * vertexCount + 2u * indexCount;
        if (size != expectedSize || vertexCount == 0 || indexCount == 0)
        {
            Logging::WriteError("The mesh file %s is %u bytes, but it says that it has %u vertices and %u "
                                "indices (which would be %u bytes)",
                                path, static_cast<uint32_t>(size), vertexCount, indexCount,
                                static_cast<uint32_t>(expectedSize));
            return Results::InvalidFile;
        }
        const unsigned char* const vertices = data + kHeaderSize;
        const unsigned char* const indices = vertices + uint64_t{kMeshVertexSize} * vertexCount;
        if (const uint16_t position = FindIndexBeyondVertices(indices, indexCount, vertexCount);
            position != indexCount)
        {
            // A vertexCount of 0 was refused above, so vertexCount - 1 can't wrap around in this
            // message.
            Logging::WriteError("The mesh file %s has the index %u at position %u, but it has only %u vertices "
                                "(indices run from 0 to %u)",
                                path, ReadU16(indices + 2u * position), position, vertexCount, vertexCount - 1u);
            return Results::InvalidFile;
        }
        view.vertices = vertices;
        view.vertexCount = vertexCount;
        view.indices = indices;
        view.indexCount = indexCount;
        return Results::Success;
    }
}

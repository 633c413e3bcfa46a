#include "cMesh.h"

#include "cVertexFormat.h"

#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <cstring>
#include <string>

namespace tevrak::Graphics
{
    namespace
    {
        constexpr uint64_t kHeaderSize = 4;

        uint16_t ReadU16(const unsigned char* bytes)
        {
            return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        }

        // The device would read outside the vertex buffer for an index at or beyond the vertex count.
        bool AreIndicesInRange(const char* path, const unsigned char* indices, const uint16_t indexCount,
                               const uint16_t vertexCount)
        {
            for (uint16_t i = 0; i < indexCount; ++i)
            {
                const uint16_t index = ReadU16(indices + 2u * i);
                if (index >= vertexCount)
                {
                    Logging::WriteError("The mesh file %s has the index %u at position %u, but it has only %u "
                                        "vertices (indices run from 0 to %u)",
                                        path, index, i, vertexCount, vertexCount - 1u);
                    return false;
                }
            }
            return true;
        }
    }

    cResult cMesh::Load(const char* const path)
    {
        Platform::sFileContents file;
        std::string loaderMessage;
        if (Platform::ReadFileContents(path, file, &loaderMessage).IsFailure())
        {
            Logging::WriteError("The mesh file %s couldn't be loaded: %s", path, loaderMessage.c_str());
            return Results::InvalidFile;
        }

        cResult result = Results::Success;
        const auto* const bytes = static_cast<const unsigned char*>(file.data);
        if (file.size < kHeaderSize)
        {
            Logging::WriteError("The mesh file %s is only %u bytes, which is too small to be a mesh", path,
                                static_cast<uint32_t>(file.size));
            result = Results::InvalidFile;
        }
        else
        {
            const uint16_t vertexCount = ReadU16(bytes);
            const uint16_t indexCount = ReadU16(bytes + 2);
            const uint64_t expectedSize = kHeaderSize + uint64_t{kVertexSize} * vertexCount + 2u * indexCount;
            if (file.size != expectedSize || vertexCount == 0 || indexCount == 0)
            {
                Logging::WriteError("The mesh file %s is %u bytes, but it says that it has %u vertices and %u "
                                    "indices (which would be %u bytes)",
                                    path, static_cast<uint32_t>(file.size), vertexCount, indexCount,
                                    static_cast<uint32_t>(expectedSize));
                result = Results::InvalidFile;
            }
            else
            {
                const unsigned char* const vertices = bytes + kHeaderSize;
                const unsigned char* const indices = vertices + uint64_t{kVertexSize} * vertexCount;
                if (!AreIndicesInRange(path, indices, indexCount, vertexCount))
                {
                    result = Results::InvalidFile;
                }
                else
                {
                    m_indexCount = indexCount;
                    result = cVertexFormat::CreateForMesh(m_vertexFormat);
                    if (result.IsSuccess())
                    {
                        result = CreateDeviceBuffers(vertices, vertexCount, indices, indexCount);
                    }
                }
            }
        }
        file.Release();
        return result;
    }

    cMesh::~cMesh()
    {
        ReleaseDeviceBuffers();
        ReleaseReference(m_vertexFormat);
        m_indexCount = 0;
    }
}

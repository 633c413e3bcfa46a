/*
 * Checks mesh data and passes it to the back end's CreateDeviceBuffers(). Load() takes the data
 * from a file and Create() from memory; both end in CreateChecked(), which checks nothing itself,
 * so it must be called only with data that passed. The vertex format is made before the buffers
 * because the OpenGL back end records their layout in it. Whatever a failed load already made
 * stays in the members until the destructor releases it.
 */
#include "cMesh.h"

#include "MeshFile.h"
#include "cVertexFormat.h"

#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <string>

namespace tevrak::Graphics
{
    cResult cMesh::Load(const char* const path)
    {
        Platform::sFileContents file;
        std::string loaderMessage;
        if (Platform::ReadFileContents(path, file, &loaderMessage).IsFailure())
        {
            Logging::WriteError("The mesh file %s couldn't be loaded: %s", path, loaderMessage.c_str());
            return Results::InvalidFile;
        }

        sMeshFileView mesh;
        cResult result = ReadMeshFile(path, file.data, file.size, mesh);
        if (result.IsSuccess())
        {
            result = CreateChecked(mesh.vertices, mesh.vertexCount, mesh.indices, mesh.indexCount);
        }
        // The file's bytes are kept until the device buffers have been filled from the mesh read
        // out of them.
        file.Release();
        return result;
    }

    cResult cMesh::Create(const char* const name, const sMeshVertex* const vertices, const uint16_t vertexCount,
                          const uint16_t* const indices, const uint16_t indexCount)
    {
        if (vertices == nullptr || indices == nullptr || vertexCount == 0 || indexCount == 0)
        {
            // A null array is reported as a count of 0, whatever count came with it.
            Logging::WriteError("The mesh %s has %u vertices and %u indices, but a mesh needs at least one of each",
                                name, vertices == nullptr ? 0u : vertexCount, indices == nullptr ? 0u : indexCount);
            return Results::InvalidFile;
        }
        // Both back ends are little-endian, as the mesh files are: the check reads the indices as a file's.
        const auto* const indexBytes = reinterpret_cast<const unsigned char*>(indices);
        // The result is the position of a bad index, or indexCount if there is none. With 4
        // vertices the index 3 passes and 4 is refused.
        if (const uint16_t position = FindIndexBeyondVertices(indexBytes, indexCount, vertexCount);
            position != indexCount)
        {
            Logging::WriteError("The mesh %s has the index %u at position %u, but it has only %u vertices (indices "
                                "run from 0 to %u)",
                                name, indices[position], position, vertexCount, vertexCount - 1u);
            return Results::InvalidFile;
        }
        return CreateChecked(vertices, vertexCount, indices, indexCount);
    }

    cResult cMesh::CreateChecked(const void* const vertices, const uint16_t vertexCount, const void* const indices,
                                 const uint16_t indexCount)
    {
        m_indexCount = indexCount;
        const cResult result = cVertexFormat::CreateForMesh(m_vertexFormat);
        if (result.IsFailure())
        {
            return result;
        }
        return CreateDeviceBuffers(vertices, vertexCount, indices, indexCount);
    }

    cMesh::~cMesh()
    {
        ReleaseDeviceBuffers();
        ReleaseReference(m_vertexFormat);
        m_indexCount = 0;
    }
}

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
            m_indexCount = mesh.indexCount;
            result = cVertexFormat::CreateForMesh(m_vertexFormat);
            if (result.IsSuccess())
            {
                result = CreateDeviceBuffers(mesh.vertices, mesh.vertexCount, mesh.indices, mesh.indexCount);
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

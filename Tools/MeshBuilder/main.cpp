// Builds one binary mesh file from a Lua mesh source:  MeshBuilder <source.lua> <output.mesh>

#include "MeshData.h"

#include <cstdio>

// Ends with 2 for a wrong call, 1 when reading or writing fails and 0 once the mesh file is
// written.
int main(int argumentCount, char** arguments)
{
    // The program's own name counts as the first argument, so two paths make three.
    if (argumentCount != 3)
    {
        std::fprintf(stderr, "Usage: MeshBuilder <source.lua> <output.mesh>\n");
        return 2;
    }
    const char* const sourcePath = arguments[1];
    const char* const outputPath = arguments[2];

    tevrak::MeshBuilder::sMeshData mesh;
    std::string error;
    if (!tevrak::MeshBuilder::ReadMeshSource(sourcePath, mesh, error))
    {
        std::fprintf(stderr, "MeshBuilder: the mesh source %s is not valid: %s\n", sourcePath, error.c_str());
        return 1;
    }
    // Reached only with a mesh that was read in full, so a faulty source never gets as far as the
    // output path.
    if (!tevrak::MeshBuilder::WriteMeshFile(outputPath, mesh, error))
    {
        std::fprintf(stderr, "MeshBuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

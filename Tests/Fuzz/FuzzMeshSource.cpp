// The mesh builder's reader of Lua mesh sources (ReadMeshSource) on arbitrary text, with the game's helper
// modules beside it as in Assets/Meshes. A source it accepts is written as a mesh file and loaded back by the
// engine's mesh loader, which must take it.
#include "FuzzSupport.h"

#include <Graphics/cMesh.h>
#include <MeshData.h>

#include <filesystem>
#include <new>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tevrak::fuzz::EnterScratchFolder();
    for (const char* const helper : {"Shapes.lua", "Dovik.lua"})
    {
        std::filesystem::copy_file(std::filesystem::path(TEVRAK_MESH_SOURCES_DIR) / helper, helper);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const data, const size_t size)
{
    using namespace tevrak;
    fuzz::WriteScratchFile("fuzz.lua", data, size);
    MeshBuilder::sMeshData mesh;
    std::string error;
    if (MeshBuilder::ReadMeshSource("fuzz.lua", mesh, error))
    {
        if (!MeshBuilder::WriteMeshFile("fuzz.mesh", mesh, error))
        {
            fuzz::Fail("an accepted mesh source couldn't be written as a mesh file");
        }
        auto* loaded = new (std::nothrow) Graphics::cMesh();
        if (loaded != nullptr)
        {
            if (loaded->Load("fuzz.mesh").IsFailure() || loaded->GetIndexCount() != mesh.indices.size())
            {
                fuzz::Fail("the engine refused a mesh file that the builder made from an accepted source");
            }
            Graphics::ReleaseReference(loaded);
        }
    }
    else if (error.empty())
    {
        fuzz::Fail("a refused mesh source has no message");
    }
    fuzz::TrimLog();
    return 0;
}

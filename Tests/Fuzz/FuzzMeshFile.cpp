// The mesh file loader (cMesh::Load) on arbitrary bytes.
#include "FuzzSupport.h"

#include <Graphics/cMesh.h>

#include <new>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const data, const size_t size)
{
    using namespace tevrak;
    fuzz::WriteScratchFile("fuzz.mesh", data, size);
    auto* mesh = new (std::nothrow) Graphics::cMesh();
    if (mesh != nullptr)
    {
        const cResult result = mesh->Load("fuzz.mesh");
        // The getters are asked only after a successful load; a refused file is free to leave the
        // mesh empty.
        if (result.IsSuccess() && (mesh->GetIndexCount() == 0 || mesh->GetVertexFormat() == nullptr))
        {
            fuzz::Fail("a mesh loaded without indices or without its vertex format");
        }
        // Given up through its reference count, not deleted, and on both outcomes, so a load that
        // stopped halfway is cleaned up too.
        Graphics::ReleaseReference(mesh);
    }
    fuzz::TrimLog();
    return 0;
}

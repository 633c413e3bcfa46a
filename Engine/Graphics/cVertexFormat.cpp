/*
 * Builds a mesh's vertex format from the layout shader file. CreateForMesh allocates the object,
 * reads the file and passes its bytes to the back end's CreateInputLayout, then either hands over
 * the single reference or drops it.
 */
#include "cVertexFormat.h"

#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <new>
#include <string>

namespace tevrak::Graphics
{
    cResult cVertexFormat::CreateForMesh(cVertexFormat*& vertexFormat)
    {
        auto* const newFormat = new (std::nothrow) cVertexFormat();
        if (newFormat == nullptr)
        {
            Logging::WriteError("Failed to allocate memory for a vertex format");
            return Results::OutOfMemory;
        }

        // Read again for every mesh: each one gets its own layout.
        Platform::sFileContents layoutShader;
        std::string loaderMessage;
        cResult result = Platform::ReadFileContents(kLayoutShaderPath, layoutShader, &loaderMessage);
        if (result.IsFailure())
        {
            Logging::WriteError("A vertex input layout shader couldn't be loaded: %s", loaderMessage.c_str());
        }
        else
        {
            result = newFormat->CreateInputLayout(layoutShader.data, layoutShader.size);
            // The bytes are gone after this, so a back end that compares them later has to keep
            // its own copy.
            layoutShader.Release();
        }

        if (result.IsSuccess())
        {
            vertexFormat = newFormat;
        }
        else
        {
            // Runs the destructor; after a failed read m_inputLayout is still 0 and
            // ReleaseInputLayout has nothing to free.
            newFormat->Release();
        }
        return result;
    }

    cVertexFormat::~cVertexFormat()
    {
        ReleaseInputLayout();
    }
}

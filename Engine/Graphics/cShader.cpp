/*
 * Loads a shader file into a reference-counted object and keeps the process-wide live list in step
 * with it. Load reads the file, registers the new object, then has the back end's
 * CreateDeviceShader build the device shader from the bytes; the destructor undoes the last two
 * steps.
 */
#include "cShader.h"

#include "ProcessObjects.h"

#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <new>
#include <string>

namespace tevrak::Graphics
{
    cResult cShader::Load(const char* const path, const uint8_t kind, cShader*& shader)
    {
        shader = nullptr;
        // The back ends treat a kind other than Vertex as Fragment, so a value such as 3 has to be
        // stopped here.
        if (kind != static_cast<uint8_t>(eShaderKind::Vertex) && kind != static_cast<uint8_t>(eShaderKind::Fragment))
        {
            Logging::WriteError("An attempt was made to load a shader with an invalid type (%i)", kind);
            return Results::Failure;
        }

        Platform::sFileContents code;
        std::string loaderMessage;
        if (const cResult result = Platform::ReadFileContents(path, code, &loaderMessage); result.IsFailure())
        {
            Logging::WriteError("Failed to load shader from file %s: %s", path, loaderMessage.c_str());
            return result;
        }

        auto* const newShader = new (std::nothrow) cShader(kind);
        if (newShader == nullptr)
        {
            Logging::WriteError("Failed to allocate memory for the shader %s", path);
            code.Release();
            return Results::OutOfMemory;
        }
        cResult result = g_processObjects.liveShaders.Add(newShader);
        if (result.IsFailure())
        {
            Logging::WriteError("Failed to allocate memory for the shader %s", path);
            // No device shader exists yet; the destructor still calls Remove, here for an object
            // that didn't get onto the list.
            delete newShader;
        }
        else
        {
            result = newShader->CreateDeviceShader(path, code.data, code.size);
            if (result.IsSuccess())
            {
                shader = newShader;
            }
            else
            {
                // Drops the only reference, which runs the destructor: the shader leaves the list,
                // and a device object left by the failed creation is freed.
                newShader->Release();
            }
        }
        code.Release();
        return result;
    }

    size_t cShader::GetLiveShaderCount()
    {
        return g_processObjects.liveShaders.GetCount();
    }

    cShader::~cShader()
    {
        g_processObjects.liveShaders.Remove(this);
        ReleaseDeviceShader();
    }
}

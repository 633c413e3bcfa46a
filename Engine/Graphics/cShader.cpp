#include "cShader.h"

#include "LiveShaderLock.h"

#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace tevrak::Graphics
{
    namespace
    {
        // Every shader that exists, in creation order. A shader's last release may come from either thread.
        class cLiveShaderList
        {
        public:
            // Checked when the program ends: a shader still alive means a reference was lost somewhere, and
            // the process must not pretend that it ended cleanly.
            ~cLiveShaderList()
            {
                const LiveShaderLock::cScopedHold hold;
                if (!m_shaders.empty())
                {
                    Logging::WriteError("Not every shader was released. The program will now crash!");
                    std::abort();
                }
            }

            cResult Add(cShader* const shader)
            {
                const LiveShaderLock::cScopedHold hold;
                try
                {
                    m_shaders.push_back(shader);
                }
                catch (const std::bad_alloc&)
                {
                    return Results::OutOfMemory;
                }
                return Results::Success;
            }

            void Remove(const cShader* const shader)
            {
                const LiveShaderLock::cScopedHold hold;
                const auto found = std::find(m_shaders.begin(), m_shaders.end(), shader);
                if (found != m_shaders.end())
                {
                    m_shaders.erase(found);
                }
            }

            size_t GetCount()
            {
                const LiveShaderLock::cScopedHold hold;
                return m_shaders.size();
            }

        private:
            std::vector<cShader*> m_shaders;
        };

        // Checked after the device is gone and before the hand-over events are closed.
        __attribute__((init_priority(140))) cLiveShaderList s_liveShaders;
    }

    cResult cShader::Load(const char* const path, const uint8_t kind, cShader*& shader)
    {
        shader = nullptr;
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
        cResult result = s_liveShaders.Add(newShader);
        if (result.IsFailure())
        {
            Logging::WriteError("Failed to allocate memory for the shader %s", path);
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
                newShader->Release();
            }
        }
        code.Release();
        return result;
    }

    size_t cShader::GetLiveShaderCount()
    {
        return s_liveShaders.GetCount();
    }

    cShader::~cShader()
    {
        s_liveShaders.Remove(this);
        ReleaseDeviceShader();
    }
}

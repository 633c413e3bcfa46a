#include "cVertexFormat.h"

#include "Device.d3d.h"
#include "Direct3d.d3d.h"

#include <Logging/Logging.h>

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace tevrak::Graphics
{
    namespace
    {
        // Every mesh's vertex format describes the same vertex against the same layout shader, so they share
        // one device layout: a different layout object on each draw call makes the driver rebuild its vertex
        // input state for every draw. The share holds no reference of its own; it is forgotten when its
        // last user releases it, from either thread.
        struct sSharedLayout
        {
            ID3D11InputLayout* layout = nullptr;
            ID3D11Device* device = nullptr;  // kept alive by the layout
            std::vector<unsigned char> layoutShader;
            uint32_t userCount = 0;
        };
        sSharedLayout s_shared;
        std::mutex s_sharedMutex;

        bool IsSharedLayoutFor(const void* const layoutShader, const uint64_t layoutShaderSize)
        {
            return s_shared.layout != nullptr && s_shared.device == Device::GetDevice() &&
                   s_shared.layoutShader.size() == layoutShaderSize &&
                   std::memcmp(s_shared.layoutShader.data(), layoutShader, layoutShaderSize) == 0;
        }

        // A layout that cannot be shared (no memory for the copy) still serves its own vertex format.
        void ShareLayout(ID3D11InputLayout* const layout, const void* const layoutShader,
                         const uint64_t layoutShaderSize)
        {
            try
            {
                const auto* const bytes = static_cast<const unsigned char*>(layoutShader);
                s_shared.layoutShader.assign(bytes, bytes + layoutShaderSize);
            }
            catch (const std::bad_alloc&)
            {
                return;
            }
            s_shared.layout = layout;
            s_shared.device = Device::GetDevice();
            s_shared.userCount = 1;
        }
    }

    cResult cVertexFormat::CreateInputLayout(const void* const layoutShader, const uint64_t layoutShaderSize)
    {
        const std::lock_guard<std::mutex> hold(s_sharedMutex);
        if (IsSharedLayoutFor(layoutShader, layoutShaderSize))
        {
            s_shared.layout->AddRef();
            ++s_shared.userCount;
            m_inputLayout = Direct3d::ToHandle(s_shared.layout);
            return Results::Success;
        }

        // The 16-byte mesh vertex: three floats of position, then four bytes of colour read as 0 to 1.
        const D3D11_INPUT_ELEMENT_DESC elements[] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
        };
        ID3D11InputLayout* layout = nullptr;
        const HRESULT result = Device::GetDevice()->CreateInputLayout(elements, 2, layoutShader,
                                                                      layoutShaderSize, &layout);
        if (FAILED(result))
        {
            Logging::WriteError("Direct3D failed to create the mesh vertex input layout (HRESULT %#010x)",
                                Direct3d::ToCode(result));
            return Results::Failure;
        }
        m_inputLayout = Direct3d::ToHandle(layout);
        if (s_shared.layout == nullptr)
        {
            ShareLayout(layout, layoutShader, layoutShaderSize);
        }
        return Results::Success;
    }

    void cVertexFormat::ReleaseInputLayout()
    {
        if (m_inputLayout == 0)
        {
            return;
        }
        const std::lock_guard<std::mutex> hold(s_sharedMutex);
        if (m_inputLayout == Direct3d::ToHandle(s_shared.layout) && --s_shared.userCount == 0)
        {
            s_shared.layout = nullptr;
            s_shared.device = nullptr;
            s_shared.layoutShader.clear();
        }
        Direct3d::ReleaseHandle<ID3D11InputLayout>(m_inputLayout);
    }
}

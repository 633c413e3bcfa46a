#pragma once

#include <d3d11.h>

#include <cstdint>

// Small helpers every Direct3D file of the Graphics module shares, and the frame benchmark's bare renderer with it.
namespace tevrak::Graphics::Direct3d
{
    // Device objects are kept in platform-free fields as uintptr_t.
    template <typename tInterface>
    tInterface* FromHandle(const uintptr_t deviceObject)
    {
        return reinterpret_cast<tInterface*>(deviceObject);
    }

    template <typename tInterface>
    uintptr_t ToHandle(tInterface* const deviceObject)
    {
        return reinterpret_cast<uintptr_t>(deviceObject);
    }

    // Releases the object a platform-free field names, if any, and forgets it.
    template <typename tInterface>
    void ReleaseHandle(uintptr_t& deviceObject)
    {
        if (deviceObject != 0)
        {
            FromHandle<tInterface>(deviceObject)->Release();
            deviceObject = 0;
        }
    }

    template <typename tInterface>
    void Release(tInterface*& deviceObject)
    {
        if (deviceObject != nullptr)
        {
            deviceObject->Release();
            deviceObject = nullptr;
        }
    }

    // HRESULTs are logged as their 32 bits in hexadecimal.
    inline unsigned int ToCode(const HRESULT result)
    {
        return static_cast<unsigned int>(result);
    }

    // The swap chain the game draws into, one buffer in R8G8B8A8 whose content each present discards.
    inline DXGI_SWAP_CHAIN_DESC DescribeSwapChain(const HWND window, const UINT width, const UINT height)
    {
        DXGI_SWAP_CHAIN_DESC description{};
        description.BufferDesc.Width = width;
        description.BufferDesc.Height = height;
        description.BufferDesc.RefreshRate = {0, 1};
        description.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        description.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED;
        description.BufferDesc.Scaling = DXGI_MODE_SCALING_UNSPECIFIED;
        description.SampleDesc = {1, 0};
        description.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        description.BufferCount = 1;
        description.OutputWindow = window;
        description.Windowed = TRUE;
        description.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
        description.Flags = 0;
        return description;
    }

    // A texture of one level that the device draws into.
    inline D3D11_TEXTURE2D_DESC DescribeTarget(const UINT width, const UINT height, const DXGI_FORMAT format,
                                               const UINT bindFlags)
    {
        D3D11_TEXTURE2D_DESC description{};
        description.Width = width;
        description.Height = height;
        description.MipLevels = 1;
        description.ArraySize = 1;
        description.Format = format;
        description.SampleDesc = {1, 0};
        description.Usage = D3D11_USAGE_DEFAULT;
        description.BindFlags = bindFlags;
        description.CPUAccessFlags = 0;
        description.MiscFlags = 0;
        return description;
    }

    // The depth buffer beside a render target of that size.
    inline D3D11_TEXTURE2D_DESC DescribeDepthBuffer(const UINT width, const UINT height)
    {
        return DescribeTarget(width, height, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_BIND_DEPTH_STENCIL);
    }
}

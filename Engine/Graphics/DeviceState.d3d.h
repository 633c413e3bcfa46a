#pragma once

#include "PictureArea.h"

#include <d3d11.h>

#include <cstdint>

// What the Direct3D device keeps between its set-up, its frames and its clean-up: the swap chain's side and the
// views' side share it.
namespace tevrak::Graphics
{
    struct sDevice
    {
        HWND mainWindow = nullptr;
        ID3D11Device* device = nullptr;
        ID3D11DeviceContext* context = nullptr;
        IDXGISwapChain* swapChain = nullptr;
        UINT syncInterval = 0;  // 1: each present waits for the display's next refresh
        // With vertical sync: the flip model swap chain's flags, and its object that is signalled when the
        // display can take the next frame.
        UINT swapChainFlags = 0;
        HANDLE frameLatencyWaitable = nullptr;
        // The display's answer has been taken for the frame to be drawn next.
        bool isDisplayReady = false;
        uint32_t millisecondsWithoutAnswer = 0;
        // The picture's size: the scene keeps its aspect whatever the window's shape.
        int32_t resolutionWidth = 0;
        int32_t resolutionHeight = 0;
        // The client size the buffers were last made for, or asked to be: a size that they could not take
        // is not tried again every frame.
        UINT followedWidth = 0;
        UINT followedHeight = 0;
    };
    inline sDevice s_device;

    // The targets have the window's client size; the picture goes in the area of the resolution's aspect.
    struct sViews
    {
        ID3D11Texture2D* backBuffer = nullptr;
        ID3D11RenderTargetView* renderTarget = nullptr;
        ID3D11DepthStencilView* depthStencil = nullptr;
        // Black, the size of the larger of the two bars beside (or above and below) the picture; none when the
        // picture fills the target.
        ID3D11Texture2D* bar = nullptr;
        UINT width = 0;
        UINT height = 0;
        sPictureArea area;
    };
    inline sViews s_views;
}

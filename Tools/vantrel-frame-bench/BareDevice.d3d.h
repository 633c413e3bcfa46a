#pragma once

#include "FrameLog.h"
#include "RunMeasurement.h"

#include <d3d11.h>
#include <windows.h>

// What the bare renderer draws with, made once before its loop.
namespace tevrak::bench
{
    struct sBareMesh
    {
        ID3D11Buffer* vertexBuffer = nullptr;
        ID3D11Buffer* indexBuffer = nullptr;
        UINT indexCount = 0;
    };

    // Everything the renderer makes, released in reverse order whatever step failed.
    struct sBareDevice
    {
        HWND window = nullptr;
        ID3D11Device* device = nullptr;
        ID3D11DeviceContext* context = nullptr;
        IDXGISwapChain* swapChain = nullptr;
        ID3D11RenderTargetView* renderTarget = nullptr;
        ID3D11DepthStencilView* depthStencil = nullptr;
        ID3D11DepthStencilState* depthState = nullptr;
        ID3D11RasterizerState* rasterizerState = nullptr;
        ID3D11DepthStencilState* textDepthState = nullptr;
        ID3D11RasterizerState* textRasterizerState = nullptr;
        ID3D11VertexShader* vertexShader = nullptr;
        ID3D11VertexShader* textVertexShader = nullptr;
        ID3D11PixelShader* pixelShader = nullptr;
        ID3D11InputLayout* inputLayout = nullptr;
        ID3D11Buffer* frameBuffer = nullptr;
        ID3D11Buffer* drawCallBuffer = nullptr;
        sBareMesh meshes[kLoggedMeshCount];

        ~sBareDevice();
    };

    // Prints what failed and the HRESULT; returns the exit code of a failed run.
    int Fail(const char* what, HRESULT result = S_OK);

    // The window, shown, the device and its swap chain, views, states, shaders, meshes and constant buffers.
    // 0, or the exit code once the failure has been printed.
    int MakeBareDevice(const sRunOptions& options, sBareDevice& bare);
}

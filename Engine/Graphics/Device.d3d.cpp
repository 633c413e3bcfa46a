#include "Device.d3d.h"

#include "DeviceSteps.h"
#include "Direct3d.d3d.h"
#include "cMesh.h"
#include "cVertexFormat.h"

#include <Logging/Logging.h>

#include <atomic>

namespace tevrak::Graphics
{
    namespace
    {
        std::atomic<bool> s_isDeviceRemovalFaked{false};

        constexpr UINT kVertexStride = cMesh::kVertexSize;

        struct sDevice
        {
            HWND mainWindow = nullptr;
            ID3D11Device* device = nullptr;
            ID3D11DeviceContext* context = nullptr;
            IDXGISwapChain* swapChain = nullptr;
            UINT syncInterval = 0;  // 1: each present waits for the display's next refresh
        };
        sDevice s_device;

        struct sViews
        {
            ID3D11RenderTargetView* renderTarget = nullptr;
            ID3D11DepthStencilView* depthStencil = nullptr;
        };
        sViews s_views;

        cResult CreateDeviceAndSwapChain(const uint16_t width, const uint16_t height)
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
            description.OutputWindow = s_device.mainWindow;
            description.Windowed = TRUE;
            description.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
            description.Flags = 0;

            D3D_FEATURE_LEVEL featureLevel{};
            const HRESULT result = D3D11CreateDeviceAndSwapChain(
                nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_SINGLETHREADED, nullptr, 0,
                D3D11_SDK_VERSION, &description, &s_device.swapChain, &s_device.device, &featureLevel,
                &s_device.context);
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to create a Direct3D11 device with HRESULT %#010x",
                                    Direct3d::ToCode(result));
                return Results::Failure;
            }
            return Results::Success;
        }

        // With vertical sync, at most one frame waits for the display: a frame is never shown later than the
        // one refresh after it was drawn.
        void LimitQueuedFrames()
        {
            IDXGIDevice1* dxgiDevice = nullptr;
            HRESULT result =
                s_device.device->QueryInterface(__uuidof(IDXGIDevice1), reinterpret_cast<void**>(&dxgiDevice));
            if (SUCCEEDED(result))
            {
                result = dxgiDevice->SetMaximumFrameLatency(1);
                dxgiDevice->Release();
            }
            if (FAILED(result))
            {
                Logging::WriteMessage("Frames are presented in step with the display (vertical sync); Direct3D "
                                      "can't limit the frames queued for it (HRESULT %#010x)",
                                      Direct3d::ToCode(result));
                return;
            }
            Logging::WriteMessage("Frames are presented in step with the display (vertical sync, at most one "
                                  "frame queued)");
        }

        // The steps that need the two textures; the caller releases them whatever happens here.
        cResult CreateViewsOf(ID3D11Texture2D*& backBuffer, ID3D11Texture2D*& depthBuffer, const uint16_t width,
                              const uint16_t height)
        {
            HRESULT result = s_device.swapChain->GetBuffer(0, __uuidof(ID3D11Texture2D),
                                                           reinterpret_cast<void**>(&backBuffer));
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to get the back buffer from the swap chain (HRESULT %#010x)",
                                    Direct3d::ToCode(result));
                return Results::Failure;
            }
            result = s_device.device->CreateRenderTargetView(backBuffer, nullptr, &s_views.renderTarget);
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to create the render target view (HRESULT %#010x)",
                                    Direct3d::ToCode(result));
                return Results::Failure;
            }

            D3D11_TEXTURE2D_DESC depthDescription{};
            depthDescription.Width = width;
            depthDescription.Height = height;
            depthDescription.MipLevels = 1;
            depthDescription.ArraySize = 1;
            depthDescription.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
            depthDescription.SampleDesc = {1, 0};
            depthDescription.Usage = D3D11_USAGE_DEFAULT;
            depthDescription.BindFlags = D3D11_BIND_DEPTH_STENCIL;
            depthDescription.CPUAccessFlags = 0;
            depthDescription.MiscFlags = 0;
            result = s_device.device->CreateTexture2D(&depthDescription, nullptr, &depthBuffer);
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to create the depth buffer resource (HRESULT %#010x)",
                                    Direct3d::ToCode(result));
                return Results::Failure;
            }
            result = s_device.device->CreateDepthStencilView(depthBuffer, nullptr, &s_views.depthStencil);
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to create the depth stencil view (HRESULT %#010x)",
                                    Direct3d::ToCode(result));
                return Results::Failure;
            }

            s_device.context->OMSetRenderTargets(1, &s_views.renderTarget, s_views.depthStencil);
            D3D11_VIEWPORT viewport{};
            viewport.TopLeftX = 0.0f;
            viewport.TopLeftY = 0.0f;
            viewport.Width = static_cast<float>(width);
            viewport.Height = static_cast<float>(height);
            viewport.MinDepth = 0.0f;
            viewport.MaxDepth = 1.0f;
            s_device.context->RSSetViewports(1, &viewport);
            return Results::Success;
        }
    }

    namespace DeviceSteps
    {
        cResult CreateDevice(const sGraphicsParameters& parameters)
        {
            s_device.mainWindow = reinterpret_cast<HWND>(parameters.mainWindow);
            if (const cResult result =
                    CreateDeviceAndSwapChain(parameters.resolutionWidth, parameters.resolutionHeight);
                result.IsFailure() || !parameters.isVsyncOn)
            {
                return result;
            }
            s_device.syncInterval = 1;
            LimitQueuedFrames();
            return Results::Success;
        }

        cResult CreateViews(const sGraphicsParameters& parameters)
        {
            ID3D11Texture2D* backBuffer = nullptr;
            ID3D11Texture2D* depthBuffer = nullptr;
            const cResult result =
                CreateViewsOf(backBuffer, depthBuffer, parameters.resolutionWidth, parameters.resolutionHeight);
            // The views keep their resources alive.
            Direct3d::Release(backBuffer);
            Direct3d::Release(depthBuffer);
            return result;
        }

        bool IsReadyToDraw()
        {
            return s_device.context != nullptr && s_views.renderTarget != nullptr && s_views.depthStencil != nullptr;
        }

        void ClearTarget(const sColor& color)
        {
            const FLOAT clearColor[4] = {color.red, color.green, color.blue, 1.0f};
            s_device.context->ClearRenderTargetView(s_views.renderTarget, clearColor);
            s_device.context->ClearDepthStencilView(s_views.depthStencil, D3D11_CLEAR_DEPTH, 1.0f, 0);
        }

        void DrawMesh(const cMesh& mesh)
        {
            ID3D11Buffer* const vertexBuffer = Direct3d::FromHandle<ID3D11Buffer>(mesh.GetVertexBuffer());
            const UINT offset = 0;
            s_device.context->IASetVertexBuffers(0, 1, &vertexBuffer, &kVertexStride, &offset);
            s_device.context->IASetIndexBuffer(Direct3d::FromHandle<ID3D11Buffer>(mesh.GetIndexBuffer()),
                                               DXGI_FORMAT_R16_UINT, 0);
            s_device.context->IASetInputLayout(
                Direct3d::FromHandle<ID3D11InputLayout>(mesh.GetVertexFormat()->GetInputLayout()));
            s_device.context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
            s_device.context->DrawIndexed(mesh.GetIndexCount(), 0, 0);
        }

        bool Present()
        {
            HRESULT result = s_device.swapChain->Present(s_device.syncInterval, 0);
            if (s_isDeviceRemovalFaked.load())
            {
                result = DXGI_ERROR_DEVICE_REMOVED;
            }
            if (result != DXGI_ERROR_DEVICE_REMOVED && result != DXGI_ERROR_DEVICE_RESET)
            {
                return true;
            }
            const HRESULT reason =
                s_isDeviceRemovalFaked.load() ? DXGI_ERROR_DEVICE_HUNG : s_device.device->GetDeviceRemovedReason();
            Logging::WriteError("Direct3D lost the graphics device (HRESULT %#010x, reason %#010x), so the game ends",
                                static_cast<unsigned>(result), static_cast<unsigned>(reason));
            return false;
        }

        void ReleaseViews()
        {
            Direct3d::Release(s_views.renderTarget);
            Direct3d::Release(s_views.depthStencil);
        }

        void ReleaseDevice()
        {
            Direct3d::Release(s_device.context);
            Direct3d::Release(s_device.device);
            Direct3d::Release(s_device.swapChain);
            s_device.mainWindow = nullptr;
            s_device.syncInterval = 0;
        }
    }

    namespace Device
    {
        ID3D11Device* GetDevice()
        {
            return s_device.device;
        }

        ID3D11DeviceContext* GetContext()
        {
            return s_device.context;
        }

        IDXGISwapChain* GetSwapChain()
        {
            return s_device.swapChain;
        }
    }

    namespace Internal
    {
        void FakeDeviceRemovalForTests()
        {
            s_isDeviceRemovalFaked.store(true);
        }
    }
}

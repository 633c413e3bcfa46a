#include "Device.d3d.h"

#include "DeviceSteps.h"
#include "Direct3d.d3d.h"
#include "PictureArea.h"
#include "cMesh.h"
#include "cRefilledMesh.h"
#include "cVertexFormat.h"

#include <Logging/Logging.h>

#include <dxgi1_3.h>

#include <atomic>

namespace tevrak::Graphics
{
    namespace
    {
        std::atomic<bool> s_isDeviceRemovalFaked{false};

        constexpr UINT kVertexStride = cMesh::kVertexSize;

        // A display that stops answering (a driver fault) must not stop the frames: after this long without
        // an answer a frame is drawn anyway.
        constexpr uint32_t kDisplayAnswerLimitInMilliseconds = 100;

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
        sDevice s_device;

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
        sViews s_views;

        DXGI_SWAP_CHAIN_DESC DescribeSwapChain(const uint16_t width, const uint16_t height)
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
            return description;
        }

        HRESULT CreateDeviceAndSwapChainFrom(const DXGI_SWAP_CHAIN_DESC& description)
        {
            D3D_FEATURE_LEVEL featureLevel{};
            return D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr,
                                                 D3D11_CREATE_DEVICE_SINGLETHREADED, nullptr, 0, D3D11_SDK_VERSION,
                                                 &description, &s_device.swapChain, &s_device.device,
                                                 &featureLevel, &s_device.context);
        }

        // With vertical sync the swap chain is a flip model one whose waitable object tells when the display can
        // take a frame, so that a frame's input is read as late as the display allows. A system that can't make
        // one (before Windows 10) gets the usual swap chain, which still presents in step with the display.
        cResult CreateDeviceAndSwapChain(const uint16_t width, const uint16_t height, const bool isVsyncOn)
        {
            DXGI_SWAP_CHAIN_DESC description = DescribeSwapChain(width, height);
            HRESULT result = E_FAIL;
            if (isVsyncOn)
            {
                DXGI_SWAP_CHAIN_DESC flipDescription = description;
                flipDescription.BufferCount = 2;
                flipDescription.SwapEffect = DXGI_SWAP_EFFECT_FLIP_DISCARD;
                flipDescription.Flags = DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT;
                result = CreateDeviceAndSwapChainFrom(flipDescription);
                if (SUCCEEDED(result))
                {
                    s_device.swapChainFlags = flipDescription.Flags;
                }
                else
                {
                    Logging::WriteMessage("Direct3D can't make a flip model swap chain (HRESULT %#010x), so the "
                                          "game's usual one presents in step with the display",
                                          Direct3d::ToCode(result));
                }
            }
            if (FAILED(result))
            {
                result = CreateDeviceAndSwapChainFrom(description);
            }
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to create a Direct3D11 device with HRESULT %#010x",
                                    Direct3d::ToCode(result));
                return Results::Failure;
            }
            return Results::Success;
        }

        // The window's full screen is the game's own (F11, Alt+Enter): DXGI's, which takes the display into
        // another mode on Alt+Enter, stays off.
        cResult TurnOffDxgiFullScreenKey()
        {
            IDXGIFactory* factory = nullptr;
            HRESULT result =
                s_device.swapChain->GetParent(__uuidof(IDXGIFactory), reinterpret_cast<void**>(&factory));
            if (SUCCEEDED(result))
            {
                result = factory->MakeWindowAssociation(s_device.mainWindow, DXGI_MWA_NO_ALT_ENTER);
                factory->Release();
            }
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to turn off its own full screen on Alt+Enter (HRESULT %#010x)",
                                    Direct3d::ToCode(result));
                return Results::Failure;
            }
            return Results::Success;
        }

        // At most one frame waits for the display, and the flip model's waitable object says when it can take
        // the next one; null where the swap chain can't give one.
        HANDLE TakeFrameLatencyWaitable()
        {
            if ((s_device.swapChainFlags & DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT) == 0)
            {
                return nullptr;
            }
            IDXGISwapChain2* swapChain = nullptr;
            HRESULT result = s_device.swapChain->QueryInterface(__uuidof(IDXGISwapChain2),
                                                                reinterpret_cast<void**>(&swapChain));
            HANDLE waitable = nullptr;
            if (SUCCEEDED(result))
            {
                result = swapChain->SetMaximumFrameLatency(1);
                waitable = SUCCEEDED(result) ? swapChain->GetFrameLatencyWaitableObject() : nullptr;
                swapChain->Release();
            }
            if (waitable == nullptr)
            {
                Logging::WriteMessage("Direct3D's swap chain can't say when the display takes a frame (HRESULT "
                                      "%#010x)",
                                      Direct3d::ToCode(FAILED(result) ? result : E_NOTIMPL));
            }
            return waitable;
        }

        // With vertical sync, at most one frame waits for the display: a frame is never shown later than the
        // one refresh after it was drawn.
        void LimitQueuedFrames()
        {
            s_device.frameLatencyWaitable = TakeFrameLatencyWaitable();
            if (s_device.frameLatencyWaitable != nullptr)
            {
                Logging::WriteMessage("Frames are presented in step with the display (vertical sync, at most one "
                                      "frame queued, each drawn once the display can take it)");
                return;
            }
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

        // The black to copy into the bars: made once for each size of the target.
        cResult CreateBar()
        {
            const sPictureArea& area = s_views.area;
            const bool isBeside = area.width < static_cast<int32_t>(s_views.width);
            const bool isAboveAndBelow = area.height < static_cast<int32_t>(s_views.height);
            if (!isBeside && !isAboveAndBelow)
            {
                return Results::Success;
            }
            // The second bar is the larger one where the space does not halve evenly.
            D3D11_TEXTURE2D_DESC description{};
            description.Width = isBeside ? s_views.width - area.left - area.width : s_views.width;
            description.Height = isBeside ? s_views.height : s_views.height - area.top - area.height;
            description.MipLevels = 1;
            description.ArraySize = 1;
            description.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
            description.SampleDesc = {1, 0};
            description.Usage = D3D11_USAGE_DEFAULT;
            description.BindFlags = D3D11_BIND_RENDER_TARGET;
            HRESULT result = s_device.device->CreateTexture2D(&description, nullptr, &s_views.bar);
            ID3D11RenderTargetView* barView = nullptr;
            if (SUCCEEDED(result))
            {
                result = s_device.device->CreateRenderTargetView(s_views.bar, nullptr, &barView);
            }
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to create the bars beside the picture (HRESULT %#010x)",
                                    Direct3d::ToCode(result));
                return Results::Failure;
            }
            const FLOAT black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            s_device.context->ClearRenderTargetView(barView, black);
            barView->Release();
            return Results::Success;
        }

        // The steps that need the depth texture; the caller releases it whatever happens here.
        cResult CreateViewsOf(ID3D11Texture2D*& depthBuffer, const UINT width, const UINT height)
        {
            HRESULT result = s_device.swapChain->GetBuffer(0, __uuidof(ID3D11Texture2D),
                                                           reinterpret_cast<void**>(&s_views.backBuffer));
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to get the back buffer from the swap chain (HRESULT %#010x)",
                                    Direct3d::ToCode(result));
                return Results::Failure;
            }
            result = s_device.device->CreateRenderTargetView(s_views.backBuffer, nullptr, &s_views.renderTarget);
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

            s_views.width = width;
            s_views.height = height;
            s_views.area = FitPicture(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                      s_device.resolutionWidth, s_device.resolutionHeight);
            if (const cResult barResult = CreateBar(); barResult.IsFailure())
            {
                return barResult;
            }

            s_device.context->OMSetRenderTargets(1, &s_views.renderTarget, s_views.depthStencil);
            D3D11_VIEWPORT viewport{};
            viewport.TopLeftX = static_cast<float>(s_views.area.left);
            viewport.TopLeftY = static_cast<float>(s_views.area.top);
            viewport.Width = static_cast<float>(s_views.area.width);
            viewport.Height = static_cast<float>(s_views.area.height);
            viewport.MinDepth = 0.0f;
            viewport.MaxDepth = 1.0f;
            s_device.context->RSSetViewports(1, &viewport);
            return Results::Success;
        }

        cResult CreateViewsAt(const UINT width, const UINT height)
        {
            ID3D11Texture2D* depthBuffer = nullptr;
            const cResult result = CreateViewsOf(depthBuffer, width, height);
            // The view keeps its resource alive.
            Direct3d::Release(depthBuffer);
            return result;
        }

        // The swap chain's buffers only take a new size once nothing refers to them any more.
        void ResizeTargets(const UINT width, const UINT height)
        {
            s_device.context->OMSetRenderTargets(0, nullptr, nullptr);
            DeviceSteps::ReleaseViews();
            const HRESULT result = s_device.swapChain->ResizeBuffers(0, width, height, DXGI_FORMAT_UNKNOWN,
                                                                      s_device.swapChainFlags);
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to resize the swap chain's buffers to %u x %u (HRESULT %#010x)",
                                    width, height, Direct3d::ToCode(result));
            }
            // A refused size leaves the buffers as they were.
            DXGI_SWAP_CHAIN_DESC description{};
            const bool isDescribed = SUCCEEDED(s_device.swapChain->GetDesc(&description));
            const UINT madeWidth = isDescribed ? description.BufferDesc.Width : width;
            const UINT madeHeight = isDescribed ? description.BufferDesc.Height : height;
            if (CreateViewsAt(madeWidth, madeHeight).IsFailure())
            {
                DeviceSteps::ReleaseViews();
            }
            s_device.followedWidth = width;
            s_device.followedHeight = height;
        }

        // The window may have changed size since the last frame (full screen, a restored window): the buffers
        // follow it before anything is drawn. A minimised window has no client area, and the buffers wait.
        void FollowWindowSize()
        {
            RECT client{};
            if (!GetClientRect(s_device.mainWindow, &client) || client.right <= 0 || client.bottom <= 0)
            {
                return;
            }
            const auto width = static_cast<UINT>(client.right);
            const auto height = static_cast<UINT>(client.bottom);
            if (width != s_device.followedWidth || height != s_device.followedHeight)
            {
                ResizeTargets(width, height);
            }
        }

        void CopyBar(const UINT left, const UINT top, const UINT width, const UINT height)
        {
            if (width == 0 || height == 0)
            {
                return;
            }
            const D3D11_BOX box{0, 0, 0, width, height, 1};
            s_device.context->CopySubresourceRegion(s_views.backBuffer, 0, left, top, 0, s_views.bar, 0, &box);
        }

        void CoverBars()
        {
            if (s_views.bar == nullptr)
            {
                return;
            }
            const sPictureArea& area = s_views.area;
            const auto left = static_cast<UINT>(area.left);
            const auto top = static_cast<UINT>(area.top);
            const auto right = static_cast<UINT>(area.left + area.width);
            const auto bottom = static_cast<UINT>(area.top + area.height);
            if (area.width < static_cast<int32_t>(s_views.width))
            {
                CopyBar(0, 0, left, s_views.height);
                CopyBar(right, 0, s_views.width - right, s_views.height);
            }
            else
            {
                CopyBar(0, 0, s_views.width, top);
                CopyBar(0, bottom, s_views.width, s_views.height - bottom);
            }
        }

        // A mesh's or a refilled mesh's buffers and layout, as a triangle list.
        void BindBuffers(const uintptr_t vertexBuffer, const uintptr_t indexBuffer, const cVertexFormat& format)
        {
            ID3D11Buffer* const vertices = Direct3d::FromHandle<ID3D11Buffer>(vertexBuffer);
            const UINT offset = 0;
            s_device.context->IASetVertexBuffers(0, 1, &vertices, &kVertexStride, &offset);
            s_device.context->IASetIndexBuffer(Direct3d::FromHandle<ID3D11Buffer>(indexBuffer), DXGI_FORMAT_R16_UINT,
                                               0);
            s_device.context->IASetInputLayout(Direct3d::FromHandle<ID3D11InputLayout>(format.GetInputLayout()));
            s_device.context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        }
    }

    namespace DeviceSteps
    {
        cResult CreateDevice(const sGraphicsParameters& parameters)
        {
            s_device.mainWindow = reinterpret_cast<HWND>(parameters.mainWindow);
            s_device.resolutionWidth = parameters.resolutionWidth;
            s_device.resolutionHeight = parameters.resolutionHeight;
            if (const cResult result = CreateDeviceAndSwapChain(parameters.resolutionWidth,
                                                                parameters.resolutionHeight, parameters.isVsyncOn);
                result.IsFailure())
            {
                return result;
            }
            if (const cResult result = TurnOffDxgiFullScreenKey(); result.IsFailure() || !parameters.isVsyncOn)
            {
                return result;
            }
            s_device.syncInterval = 1;
            LimitQueuedFrames();
            return Results::Success;
        }

        // At the resolution's size, as the swap chain was made; the first frame takes the window's size.
        cResult CreateViews(const sGraphicsParameters& parameters)
        {
            s_device.followedWidth = parameters.resolutionWidth;
            s_device.followedHeight = parameters.resolutionHeight;
            return CreateViewsAt(parameters.resolutionWidth, parameters.resolutionHeight);
        }

        bool WaitForDisplay(const uint32_t timeLimitInMilliseconds)
        {
            if (s_device.frameLatencyWaitable == nullptr || s_device.isDisplayReady)
            {
                return true;
            }
            if (WaitForSingleObjectEx(s_device.frameLatencyWaitable, timeLimitInMilliseconds, TRUE) ==
                    WAIT_OBJECT_0 ||
                s_device.millisecondsWithoutAnswer >= kDisplayAnswerLimitInMilliseconds)
            {
                s_device.isDisplayReady = true;
                s_device.millisecondsWithoutAnswer = 0;
                return true;
            }
            s_device.millisecondsWithoutAnswer += timeLimitInMilliseconds;
            return false;
        }

        // Views that could not be made again at a new window size are tried once more when the size changes.
        bool IsReadyToDraw()
        {
            return s_device.context != nullptr && s_device.swapChain != nullptr;
        }

        void ClearTarget(const sColor& color)
        {
            FollowWindowSize();
            if (s_views.renderTarget == nullptr)
            {
                return;
            }
            // A flip model swap chain's present unbinds the back buffer.
            s_device.context->OMSetRenderTargets(1, &s_views.renderTarget, s_views.depthStencil);
            const FLOAT clearColor[4] = {color.red, color.green, color.blue, 1.0f};
            s_device.context->ClearRenderTargetView(s_views.renderTarget, clearColor);
            CoverBars();
            s_device.context->ClearDepthStencilView(s_views.depthStencil, D3D11_CLEAR_DEPTH, 1.0f, 0);
        }

        void DrawMesh(const cMesh& mesh)
        {
            BindBuffers(mesh.GetVertexBuffer(), mesh.GetIndexBuffer(), *mesh.GetVertexFormat());
            s_device.context->DrawIndexed(mesh.GetIndexCount(), 0, 0);
        }

        void DrawQuads(const cRefilledMesh& mesh, const uint32_t quadCount)
        {
            BindBuffers(mesh.GetVertexBuffer(), mesh.GetIndexBuffer(), *mesh.GetVertexFormat());
            s_device.context->DrawIndexed(quadCount * cRefilledMesh::kIndicesPerQuad, 0, 0);
        }

        bool Present()
        {
            HRESULT result = s_device.swapChain->Present(s_device.syncInterval, 0);
            s_device.isDisplayReady = false;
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
            Direct3d::Release(s_views.backBuffer);
            Direct3d::Release(s_views.bar);
            s_views = {};
        }

        void ReleaseDevice()
        {
            Direct3d::Release(s_device.context);
            Direct3d::Release(s_device.device);
            Direct3d::Release(s_device.swapChain);
            if (s_device.frameLatencyWaitable != nullptr)
            {
                CloseHandle(s_device.frameLatencyWaitable);
            }
            s_device = {};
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

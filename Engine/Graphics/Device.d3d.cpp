/*
 * Carries out the frame's drawing steps with Direct3D 11, on the device and swap chain in s_device
 * and the size-dependent objects in s_views. CreateViews() builds the first set of views.
 * ClearTarget() opens each frame: it rebuilds the views if the window has changed size, binds
 * them, clears them and blackens the bars around the picture. DrawMesh() and DrawQuads() then draw
 * into whatever target and viewport are bound, so they must come after it. When the views can't be
 * rebuilt they stay null, and frames pass without a picture until the window's size changes again.
 */
#include "Device.d3d.h"

#include "DeviceState.d3d.h"
#include "DeviceSteps.h"
#include "Direct3d.d3d.h"
#include "PictureArea.h"
#include "cMesh.h"
#include "cRefilledMesh.h"
#include "cVertexFormat.h"

#include <Logging/Logging.h>

namespace tevrak::Graphics
{
    namespace
    {
        // One stride serves meshes and refilled meshes alike, so the vertices of both must have
        // this size.
        constexpr UINT kVertexStride = cMesh::kVertexSize;

        // The black to copy into the bars: made once for each size of the target.
        cResult CreateBar()
        {
            const sPictureArea& area = s_views.area;
            const bool isBeside = area.width < static_cast<int32_t>(s_views.width);
            const bool isAboveAndBelow = area.height < static_cast<int32_t>(s_views.height);
            if (!isBeside && !isAboveAndBelow)
            {
                // The bar stays null, which CoverBars() takes to mean that the picture fills the
                // target.
                return Results::Success;
            }
            // The second bar is the larger one where the space does not halve evenly.
            const D3D11_TEXTURE2D_DESC description = Direct3d::DescribeTarget(
                isBeside ? s_views.width - area.left - area.width : s_views.width,
                isBeside ? s_views.height : s_views.height - area.top - area.height, DXGI_FORMAT_R8G8B8A8_UNORM,
                D3D11_BIND_RENDER_TARGET);
            // One texture serves both bars, so it takes the size of the larger. With a target 1001
            // wide and a picture 800 wide at left 100, it is 1001 - 100 - 800 = 101 wide, and the
            // left bar copies only 100 columns of it.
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
            // The view was needed only for this one clear; the texture keeps its black without it.
            barView->Release();
            return Results::Success;
        }

        // The steps that need the depth texture; the caller releases it whatever happens here.
        cResult CreateViewsOf(ID3D11Texture2D*& depthBuffer, const UINT width, const UINT height)
        {
            // GetBuffer adds a reference to the back buffer, which ReleaseViews() has to give up
            // before the swap chain can be resized.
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

            // The depth buffer has the size of the whole target, not of the picture, because a
            // render target and a depth view bound together must match in size.
            const D3D11_TEXTURE2D_DESC depthDescription = Direct3d::DescribeDepthBuffer(width, height);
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

            // The sizes and the area are stored before CreateBar(), which works out the bars from
            // them.
            s_views.width = width;
            s_views.height = height;
            s_views.area = FitPicture(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                      s_device.resolutionWidth, s_device.resolutionHeight);
            if (const cResult barResult = CreateBar(); barResult.IsFailure())
            {
                return barResult;
            }

            s_device.context->OMSetRenderTargets(1, &s_views.renderTarget, s_views.depthStencil);
            // The viewport covers only the picture's area, so the draws are scaled into it and the
            // bars stay free.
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
            // A failure may leave some of s_views made. They are not released here:
            // ResizeTargets() does so itself, and after a failed CreateViews() they stay until
            // ReleaseViews() is called.
            const cResult result = CreateViewsOf(depthBuffer, width, height);
            // The view keeps its resource alive.
            Direct3d::Release(depthBuffer);
            return result;
        }

        // The swap chain's buffers only take a new size once nothing refers to them any more.
        void ResizeTargets(const UINT width, const UINT height)
        {
            // Bound targets count as references to the back buffer, so they are unbound before the
            // views are released; otherwise ResizeBuffers would fail.
            s_device.context->OMSetRenderTargets(0, nullptr, nullptr);
            DeviceSteps::ReleaseViews();
            // The 0 and DXGI_FORMAT_UNKNOWN keep the present buffer count and format.
            const HRESULT result = s_device.swapChain->ResizeBuffers(0, width, height, DXGI_FORMAT_UNKNOWN,
                                                                      s_device.swapChainFlags);
            if (FAILED(result))
            {
                Logging::WriteError("Direct3D failed to resize the swap chain's buffers to %u x %u (HRESULT %#010x)",
                                    width, height, Direct3d::ToCode(result));
            }
            // A refused size leaves the buffers as they were.
            DXGI_SWAP_CHAIN_DESC description{};
            // The views must match the buffers as they really are, so the size is read back, and
            // the requested one is used only if that fails.
            const bool isDescribed = SUCCEEDED(s_device.swapChain->GetDesc(&description));
            const UINT madeWidth = isDescribed ? description.BufferDesc.Width : width;
            const UINT madeHeight = isDescribed ? description.BufferDesc.Height : height;
            if (CreateViewsAt(madeWidth, madeHeight).IsFailure())
            {
                // Drops a half-made set, so that a null render target tells ClearTarget() to skip
                // the frame.
                DeviceSteps::ReleaseViews();
            }
            // Records the size asked for, not the one made. If 1920 x 1080 is refused and the
            // buffers stay at 1280 x 720, the next frame still finds the window's size unchanged
            // and does not repeat the failing resize every frame.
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
            // Compared with the size last followed, not with s_views, which may differ from it
            // after a refused resize.
            if (width != s_device.followedWidth || height != s_device.followedHeight)
            {
                ResizeTargets(width, height);
            }
        }

        void CopyBar(const UINT left, const UINT top, const UINT width, const UINT height)
        {
            // Where the space does not halve evenly, the first bar can be empty while the second
            // is not.
            if (width == 0 || height == 0)
            {
                return;
            }
            // The box is given as left, top, front, right, bottom, back: the top left part of the
            // bar texture, one layer deep.
            const D3D11_BOX box{0, 0, 0, width, height, 1};
            // A copy ignores the viewport, so it reaches outside the picture. It does not convert,
            // so the bar's format has to stay in the same family as the back buffer's.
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
            // Tests the width first, as CreateBar() does: the texture has the shape for bars at
            // the sides or for bars above and below, not for both.
            if (area.width < static_cast<int32_t>(s_views.width))
            {
                CopyBar(0, 0, left, s_views.height);
                // With a target 1000 wide and a picture 800 wide at left 100, right is 900 and
                // this bar covers the last 100 columns.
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
            // Indices are 16 bits wide, so one draw can't address more than 65536 vertices.
            s_device.context->IASetIndexBuffer(Direct3d::FromHandle<ID3D11Buffer>(indexBuffer), DXGI_FORMAT_R16_UINT,
                                               0);
            s_device.context->IASetInputLayout(Direct3d::FromHandle<ID3D11InputLayout>(format.GetInputLayout()));
            s_device.context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        }
    }

    namespace DeviceSteps
    {
        // At the resolution's size, as the swap chain was made; the first frame takes the window's size.
        cResult CreateViews(const sGraphicsParameters& parameters)
        {
            // Set to the size the views are made at, so that the first ClearTarget() resizes only
            // if the window's client area differs.
            s_device.followedWidth = parameters.resolutionWidth;
            s_device.followedHeight = parameters.resolutionHeight;
            return CreateViewsAt(parameters.resolutionWidth, parameters.resolutionHeight);
        }

        // Views that could not be made again at a new window size are tried once more when the size changes.
        bool IsReadyToDraw()
        {
            // The views are not checked here: ClearTarget() has to run even without them, since it
            // is what rebuilds them.
            return s_device.context != nullptr && s_device.swapChain != nullptr;
        }

        void ClearTarget(const sColor& color)
        {
            // Comes first, as it may replace the very views that the lines below bind and clear.
            FollowWindowSize();
            if (s_views.renderTarget == nullptr)
            {
                // The failed rebuild left no target bound, so the draws that follow in this frame
                // write nothing.
                return;
            }
            // A flip model swap chain's present unbinds the back buffer.
            s_device.context->OMSetRenderTargets(1, &s_views.renderTarget, s_views.depthStencil);
            const FLOAT clearColor[4] = {color.red, color.green, color.blue, 1.0f};
            s_device.context->ClearRenderTargetView(s_views.renderTarget, clearColor);
            // Has to follow the clear, which ignores the viewport and fills the bars with the
            // clear colour too.
            CoverBars();
            // Stencil too, unused as it is: it shares its words with the depth, which then fill whole.
            s_device.context->ClearDepthStencilView(s_views.depthStencil, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL,
                                                    1.0f, 0);
        }

        void DrawMesh(const cMesh& mesh)
        {
            // The format is dereferenced unchecked: DrawFrame() has already skipped meshes without
            // one.
            BindBuffers(mesh.GetVertexBuffer(), mesh.GetIndexBuffer(), *mesh.GetVertexFormat());
            s_device.context->DrawIndexed(mesh.GetIndexCount(), 0, 0);
        }

        void DrawQuads(const cRefilledMesh& mesh, const uint32_t quadCount)
        {
            BindBuffers(mesh.GetVertexBuffer(), mesh.GetIndexBuffer(), *mesh.GetVertexFormat());
            // Draws only the quads filled for this frame. DrawFrame() passes the same count to
            // Refill() just before, so no older quads behind them are drawn.
            s_device.context->DrawIndexed(quadCount * cRefilledMesh::kIndicesPerQuad, 0, 0);
        }

        void ReleaseViews()
        {
            // Does not unbind anything from the context; ResizeTargets() does that before it calls
            // this.
            Direct3d::Release(s_views.renderTarget);
            Direct3d::Release(s_views.depthStencil);
            Direct3d::Release(s_views.backBuffer);
            Direct3d::Release(s_views.bar);
            // Resets the sizes and the picture's area along with the pointers, so nothing of the
            // old target is left for the next set.
            s_views = {};
        }
    }

    namespace Device
    {
        ID3D11Device* GetDevice()
        {
            // The pointer is lent without adding a reference, here and in the two functions below,
            // so the caller must not release it.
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
}

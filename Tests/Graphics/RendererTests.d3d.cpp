// What only the Direct3D back end does: the sizes of its device objects, how they follow the window, and the
// layout its meshes share.

#include "RendererFixture.h"

#include <Graphics/Device.d3d.h>
#include <Graphics/PictureArea.h>
#include <Support/AllocationCounter.h>

using namespace tevrak;
using namespace tevrak::Graphics;
using namespace tevrak::test;

namespace
{
    template <typename tInterface>
    void Release(tInterface*& object)
    {
        if (object != nullptr)
        {
            object->Release();
            object = nullptr;
        }
    }

    D3D11_TEXTURE2D_DESC DescriptionOf(ID3D11View* const view)
    {
        ID3D11Resource* resource = nullptr;
        view->GetResource(&resource);
        ID3D11Texture2D* texture = nullptr;
        resource->QueryInterface(__uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&texture));
        D3D11_TEXTURE2D_DESC description{};
        texture->GetDesc(&description);
        Release(texture);
        Release(resource);
        return description;
    }

    // The byte width of each constant buffer bound to registers b0 to b2 of one stage (0 where none is).
    std::vector<UINT> ConstantBufferSizes(ID3D11Buffer* (&buffers)[3])
    {
        std::vector<UINT> sizes;
        for (ID3D11Buffer*& buffer : buffers)
        {
            D3D11_BUFFER_DESC description{};
            if (buffer != nullptr)
            {
                buffer->GetDesc(&description);
                EXPECT_EQ(description.Usage, D3D11_USAGE_DYNAMIC);
                EXPECT_EQ(description.CPUAccessFlags, UINT{D3D11_CPU_ACCESS_WRITE});
            }
            sizes.push_back(description.ByteWidth);
            Release(buffer);
        }
        return sizes;
    }
}

TEST(RendererDevice, TheResolutionSizesTargetsAndViewportAndTheConstantBuffersAreBound)
{
    cScopedWorkingDirectory directory;
    Logging::CleanUp();
    Platform::sWindow* const window = OpenRendererWindow(64, 48);
    ASSERT_NE(window, nullptr);
    // The window is smaller than the resolution: until the first frame, which takes the window's size, the
    // resolution sizes everything drawn.
    ASSERT_EQ(Graphics::Initialize({window, 320, 240}), Results::Success) << ReadWholeFile(Logging::kFileName);
    ID3D11DeviceContext* const context = Device::GetContext();

    ID3D11RenderTargetView* renderTarget = nullptr;
    ID3D11DepthStencilView* depthStencil = nullptr;
    context->OMGetRenderTargets(1, &renderTarget, &depthStencil);
    ASSERT_NE(renderTarget, nullptr);
    ASSERT_NE(depthStencil, nullptr);
    const D3D11_TEXTURE2D_DESC colour = DescriptionOf(renderTarget);
    const D3D11_TEXTURE2D_DESC depth = DescriptionOf(depthStencil);
    EXPECT_EQ(colour.Width, 320u);
    EXPECT_EQ(colour.Height, 240u);
    EXPECT_EQ(colour.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(depth.Width, 320u);
    EXPECT_EQ(depth.Height, 240u);
    EXPECT_EQ(depth.Format, DXGI_FORMAT_D24_UNORM_S8_UINT);
    Release(renderTarget);
    Release(depthStencil);

    UINT viewportCount = 1;
    D3D11_VIEWPORT viewport{};
    context->RSGetViewports(&viewportCount, &viewport);
    ASSERT_EQ(viewportCount, 1u);
    EXPECT_EQ(viewport.TopLeftX, 0.0f);
    EXPECT_EQ(viewport.TopLeftY, 0.0f);
    EXPECT_EQ(viewport.Width, 320.0f);
    EXPECT_EQ(viewport.Height, 240.0f);
    EXPECT_EQ(viewport.MinDepth, 0.0f);
    EXPECT_EQ(viewport.MaxDepth, 1.0f);

    // The frame constants in b0 for both stages, the draw call's transform in b2 for the vertex stage only.
    ID3D11Buffer* vertexStage[3] = {};
    ID3D11Buffer* fragmentStage[3] = {};
    context->VSGetConstantBuffers(0, 3, vertexStage);
    context->PSGetConstantBuffers(0, 3, fragmentStage);
    EXPECT_EQ(vertexStage[0], fragmentStage[0]);
    EXPECT_EQ(ConstantBufferSizes(vertexStage), (std::vector<UINT>{144, 0, 64}));
    EXPECT_EQ(ConstantBufferSizes(fragmentStage), (std::vector<UINT>{144, 0, 0}));

    EXPECT_EQ(Graphics::CleanUp(), Results::Success);
    EXPECT_EQ(Device::GetDevice(), nullptr);
    EXPECT_EQ(Device::GetContext(), nullptr);
    EXPECT_EQ(Device::GetSwapChain(), nullptr);
    CloseRendererWindow(window);
    Logging::CleanUp();
}

// Alt+Enter belongs to the window's own full screen: DXGI's default, which switches the display to the swap
// chain's mode, is off.
TEST_F(RendererTest, AltEnterLeavesTheSwapChainWindowed)
{
    // What the keyboard sends for Return pressed with Alt held (bit 29).
    ASSERT_TRUE(PostMessageW(reinterpret_cast<HWND>(window), WM_SYSKEYDOWN, VK_RETURN, (LPARAM{1} << 29) | 1));
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DrawFrame(kClearColor);

    BOOL isFullScreen = TRUE;
    ASSERT_EQ(Device::GetSwapChain()->GetFullscreenState(&isFullScreen, nullptr), S_OK);
    EXPECT_FALSE(isFullScreen);
    if (isFullScreen)
    {
        // A swap chain must be windowed again before it is released.
        Device::GetSwapChain()->SetFullscreenState(FALSE, nullptr);
    }
}

// Every mesh's vertex format uses one device layout, so that draw calls do not switch layouts; it is held once
// per format, lives as long as one of them, and a layout made after the last one went is a new one.
TEST_F(RendererTest, MeshesShareOneDeviceLayoutThatLivesAsLongAsOneOfThem)
{
    const auto referenceCountOf = [](const uintptr_t layout) {
        auto* const object = reinterpret_cast<ID3D11InputLayout*>(layout);
        object->AddRef();
        return object->Release();
    };
    cMesh* const first = LoadMesh("triangle");
    cMesh* const second = LoadMesh("cube");
    const uintptr_t layout = first->GetVertexFormat()->GetInputLayout();
    ASSERT_NE(layout, 0u);
    EXPECT_EQ(second->GetVertexFormat()->GetInputLayout(), layout);
    EXPECT_EQ(referenceCountOf(layout), 2u);

    meshes.erase(meshes.begin());
    first->Release();
    EXPECT_EQ(referenceCountOf(layout), 1u);
    meshes.clear();
    second->Release();

    const uintptr_t newLayout = LoadMesh("quad")->GetVertexFormat()->GetInputLayout();
    ASSERT_NE(newLayout, 0u);
    EXPECT_EQ(referenceCountOf(newLayout), 1u);
    ID3D11Device* device = nullptr;
    reinterpret_cast<ID3D11InputLayout*>(newLayout)->GetDevice(&device);
    EXPECT_EQ(device, Device::GetDevice());
    Release(device);
}

namespace
{
    // Each swap chain the device makes: the usual one, and with vertical sync a flip model one.
    class RendererSwapChainTest : public cRendererTest, public ::testing::WithParamInterface<bool>
    {
    protected:
        RendererSwapChainTest()
        {
            isVsyncOn = GetParam();
        }
    };
}

// Frames are drawn at the window's size and follow it when it changes, as in and out of full screen: a window of
// another shape shows the scene in the middle at the resolution's aspect, not stretched, with black bars at two
// sides; a minimised window keeps the buffers as they were.
TEST_P(RendererSwapChainTest, TheFrameFollowsTheWindowsSizeAndKeepsItsAspectWithBlackBars)
{
    DXGI_SWAP_CHAIN_DESC made{};
    ASSERT_EQ(Device::GetSwapChain()->GetDesc(&made), S_OK);
    EXPECT_EQ(made.SwapEffect, isVsyncOn ? DXGI_SWAP_EFFECT_FLIP_DISCARD : DXGI_SWAP_EFFECT_DISCARD);

    const HWND hwnd = reinterpret_cast<HWND>(window);
    constexpr sPixel kBlack{0, 0, 0};
    // A quad filling the middle of the picture, 0.3 to 0.7 of its width and height.
    cMesh* const quad = LoadMesh("quad");
    sRenderObject& object = Place(quad, {0, 0, -1.25f});
    const auto draw = [&] { DrawFrame(kClearColor, [&] { object.Submit(0); }); };
    struct sCase
    {
        const char* name;
        int width;
        int height;
        sPictureArea picture;
    };
    for (const sCase& c : {sCase{"wide, the bars one pixel apart", 193, 64, {64, 0, 64, 64}},
                           sCase{"tall, the bars one pixel apart", 64, 161, {0, 48, 64, 64}},
                           sCase{"the resolution's shape, larger", 128, 128, {0, 0, 128, 128}},
                           sCase{"the resolution's size again", 64, 64, {0, 0, 64, 64}}})
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
        draw();

        DXGI_SWAP_CHAIN_DESC description{};
        ASSERT_EQ(Device::GetSwapChain()->GetDesc(&description), S_OK);
        EXPECT_EQ(description.BufferDesc.Width, static_cast<UINT>(c.width));
        EXPECT_EQ(description.BufferDesc.Height, static_cast<UINT>(c.height));
        UINT viewportCount = 1;
        D3D11_VIEWPORT viewport{};
        Device::GetContext()->RSGetViewports(&viewportCount, &viewport);
        EXPECT_EQ((sPictureArea{static_cast<int32_t>(viewport.TopLeftX), static_cast<int32_t>(viewport.TopLeftY),
                                static_cast<int32_t>(viewport.Width), static_cast<int32_t>(viewport.Height)}),
                  c.picture);

        // In the picture, from its top left, in sixteenths of its size.
        const auto inPicture = [&](const int x, const int y) {
            return ReadDrawnPixel(c.picture.left + c.picture.width * x / 16, c.picture.top + c.picture.height * y / 16,
                                  c.height);
        };
        EXPECT_EQ(inPicture(8, 8), kGreen);
        EXPECT_EQ(inPicture(3, 8), kClearPixel);
        EXPECT_EQ(inPicture(8, 13), kClearPixel);
        const int right = c.picture.left + c.picture.width;
        const int bottom = c.picture.top + c.picture.height;
        const bool hasBars = c.picture.width != c.width || c.picture.height != c.height;
        EXPECT_EQ(ReadDrawnPixel(0, 0, c.height), hasBars ? kBlack : kClearPixel);
        EXPECT_EQ(ReadDrawnPixel(c.width - 1, c.height - 1, c.height), hasBars ? kBlack : kClearPixel);
        if (c.picture.left > 0)
        {
            EXPECT_EQ(ReadDrawnPixel(c.picture.left - 1, c.height / 2, c.height), kBlack);
            EXPECT_EQ(ReadDrawnPixel(right, c.height / 2, c.height), kBlack);
            EXPECT_EQ(ReadDrawnPixel(right - 1, c.height / 2, c.height), kClearPixel);
        }
        if (c.picture.top > 0)
        {
            EXPECT_EQ(ReadDrawnPixel(c.width / 2, c.picture.top - 1, c.height), kBlack);
            EXPECT_EQ(ReadDrawnPixel(c.width / 2, bottom, c.height), kBlack);
            EXPECT_EQ(ReadDrawnPixel(c.width / 2, bottom - 1, c.height), kClearPixel);
        }
    }

    // Once the targets have the window's size, a frame with bars allocates nothing.
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 193, 64, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    draw();
    cAllocationCount allocations;
    for (int frame = 0; frame < 10; ++frame)
    {
        draw();
    }
    EXPECT_EQ(allocations.Stop(), 0u);
    ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 0, 0, 64, 64, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    draw();

    ShowWindow(hwnd, SW_MINIMIZE);
    draw();
    DXGI_SWAP_CHAIN_DESC description{};
    ASSERT_EQ(Device::GetSwapChain()->GetDesc(&description), S_OK);
    EXPECT_EQ(description.BufferDesc.Width, 64u);
    EXPECT_EQ(description.BufferDesc.Height, 64u);
    ShowWindow(hwnd, SW_RESTORE);
    // The game's main thread handles the window's messages between frames; Wine shows the restored window then.
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
    {
        DispatchMessageW(&message);
    }
    draw();
    EXPECT_EQ(PixelAt(32, 32), kGreen);
    EXPECT_EQ(ReadWholeFile(Logging::kFileName).find("failed"), std::string::npos)
        << ReadWholeFile(Logging::kFileName);
}

INSTANTIATE_TEST_SUITE_P(SwapChains, RendererSwapChainTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& swapChain) {
                             return swapChain.param ? "FlipModelWithVerticalSync" : "Usual";
                         });

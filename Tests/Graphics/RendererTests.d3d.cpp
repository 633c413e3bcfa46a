// What only the Direct3D back end does: the sizes of its device objects and the layout its meshes share.

#include "RendererFixture.h"

#include <Graphics/Device.d3d.h>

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
    // The window is smaller than the resolution: the resolution sizes everything drawn.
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

// What only the Direct3D back end does: the sizes of its device objects, its own failure messages and the
// shader leak check.

#include "RendererFixture.h"

#include <Graphics/Device.d3d.h>
#include <Support/RunProgram.h>

#include <optional>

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

    std::string LastLogLine()
    {
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
        return lines.empty() ? std::string() : lines.back();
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

TEST(RendererSetUp, FailuresAreLoggedAndCleanUpCopesWithThem)
{
    cScopedWorkingDirectory directory;
    Logging::CleanUp();
    Platform::sWindow* const window = OpenRendererWindow(16, 16);
    ASSERT_NE(window, nullptr);

    struct sCase
    {
        const char* name;
        sGraphicsParameters parameters;
        const char* messageStart;
    };
    const sCase cases[] = {
        {"no window", {nullptr, 16, 16}, "Direct3D failed to create a Direct3D11 device with HRESULT 0x"},
        {"no pixels", {window, 0, 0}, "Direct3D failed to create the depth buffer resource (HRESULT 0x"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Graphics::Initialize(c.parameters), Results::Failure);
        const std::string line = LastLogLine();
        EXPECT_EQ(line.rfind(c.messageStart, 0), 0u) << line;
        // Eight hexadecimal digits and the closing bracket, if any.
        EXPECT_EQ(line.size(), std::string(c.messageStart).size() + 8 + (line.back() == ')' ? 1 : 0)) << line;
        EXPECT_EQ(Graphics::CleanUp(), Results::Success);
        EXPECT_EQ(Device::GetDevice(), nullptr);
        EXPECT_EQ(Graphics::CleanUp(), Results::Success);
    }
    CloseRendererWindow(window);
    Logging::CleanUp();
}

TEST(ShaderLeakCheck, AShaderAliveAtTheEndCrashesTheProgramAfterSayingSo)
{
    cScopedWorkingDirectory directory;
    std::filesystem::copy(TEVRAK_TEST_DATA_DIR, "data", std::filesystem::copy_options::recursive);

    const sProgramRun clean = RunProgram(TEVRAK_SHADER_LEAK_PROBE, {"clean"});
    EXPECT_EQ(clean.exitCode, 0) << clean.errors;
    const std::string cleanLog = ReadWholeFile(Logging::kFileName);
    EXPECT_EQ(cleanLog.find("Not every shader was released"), std::string::npos) << cleanLog;

    const sProgramRun leaking = RunProgram(TEVRAK_SHADER_LEAK_PROBE, {"leak"});
    EXPECT_NE(leaking.exitCode, 0);
    EXPECT_NE(leaking.exitCode, 2) << "the probe couldn't load the effect";
    EXPECT_EQ(LastLogLine(), "Not every shader was released. The program will now crash!");
}

TEST(RendererBrokenData, BadShaderFilesLeaveNoShaderAlive)
{
    cScopedWorkingDirectory directory;
    Logging::CleanUp();
    Platform::sWindow* const window = OpenRendererWindow(16, 16);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Graphics::Initialize({window, 16, 16}), Results::Success);

    const std::filesystem::path vertexShader = cEffect::kVertexShaderPath;
    const std::filesystem::path fragmentShader = cEffect::kFragmentShaderPath;
    const std::filesystem::path layoutShader = cVertexFormat::kLayoutShaderPath;
    const std::string builtVertexShader =
        ReadWholeFile(std::filesystem::path(TEVRAK_TEST_DATA_DIR) / "Shaders/Vertex/standard.shader");
    struct sCase
    {
        const char* name;
        std::filesystem::path file;
        std::optional<std::string> contents;  // none: the file is missing
        cResult expected;
        std::string messageStart;
    };
    const sCase cases[] = {
        {"missing fragment shader", fragmentShader, std::nullopt, Results::FileDoesntExist,
         "Failed to load shader from file data/Shaders/Fragment/standard.shader: "},
        {"fragment shader the device rejects", fragmentShader, "this is no shader", Results::Failure,
         "Direct3d failed to create the shader data/Shaders/Fragment/standard.shader with HRESULT 0x"},
        {"the vertex shader's code as the fragment shader", fragmentShader, builtVertexShader, Results::Failure,
         "Direct3d failed to create the shader data/Shaders/Fragment/standard.shader with HRESULT 0x"},
        {"vertex shader the device rejects", vertexShader, "DXBC but nothing more", Results::Failure,
         "Direct3d failed to create the shader data/Shaders/Vertex/standard.shader with HRESULT 0x"},
        {"layout shader the device rejects", layoutShader, "this is no shader", Results::Failure,
         "Direct3D failed to create the mesh vertex input layout (HRESULT 0x"},
        {"layout shader reading more than the mesh vertex has", layoutShader,
         ReadWholeFile(TEVRAK_TEST_SHADER_DIR "/vertexInputLayout_texcoord.shader"), Results::Failure,
         "Direct3D failed to create the mesh vertex input layout (HRESULT 0x"},
        {"missing layout shader", layoutShader, std::nullopt, Results::FileDoesntExist,
         "A vertex input layout shader couldn't be loaded: "},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("data");
        std::filesystem::create_directory("data");
        std::filesystem::copy(std::filesystem::path(TEVRAK_TEST_DATA_DIR) / "Shaders", "data/Shaders",
                              std::filesystem::copy_options::recursive);
        std::filesystem::remove(c.file);
        if (c.contents)
        {
            WriteWholeFile(c.file, *c.contents);
        }

        cResult result = Results::Undefined;
        if (c.file == layoutShader)
        {
            auto* const mesh = new cMesh();
            result = mesh->Load(TEVRAK_TEST_MESH_DIR "/triangle.mesh");
            EXPECT_EQ(mesh->GetVertexFormat(), nullptr);
            EXPECT_EQ(mesh->GetVertexBuffer(), 0u);
            mesh->Release();
        }
        else
        {
            auto* const effect = new cEffect();
            result = effect->Load();
            EXPECT_EQ(effect->GetVertexShader(), nullptr);
            EXPECT_EQ(effect->GetFragmentShader(), nullptr);
            EXPECT_FALSE(effect->IsLoaded());
            effect->Release();
        }
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(cShader::GetLiveShaderCount(), 0u);
        const std::string line = LastLogLine();
        EXPECT_EQ(line.rfind(c.messageStart, 0), 0u) << line;
    }
    Graphics::CleanUp();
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

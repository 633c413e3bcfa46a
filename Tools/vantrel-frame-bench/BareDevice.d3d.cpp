/*
 * Makes the window, the Direct3D 11 device and everything else the bare renderer draws with, and
 * takes it all down again. MakeBareDevice runs its steps in a fixed order, since the swap chain
 * needs the window and the later objects need the device. Each step stores what it makes in the
 * caller's sBareDevice and returns 0, or prints the failure and returns 1. A failed step leaves
 * its finished parts there for the destructor, so only the textures behind the views are released
 * on the spot.
 */
#include "BareDevice.d3d.h"

#include <Game/SceneMeshes.h>
#include <Graphics/Direct3d.d3d.h>
#include <Graphics/MeshFile.h>

#include <dxgi.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tevrak::bench
{
    using Graphics::Direct3d::Release;

    namespace
    {
        constexpr UINT kVertexSize = Graphics::kMeshVertexSize;
        constexpr wchar_t kWindowClassName[] = L"VantrelBareRenderer";
        // The engine's main window: a title bar with its menu and a minimise button, no sizing border.
        constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        constexpr DWORD kWindowExtendedStyle = WS_EX_OVERLAPPEDWINDOW;

        int FailWindows(const char* const what)
        {
            // Read before anything else, because printing may itself change the thread's last
            // error.
            const DWORD error = GetLastError();
            std::fprintf(stderr, "the bare renderer failed: %s (error %lu)\n", what, static_cast<unsigned long>(error));
            return 1;
        }

        bool ReadFile(const char* const path, std::string& contents)
        {
            std::ifstream file(path, std::ios::binary);
            // The iterators read the stream's buffer directly and leave its flags alone, so the
            // test below tells whether the file opened. An empty file counts as read, which is why
            // callers that need contents check for that themselves.
            contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            return file.good() || file.eof();
        }

        HRESULT MakeImmutableBuffer(ID3D11Device* const device, const UINT bindFlags, const UINT size,
                                    const void* const data, ID3D11Buffer*& buffer)
        {
            D3D11_BUFFER_DESC description{};
            description.ByteWidth = size;
            // An immutable buffer can't be written after its creation, so its data has to be
            // supplied here.
            description.Usage = D3D11_USAGE_IMMUTABLE;
            description.BindFlags = bindFlags;
            D3D11_SUBRESOURCE_DATA initialData{};
            initialData.pSysMem = data;
            return device->CreateBuffer(&description, &initialData, &buffer);
        }

        bool UploadMesh(ID3D11Device* const device, const void* const vertices, const uint16_t vertexCount,
                        const void* const indices, const uint16_t indexCount, sBareMesh& mesh)
        {
            mesh.indexCount = indexCount;
            // If the index buffer fails, the vertex buffer stays in the mesh and is released with
            // the sBareDevice. The indices are 16-bit, hence two bytes each.
            return SUCCEEDED(MakeImmutableBuffer(device, D3D11_BIND_VERTEX_BUFFER, kVertexSize * vertexCount, vertices,
                                                 mesh.vertexBuffer)) &&
                   SUCCEEDED(MakeImmutableBuffer(device, D3D11_BIND_INDEX_BUFFER, 2u * indexCount, indices,
                                                 mesh.indexBuffer));
        }

        bool LoadMesh(ID3D11Device* const device, const char* const path, sBareMesh& mesh)
        {
            std::string bytes;
            Graphics::sMeshFileView file;
            if (!ReadFile(path, bytes) || Graphics::ReadMeshFile(path, bytes.data(), bytes.size(), file).IsFailure())
            {
                return false;
            }
            // CreateBuffer copies the data before it returns, so the file's bytes may go when this
            // function ends.
            return UploadMesh(device, file.vertices, file.vertexCount, file.indices, file.indexCount, mesh);
        }

        // The text's buffers: its vertices written anew with every frame's, its indices once for the most quads.
        bool MakeTextMesh(ID3D11Device* const device, sBareMesh& mesh)
        {
            D3D11_BUFFER_DESC description{};
            // Four vertices for each quad, at the most quads a frame may hold. Text beyond that
            // wouldn't fit, as the buffer never grows.
            description.ByteWidth = 4 * kVertexSize * Graphics::kMaxTextQuadsPerFrame;
            description.Usage = D3D11_USAGE_DYNAMIC;
            description.BindFlags = D3D11_BIND_VERTEX_BUFFER;
            description.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
            const std::vector<uint16_t> indices = MakeQuadIndices(Graphics::kMaxTextQuadsPerFrame);
            // This counts the indices of a full buffer, not those of the text in a particular
            // frame.
            mesh.indexCount = static_cast<UINT>(indices.size());
            // The vertex buffer may start without data because it is dynamic; the index buffer is
            // immutable and may not.
            return SUCCEEDED(device->CreateBuffer(&description, nullptr, &mesh.vertexBuffer)) &&
                   SUCCEEDED(MakeImmutableBuffer(device, D3D11_BIND_INDEX_BUFFER, 2u * mesh.indexCount,
                                                 indices.data(), mesh.indexBuffer));
        }

        HRESULT MakeConstantBuffer(ID3D11Device* const device, const UINT size, ID3D11Buffer*& buffer)
        {
            D3D11_BUFFER_DESC description{};
            // Direct3D 11 takes only multiples of 16 bytes for a constant buffer, so the
            // structures passed by size must be padded to that.
            description.ByteWidth = size;
            description.Usage = D3D11_USAGE_DYNAMIC;
            description.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
            description.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
            return device->CreateBuffer(&description, nullptr, &buffer);
        }

        int MakeWindow(const sRunOptions& options, sBareDevice& bare)
        {
            const HINSTANCE instance = GetModuleHandleW(nullptr);
            WNDCLASSEXW record{};
            record.cbSize = sizeof(record);
            // The default procedure handles every message. It destroys the window on WM_CLOSE but
            // posts no WM_QUIT.
            record.lpfnWndProc = DefWindowProcW;
            record.hInstance = instance;
            record.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            record.lpszClassName = kWindowClassName;
            // A class name can be registered only once at a time in a module, so a second
            // sBareDevice can't be set up while the first one exists.
            if (RegisterClassExW(&record) == 0)
            {
                return FailWindows("the window class couldn't be registered");
            }
            // The options give the size of the drawing area, and the call below grows this
            // rectangle by the frame around it. With a border of 8 on each side, a width of 1280
            // would become -8 to 1288, so the window's width is right minus left, 1296.
            RECT outer = {0, 0, options.width, options.height};
            // The styles must be the ones given to CreateWindowExW, or the drawing area comes out
            // at another size. FALSE says that there is no menu bar.
            if (!AdjustWindowRectEx(&outer, kWindowStyle, FALSE, kWindowExtendedStyle))
            {
                return FailWindows("the window's size couldn't be worked out");
            }
            bare.window = CreateWindowExW(kWindowExtendedStyle, kWindowClassName, L"Vantrel bare renderer",
                                          kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                                          outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
            if (bare.window == nullptr)
            {
                return FailWindows("no window");
            }
            ShowWindow(bare.window, SW_SHOWNORMAL);
            return 0;
        }

        int MakeDevice(const sRunOptions& options, sBareDevice& bare)
        {
            const DXGI_SWAP_CHAIN_DESC description =
                Graphics::Direct3d::DescribeSwapChain(bare.window, options.width, options.height);
            // Asks for a hardware driver only, with no software fallback, and for the default list
            // of feature levels. The single-threaded flag drops the device's own locking, so all
            // calls to it must come from one thread.
            HRESULT result = D3D11CreateDeviceAndSwapChain(
                nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_SINGLETHREADED, nullptr, 0,
                D3D11_SDK_VERSION, &description, &bare.swapChain, &bare.device, nullptr, &bare.context);
            if (FAILED(result))
            {
                return Fail("no Direct3D 11 device", result);
            }

            ID3D11Texture2D* backBuffer = nullptr;
            // GetBuffer adds a reference to the back buffer, which this function has to give back.
            result = bare.swapChain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&backBuffer));
            if (SUCCEEDED(result))
            {
                // The view keeps its own reference to the texture, so the local one is dropped
                // next whether or not the view was made.
                result = bare.device->CreateRenderTargetView(backBuffer, nullptr, &bare.renderTarget);
                backBuffer->Release();
            }
            // One check serves both calls: result still holds GetBuffer's failure if the view was
            // never tried.
            if (FAILED(result))
            {
                return Fail("no view of the back buffer", result);
            }
            // The depth buffer takes the same width and height as the swap chain, since Direct3D
            // requires views bound together to match in size.
            const D3D11_TEXTURE2D_DESC depthDescription =
                Graphics::Direct3d::DescribeDepthBuffer(options.width, options.height);
            ID3D11Texture2D* depthBuffer = nullptr;
            result = bare.device->CreateTexture2D(&depthDescription, nullptr, &depthBuffer);
            if (SUCCEEDED(result))
            {
                // Without a description the view takes the texture's own format. As above, it
                // keeps the texture alive after the local reference is gone.
                result = bare.device->CreateDepthStencilView(depthBuffer, nullptr, &bare.depthStencil);
                depthBuffer->Release();
            }
            if (FAILED(result))
            {
                return Fail("no depth buffer", result);
            }
            return 0;
        }

        int MakeStates(sBareDevice& bare)
        {
            // Zeroed fields leave the stencil test off.
            D3D11_DEPTH_STENCIL_DESC depthDescription{};
            depthDescription.DepthEnable = TRUE;
            depthDescription.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
            // Of two surfaces at equal depth, the one drawn first stays.
            depthDescription.DepthFunc = D3D11_COMPARISON_LESS;
            HRESULT result = bare.device->CreateDepthStencilState(&depthDescription, &bare.depthState);
            if (FAILED(result))
            {
                return Fail("no depth state", result);
            }
            // Front faces are clockwise on screen, as in the engine.
            D3D11_RASTERIZER_DESC rasterizerDescription{};
            rasterizerDescription.FillMode = D3D11_FILL_SOLID;
            rasterizerDescription.CullMode = D3D11_CULL_BACK;
            rasterizerDescription.FrontCounterClockwise = FALSE;
            // Direct3D's default is to clip by depth, but a zeroed description would turn that
            // off, so it is set explicitly.
            rasterizerDescription.DepthClipEnable = TRUE;
            result = bare.device->CreateRasterizerState(&rasterizerDescription, &bare.rasterizerState);
            if (FAILED(result))
            {
                return Fail("no rasterizer state", result);
            }
            // The text's: neither depth tested nor written, both faces drawn.
            depthDescription.DepthEnable = FALSE;
            depthDescription.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO;
            // The first state keeps its own copy of the description, so changing the structure for
            // the text doesn't affect it.
            result = bare.device->CreateDepthStencilState(&depthDescription, &bare.textDepthState);
            if (FAILED(result))
            {
                return Fail("no depth state for text", result);
            }
            // Only the culling changes; solid fill and depth clipping carry over from the scene's
            // description.
            rasterizerDescription.CullMode = D3D11_CULL_NONE;
            result = bare.device->CreateRasterizerState(&rasterizerDescription, &bare.textRasterizerState);
            if (FAILED(result))
            {
                return Fail("no rasterizer state for text", result);
            }
            return 0;
        }

        int MakeShadersAndBuffers(sBareDevice& bare)
        {
            std::string vertexCode;
            std::string textVertexCode;
            std::string pixelCode;
            // The paths are relative, so the program must run in the folder that holds data. Empty
            // files are refused here because ReadFile accepts them.
            if (!ReadFile("data/Shaders/Vertex/standard.shader", vertexCode) || vertexCode.empty() ||
                !ReadFile("data/Shaders/Vertex/screen.shader", textVertexCode) || textVertexCode.empty() ||
                !ReadFile("data/Shaders/Fragment/standard.shader", pixelCode) || pixelCode.empty())
            {
                return Fail("the standard and screen shaders couldn't be read");
            }
            // The files hold compiled bytecode, which goes to the device as it was read. Each
            // later shader is made only if the one before succeeded, so result keeps the first
            // failure.
            HRESULT result =
                bare.device->CreateVertexShader(vertexCode.data(), vertexCode.size(), nullptr, &bare.vertexShader);
            if (SUCCEEDED(result))
            {
                result = bare.device->CreateVertexShader(textVertexCode.data(), textVertexCode.size(), nullptr,
                                                         &bare.textVertexShader);
            }
            if (SUCCEEDED(result))
            {
                result = bare.device->CreatePixelShader(pixelCode.data(), pixelCode.size(), nullptr, &bare.pixelShader);
            }
            if (FAILED(result))
            {
                return Fail("the standard and screen shaders couldn't be made", result);
            }
            // The vertex shader's own input signature is all the layout needs.
            const D3D11_INPUT_ELEMENT_DESC elements[] = {
                {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
                {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
            };
            // Position fills bytes 0 to 11 of a vertex and the colour the four from 12, where 255
            // reaches the shader as 1.0. The layout is checked against the standard vertex shader
            // alone; the text's shader has no layout of its own and must take the same inputs to
            // share this one.
            result = bare.device->CreateInputLayout(elements, 2, vertexCode.data(), vertexCode.size(),
                                                    &bare.inputLayout);
            if (FAILED(result))
            {
                return Fail("no vertex input layout", result);
            }
            // The scene's meshes take the slots from 0 in the order of kMeshPaths, and the text
            // has its own slot. All of them must lie below kLoggedMeshCount, the array's length.
            for (size_t i = 0; i < Scene::kMeshCount; ++i)
            {
                if (!LoadMesh(bare.device, Scene::kMeshPaths[i], bare.meshes[i]))
                {
                    // The path alone is the message; with no HRESULT at hand, the default S_OK is
                    // printed beside it.
                    return Fail(Scene::kMeshPaths[i]);
                }
            }
            if (!MakeTextMesh(bare.device, bare.meshes[kTextMeshIndex]))
            {
                return Fail("no buffers for the text");
            }
            // Both buffers start without contents, so they have to be written before the first
            // draw that reads them.
            result = MakeConstantBuffer(bare.device, sizeof(Graphics::sFrameConstants), bare.frameBuffer);
            if (SUCCEEDED(result))
            {
                result = MakeConstantBuffer(bare.device, sizeof(Graphics::sMatrix), bare.drawCallBuffer);
            }
            if (FAILED(result))
            {
                return Fail("no constant buffers", result);
            }
            return 0;
        }
    }

    int Fail(const char* const what, const HRESULT result)
    {
        // The width of ten includes the 0x, so a failure shows all eight digits, as in 0x80070057.
        // S_OK prints as ten zeros, since the prefix is left out for zero.
        std::fprintf(stderr, "the bare renderer failed: %s (HRESULT %#010x)\n", what,
                     static_cast<unsigned int>(result));
        return 1;
    }

    // Runs after a complete set-up and after one that stopped halfway, when the later members are
    // still null. It must run on the thread that made the window, as DestroyWindow works only
    // there.
    sBareDevice::~sBareDevice()
    {
        for (sBareMesh& mesh : meshes)
        {
            Release(mesh.indexBuffer);
            Release(mesh.vertexBuffer);
        }
        Release(drawCallBuffer);
        Release(frameBuffer);
        Release(inputLayout);
        Release(pixelShader);
        Release(textVertexShader);
        Release(vertexShader);
        Release(textRasterizerState);
        Release(textDepthState);
        Release(rasterizerState);
        Release(depthState);
        Release(depthStencil);
        Release(renderTarget);
        if (context != nullptr)
        {
            // The context holds references to whatever is still bound, so without this the objects
            // released above could live on. It is null if the device was never made.
            context->ClearState();
        }
        Release(swapChain);
        Release(context);
        Release(device);
        if (window != nullptr)
        {
            // The swap chain presents into this window, so it is released first.
            DestroyWindow(window);
        }
        // A class can be unregistered only once no window of it is left, so this comes last. It
        // frees the name for another sBareDevice in the same process; if nothing was registered,
        // the call fails and its result is ignored.
        UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
    }

    // Stops at the first step that fails and passes on its exit code. The caller must give it a
    // fresh sBareDevice, because the steps overwrite its pointers without releasing what they
    // held.
    int MakeBareDevice(const sRunOptions& options, sBareDevice& bare)
    {
        if (const int failed = MakeWindow(options, bare); failed != 0)
        {
            return failed;
        }
        if (const int failed = MakeDevice(options, bare); failed != 0)
        {
            return failed;
        }
        if (const int failed = MakeStates(bare); failed != 0)
        {
            return failed;
        }
        return MakeShadersAndBuffers(bare);
    }
}

/*
 * Puts a bare Win32 window under the shared renderer tests and reads back what Direct3D 11
 * presented on it. Opening a window records it in s_window; reading a pixel waits for the device,
 * then turns that window's client coordinates into screen coordinates. So the renderer must be
 * running on the open window before a pixel is read, and the window has to stay visible. Trouble
 * is added to the running test as a failure and comes back as null or as a pixel of -1s.
 */
#include "RendererBackEnd.h"

#include <Graphics/Device.d3d.h>
#include <Graphics/cEffect.h>
#include <Graphics/cVertexFormat.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <windows.h>

namespace tevrak::test
{
    namespace
    {
        constexpr const wchar_t* kWindowClassName = L"tevrak renderer test window";

        // The static's initialiser runs once per process, because registering the same class name
        // a second time would fail. The outcome is remembered, so a failed registration isn't
        // tried again.
        bool RegisterWindowClass()
        {
            static const bool isRegistered = [] {
                WNDCLASSW windowClass{};
                windowClass.lpfnWndProc = DefWindowProcW;
                windowClass.hInstance = GetModuleHandleW(nullptr);
                windowClass.lpszClassName = kWindowClassName;
                return RegisterClassW(&windowClass) != 0;
            }();
            return isRegistered;
        }

        // Empties the calling thread's queue and returns instead of waiting for more, so it can be
        // called between steps of a test.
        void PumpMessages()
        {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }

        // The window the renderer tests draw on: the last one opened.
        HWND s_window = nullptr;

        // Presenting may still be under way when the draw calls return; an event query ends after it.
        bool WaitUntilPresented(ID3D11Device* const device, ID3D11DeviceContext* const context)
        {
            const D3D11_QUERY_DESC description{D3D11_QUERY_EVENT, 0};
            ID3D11Query* query = nullptr;
            if (FAILED(device->CreateQuery(&description, &query)))
            {
                ADD_FAILURE() << "an event query couldn't be created";
                return false;
            }
            // An event query has no Begin: End alone marks the point in the command stream that
            // the device must reach.
            context->End(query);
            BOOL isDone = FALSE;
            HRESULT result = S_FALSE;
            // GetData gives S_FALSE while the device is still busy, and any other result ends the
            // loop. With at least a millisecond's sleep between attempts, a stuck device is given
            // up after ten seconds or more. The flags of 0 let GetData flush the context, without
            // which the query might never be sent off.
            for (int attempt = 0; attempt < 10000 && result == S_FALSE; ++attempt)
            {
                result = context->GetData(query, &isDone, sizeof(isDone), 0);
                if (result == S_FALSE)
                {
                    Sleep(1);
                }
            }
            query->Release();
            // Reached with S_FALSE when the attempts ran out and with an error code when GetData
            // failed; both count as not presented.
            if (result != S_OK || !isDone)
            {
                ADD_FAILURE() << "the device never finished presenting (HRESULT " << std::hex << result << ")";
                return false;
            }
            return true;
        }
    }

    Platform::sWindow* OpenRendererWindow(const int width, const int height)
    {
        if (!RegisterWindowClass())
        {
            ADD_FAILURE() << "RegisterClassW failed with error " << GetLastError();
            return nullptr;
        }
        // Without a frame: a framed window can't be as narrow as the smallest targets, and a client area of
        // another size than the target shows a stretched picture.
        constexpr DWORD kStyle = WS_POPUP;
        RECT frame{0, 0, width, height};
        // Turns the wanted client area into the outer bounds, whose left and top may become
        // negative for a framed style. That is why the size passed on is a difference of edges.
        AdjustWindowRect(&frame, kStyle, FALSE);
        const HWND window = CreateWindowExW(0, kWindowClassName, L"renderer test", kStyle, 0, 0,
                                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                            GetModuleHandleW(nullptr), nullptr);
        if (window == nullptr)
        {
            ADD_FAILURE() << "CreateWindowExW failed with error " << GetLastError();
            return nullptr;
        }
        // Shown at the top left, so that presenting really reaches the display, where the picture is read.
        ShowWindow(window, SW_SHOWNOACTIVATE);
        s_window = window;
        PumpMessages();
        return reinterpret_cast<Platform::sWindow*>(window);
    }

    void CloseRendererWindow(Platform::sWindow* const window)
    {
        if (window != nullptr)
        {
            // An older window may be closed while a newer one is open; the newer one then stays
            // the window that pixels are read from.
            if (reinterpret_cast<HWND>(window) == s_window)
            {
                s_window = nullptr;
            }
            DestroyWindow(reinterpret_cast<HWND>(window));
            PumpMessages();
        }
    }

    // What the display shows: the back buffer's contents are gone once presented (the swap chain discards
    // them), so the picture is read off the screen, where the window sits unobscured.
    sPixel ReadDrawnPixel(const int x, const int y, int)
    {
        ID3D11Device* const device = Graphics::Device::GetDevice();
        ID3D11DeviceContext* const context = Graphics::Device::GetContext();
        // A channel of -1 lies outside 0 to 255, so the pixel returned on failure can't equal an
        // expected colour by chance.
        if (device == nullptr || context == nullptr || s_window == nullptr)
        {
            ADD_FAILURE() << "there is no device or window to read from";
            return {-1, -1, -1};
        }
        if (!WaitUntilPresented(device, context))
        {
            return {-1, -1, -1};
        }
        POINT point{x, y};
        // Rewrites point in place. Both systems count y downwards, so the target's height isn't
        // needed here and the third parameter stays unnamed.
        ClientToScreen(s_window, &point);
        const HDC screen = GetDC(nullptr);
        const COLORREF colour = GetPixel(screen, point.x, point.y);
        ReleaseDC(nullptr, screen);
        if (colour == CLR_INVALID)
        {
            ADD_FAILURE() << "the screen can't be read at " << point.x << ", " << point.y;
            return {-1, -1, -1};
        }
        // A COLORREF keeps red in its lowest byte, so the macros put the channels in the order
        // sPixel expects.
        return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    }

    bool IsDeviceReleased()
    {
        return Graphics::Device::GetDevice() == nullptr;
    }

    // The header's extern declaration gives this const object external linkage; without it the
    // tests couldn't link to it. The second text opens a bracket, so its log line ends in one more
    // character than the first.
    const sSetUpFailures kSetUpFailures = {
        "Direct3D failed to create a Direct3D11 device with HRESULT 0x",
        "Direct3D failed to create the depth buffer resource (HRESULT 0x",
        true,
    };

    // The starts are compared literally, including the capitals of "Direct3d" and "Direct3D", and
    // stop where the changing part of the line begins.
    std::vector<sBrokenShader> GetBrokenShaders()
    {
        const std::filesystem::path vertexShader = Graphics::cEffect::kVertexShaderPath;
        const std::filesystem::path fragmentShader = Graphics::cEffect::kFragmentShaderPath;
        const std::filesystem::path layoutShader = Graphics::cVertexFormat::kLayoutShaderPath;
        // Read from the test data folder, not from the working directory: the caller asks for the
        // list before it has copied any shaders there. The code is a valid shader, but of the
        // wrong stage for the fragment slot.
        const std::string builtVertexShader =
            ReadWholeFile(std::filesystem::path(TEVRAK_TEST_DATA_DIR) / "Shaders/Vertex/standard.shader");
        return {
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
    }
}

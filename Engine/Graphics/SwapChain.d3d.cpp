#include "Device.d3d.h"

#include "DeviceState.d3d.h"
#include "DeviceSteps.h"
#include "Direct3d.d3d.h"

#include <Logging/Logging.h>

#include <dxgi1_3.h>

#include <atomic>

namespace tevrak::Graphics
{
    namespace
    {
        std::atomic<bool> s_isDeviceRemovalFaked{false};

    // A display that stops answering (a driver fault) must not stop the frames: after this long without
    // an answer a frame is drawn anyway.
    constexpr uint32_t kDisplayAnswerLimitInMilliseconds = 100;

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
            DXGI_SWAP_CHAIN_DESC description = Direct3d::DescribeSwapChain(s_device.mainWindow, width, height);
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

        bool WaitForDisplay(const uint32_t timeLimitInMilliseconds)
        {
            if (s_device.frameLatencyWaitable == nullptr || s_device.syncInterval == 0 || s_device.isDisplayReady)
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

        // A swap chain made without vertical sync still presents in step with the display when asked to; one made
        // with it stops waiting for its display.
        void SetVsync(const bool isVsyncOn)
        {
            s_device.syncInterval = isVsyncOn ? 1 : 0;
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

    namespace Internal
    {
        void FakeDeviceRemovalForTests()
        {
            s_isDeviceRemovalFaked.store(true);
        }
    }
}

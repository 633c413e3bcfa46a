#pragma once

#include <d3d11.h>

// What the Direct3D back end keeps about its device, for its own files and for tests that read pixels back.
// Each is null until Graphics::Initialize() made it and again after Graphics::CleanUp().
namespace tevrak::Graphics::Device
{
    ID3D11Device* GetDevice();
    ID3D11DeviceContext* GetContext();
    // Its one buffer has the size of the window's client area (the resolution's until the first frame) in
    // R8G8B8A8; presenting discards what was drawn into it.
    IDXGISwapChain* GetSwapChain();
}

namespace tevrak::Graphics::Internal
{
    // From any thread: from the next present on, the device reports itself removed, as after a driver update or a
    // GPU reset, which Wine's devices never do.
    void FakeDeviceRemovalForTests();
}

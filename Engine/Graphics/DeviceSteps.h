#pragma once

#include <Graphics/Graphics.h>
#include <Graphics/sRenderData.h>
#include <Results/Results.h>

namespace tevrak::Graphics
{
    class cMesh;
    class cRefilledMesh;
}

// What each graphics back end does for the one set-up, frame and clean-up of Device.cpp. Main thread only.
namespace tevrak::Graphics::DeviceSteps
{
    // Remembers the main window and makes the device there. Stops at the first failure, logged.
    cResult CreateDevice(const sGraphicsParameters& parameters);
    // The render target of the resolution's size, its depth buffer and the viewport. Stops at the first
    // failure, logged.
    cResult CreateViews(const sGraphicsParameters& parameters);

    // Whether the display can take the next frame, waiting for it at most the time limit. Only a display that
    // says so (vertical sync through Direct3D's flip model) is waited for; an answer holds until the next present.
    bool WaitForDisplay(uint32_t timeLimitInMilliseconds);
    // Presenting waits for the display from now on, or no longer; nothing before the device exists.
    void SetVsync(bool isVsyncOn);
    // False until the device and views exist: a frame then draws nothing.
    bool IsReadyToDraw();
    void ClearTarget(const sColor& color);
    // Binds the mesh's buffers and vertex format and draws its triangles with whatever effect is bound.
    void DrawMesh(const cMesh& mesh);
    // The same for the first quadCount quads of a refilled mesh.
    void DrawQuads(const cRefilledMesh& mesh, uint32_t quadCount);
    // Waits for the display only with vertical sync on. False once the device is lost for good (removed or reset: a driver update, a
    // GPU reset), which has been logged; any other failure leaves the next frame to try again.
    bool Present();

    // Each is safe when there is nothing to release and when run again. Clean-up releases the views, then the
    // constant buffers, then the device; the program's end goes the other way round (ProcessObjects.cpp).
    void ReleaseViews();
    // Also forgets the main window.
    void ReleaseDevice();
}

#include "ProcessObjects.h"

#include "DeviceSteps.h"

namespace tevrak::Graphics
{
    // No static constructor of any file can come too early for it.
    constinit sProcessObjects g_processObjects;

    // Releases, when the program ends, whatever Graphics::CleanUp() did not, in this order: the device (an
    // OpenGL context takes every object made on it along, so the OpenGL steps after it find nothing left), the
    // leak check of the shaders, the hand-over events, the constant buffers, and last the views. No other static
    // object uses these at exit, so this one needs no place of its own among them; the log outlives it, being
    // built before every other static object, so the leak check can still say why the process ends.
    sProcessObjects::~sProcessObjects()
    {
        DeviceSteps::ReleaseDevice();
        liveShaders.CheckThatNoneIsAlive();
        renderDataCanBeSubmitted.Close();
        newRenderDataSubmitted.Close();
        drawCallConstantBuffer.CleanUp();
        frameConstantBuffer.CleanUp();
        DeviceSteps::ReleaseViews();
    }
}

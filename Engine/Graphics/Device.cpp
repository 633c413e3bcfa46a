#include "DeviceSteps.h"
#include "FrameHandOver.h"
#include "Graphics.h"
#include "ProcessObjects.h"
#include "cEffect.h"
#include "cMesh.h"
#include "cRefilledMesh.h"

#include <atomic>

namespace tevrak::Graphics
{
    namespace
    {
        // Main thread only.
        bool s_isDeviceLost = false;
        bool s_hasPresentedFrame = false;
        // Set by whichever thread's call into the display's library finds the display gone.
        std::atomic<bool> s_isDisplayLost{false};
        fFrameDrawn s_frameDrawnObserver = nullptr;
        void* s_frameDrawnUserData = nullptr;

        // Objects that were never loaded have nothing to draw.
        bool HasSomethingToDraw(const sDrawCall& drawCall)
        {
            const cVertexFormat* const format = drawCall.textMesh != nullptr ? drawCall.textMesh->GetVertexFormat()
                                                                              : drawCall.mesh->GetVertexFormat();
            return format != nullptr && drawCall.effect->IsLoaded();
        }

        // A text's vertices go into its device buffer only now, on the thread that owns the device. False when
        // they couldn't, which has been logged.
        bool RefillText(const sRenderData& renderData, const sDrawCall& drawCall)
        {
            return drawCall.textMesh == nullptr ||
                   drawCall.textMesh->Refill(&renderData.textVertices[size_t{4} * drawCall.firstTextQuad],
                                             drawCall.textQuadCount);
        }
    }

    void SetFrameDrawnObserver(const fFrameDrawn observer, void* const userData)
    {
        s_frameDrawnObserver = observer;
        s_frameDrawnUserData = userData;
    }

    void SetVsync(const bool isVsyncOn)
    {
        DeviceSteps::SetVsync(isVsyncOn);
    }

    cResult Initialize(const sGraphicsParameters& parameters)
    {
        s_hasPresentedFrame = false;
        if (const cResult result = DeviceSteps::CreateDevice(parameters); result.IsFailure())
        {
            return result;
        }
        if (const cResult result = g_processObjects.frameConstantBuffer.Initialize(); result.IsFailure())
        {
            return result;
        }
        if (const cResult result = g_processObjects.drawCallConstantBuffer.Initialize(); result.IsFailure())
        {
            return result;
        }
        if (const cResult result = CreateHandOverEvents(); result.IsFailure())
        {
            return Results::Failure;
        }
        return DeviceSteps::CreateViews(parameters);
    }

    void StopDrawingForLostDisplay()
    {
        s_isDisplayLost.store(true);
    }

    bool IsDisplayLost()
    {
        return s_isDisplayLost.load();
    }

    void DrawFrame(const sRenderData& renderData)
    {
        if (s_isDeviceLost || s_isDisplayLost.load() || !DeviceSteps::IsReadyToDraw())
        {
            return;
        }
        DeviceSteps::ClearTarget(renderData.clearColor);

        g_processObjects.frameConstantBuffer.Update(&renderData.frameConstants);
        // Runs of draw calls share an effect (the scene's): it is bound once a run, as setting the same shaders and
        // state again before each draw costs the driver time for nothing.
        const cEffect* boundEffect = nullptr;
        for (uint32_t i = 0; i < renderData.drawCallCount; ++i)
        {
            // The display may be found gone inside any of the frame's calls (the driver asks it for the window's
            // size): the rest of the frame is dropped, not rendered into buffers sized by the failed answer.
            if (s_isDisplayLost.load(std::memory_order_relaxed))
            {
                return;
            }
            const sDrawCall& drawCall = renderData.drawCalls[i];
            if (!HasSomethingToDraw(drawCall) || !RefillText(renderData, drawCall))
            {
                continue;
            }
            g_processObjects.drawCallConstantBuffer.Update(&drawCall.localToWorld);
            if (drawCall.effect != boundEffect)
            {
                drawCall.effect->Bind();
                boundEffect = drawCall.effect;
            }
            if (drawCall.textMesh != nullptr)
            {
                DeviceSteps::DrawQuads(*drawCall.textMesh, drawCall.textQuadCount);
            }
            else
            {
                DeviceSteps::DrawMesh(*drawCall.mesh);
            }
        }
        if (s_frameDrawnObserver != nullptr)
        {
            s_frameDrawnObserver(s_frameDrawnUserData);
        }
        if (s_isDisplayLost.load())
        {
            return;
        }
        s_isDeviceLost = !DeviceSteps::Present();
        s_hasPresentedFrame = true;
    }

    bool HasPresentedFrame()
    {
        return s_hasPresentedFrame;
    }

    bool IsDeviceLost()
    {
        return s_isDeviceLost;
    }

    cResult CleanUp()
    {
        ReleaseDrawCallsOfBothBuffers();
        DeviceSteps::ReleaseViews();
        g_processObjects.drawCallConstantBuffer.CleanUp();
        g_processObjects.frameConstantBuffer.CleanUp();
        DeviceSteps::ReleaseDevice();
        return Results::Success;
    }
}

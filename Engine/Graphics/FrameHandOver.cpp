#include "FrameHandOver.h"

#include "DeviceSteps.h"
#include "Graphics.h"
#include "ProcessObjects.h"
#include "cEffect.h"
#include "cMesh.h"
#include "cRefilledMesh.h"

#include <Concurrency/cEvent.h>
#include <Logging/Logging.h>
#include <Time/Time.h>
#include <UserOutput/UserOutput.h>

#include <utility>

namespace tevrak::Graphics
{
    namespace
    {
        // The render thread waits for a submission in short slices so that window messages (among them the
        // loop thread's close and title requests, and the keys a frame capped to a rate reads) are never kept
        // waiting behind it.
        constexpr uint32_t kSubmissionWaitSliceInMilliseconds = 1;

        // Both buffers start filled with identities, zero times, black, no draw calls and no text, before main runs.
        constinit sMeshVertex s_textVertices[2][kMaxTextVerticesPerFrame];
        constinit sRenderData s_renderData[2] = {sRenderData(s_textVertices[0]), sRenderData(s_textVertices[1])};
        sRenderData* s_renderDataBeingSubmitted = &s_renderData[0];
        sRenderData* s_renderDataBeingRendered = &s_renderData[1];
        // Main thread only: the buffer of the frame drawn last, which the next RenderFrame() hands back.
        bool s_isDrawnBufferHeld = false;
        // Main thread only: when the buffer was last handed back, and how long a frame took from there until its
        // buffer could go back again (its input, steps and submission, its drawing and the messages after it).
        uint64_t s_handedBackAt = 0;
        uint64_t s_frameTicks = 0;
        bool s_isFrameTimed = true;

        fFramePresented s_framePresentedObserver = nullptr;
        void* s_framePresentedUserData = nullptr;
    }

    void SetFramePresentedObserver(const fFramePresented observer, void* const userData)
    {
        s_framePresentedObserver = observer;
        s_framePresentedUserData = userData;
    }

    cResult CreateHandOverEvents()
    {
        s_renderDataBeingSubmitted = &s_renderData[0];
        s_renderDataBeingRendered = &s_renderData[1];
        s_isDrawnBufferHeld = false;
        s_handedBackAt = 0;
        s_frameTicks = 0;
        s_isFrameTimed = true;
        s_renderData[0].nextStepTick = 0;
        s_renderData[1].nextStepTick = 0;
        if (const cResult result = g_processObjects.newRenderDataSubmitted.Create(
                Concurrency::eResetKind::Automatic, Concurrency::eInitialState::NotSignalled);
            result.IsFailure())
        {
            return result;
        }
        return g_processObjects.renderDataCanBeSubmitted.Create(Concurrency::eResetKind::Automatic,
                                                                Concurrency::eInitialState::Signalled);
    }

    void ReleaseDrawCalls(sRenderData& renderData)
    {
        for (uint32_t i = 0; i < renderData.drawCallCount; ++i)
        {
            sDrawCall& drawCall = renderData.drawCalls[i];
            ReleaseReference(drawCall.mesh);
            ReleaseReference(drawCall.effect);
            ReleaseReference(drawCall.textMesh);
        }
        renderData.drawCallCount = 0;
        renderData.textQuadCount = 0;
    }

    void ReleaseDrawCallsOfBothBuffers()
    {
        ReleaseDrawCalls(s_renderData[0]);
        ReleaseDrawCalls(s_renderData[1]);
    }

    cResult WaitUntilSubmittable(const uint32_t timeLimitInMilliseconds)
    {
        return g_processObjects.renderDataCanBeSubmitted.Wait(timeLimitInMilliseconds);
    }

    sRenderData& GetRenderDataBeingSubmitted()
    {
        return *s_renderDataBeingSubmitted;
    }

    void SetElapsedTimes(const float systemSeconds, const float simulationSeconds)
    {
        s_renderDataBeingSubmitted->frameConstants.elapsedSystemSeconds = systemSeconds;
        s_renderDataBeingSubmitted->frameConstants.elapsedSimulationSeconds = simulationSeconds;
    }

    void SetNextStepTick(const uint64_t tickCount)
    {
        s_renderDataBeingSubmitted->nextStepTick = tickCount;
    }

    namespace
    {
        // True while the buffer is kept back for a step due sooner than a frame takes: a frame started now would
        // show what the last one did, and the step's frame would start only once it was drawn. The wait is spent
        // in slices of the message wait, so that the caller handles the messages that come meanwhile, the last
        // of them just before the buffer goes back and the step's frame reads its input.
        bool IsKeptForNextStep()
        {
            const uint64_t now = Time::GetCurrentTickCount();
            if (!s_isFrameTimed)
            {
                s_isFrameTimed = true;
                s_frameTicks = now - s_handedBackAt;
            }
            const uint64_t dueAt = s_renderDataBeingRendered->nextStepTick;
            if (dueAt <= now || dueAt - now >= s_frameTicks)
            {
                return false;
            }
            const uint64_t sliceTicks = Time::GetTicksPerSecond() * kSubmissionWaitSliceInMilliseconds / 1000;
            Time::SleepUntil(dueAt - now > sliceTicks ? now + sliceTicks : dueAt);
            return true;
        }
    }

    cResult SignalSubmissionComplete()
    {
        // A failed signal has been logged by the event.
        return g_processObjects.newRenderDataSubmitted.Signal().IsSuccess() ? Results::Success : Results::Failure;
    }

    cResult RenderFrame()
    {
        // Where the display says when it can take a frame, the loop thread reads its input only then.
        if (!DeviceSteps::WaitForDisplay(kSubmissionWaitSliceInMilliseconds))
        {
            return Results::Success;
        }
        // The buffer drawn last goes back only now, once the caller has handled the window messages that came
        // while it was drawn: the loop thread reads its next frame's input the moment it has the buffer, and
        // what the input says then shows in the very next frame presented, waiting behind no other.
        if (s_isDrawnBufferHeld)
        {
            if (IsKeptForNextStep())
            {
                return Results::Success;
            }
            s_isDrawnBufferHeld = false;
            s_handedBackAt = Time::GetCurrentTickCount();
            if (g_processObjects.renderDataCanBeSubmitted.Signal().IsFailure())
            {
                Logging::WriteError("Failed to signal that new render data can be submitted");
                UserOutput::ShowMessage("The renderer failed to signal to the application that new graphics data "
                                        "can be submitted. The application is probably in a bad state and should "
                                        "be exited");
                return Results::Failure;
            }
        }

        const cResult waitResult = g_processObjects.newRenderDataSubmitted.Wait(kSubmissionWaitSliceInMilliseconds);
        if (waitResult == Results::TimeOut)
        {
            return Results::Success;
        }
        if (waitResult.IsFailure())
        {
            Logging::WriteError("Waiting for the application loop to submit data to be rendered failed");
            UserOutput::ShowMessage("The renderer failed to wait for the application to submit data to be "
                                    "rendered. The application is probably in a bad state and should be exited");
            return waitResult;
        }

        std::swap(s_renderDataBeingSubmitted, s_renderDataBeingRendered);
        s_isDrawnBufferHeld = true;
        // The first frame's buffer was never handed back: it has no time to measure.
        s_isFrameTimed = s_handedBackAt == 0;

        sRenderData& renderData = *s_renderDataBeingRendered;
        DrawFrame(renderData);
        if (s_framePresentedObserver != nullptr)
        {
            s_framePresentedObserver(s_framePresentedUserData);
        }
        ReleaseDrawCalls(renderData);
        return Results::Success;
    }
}

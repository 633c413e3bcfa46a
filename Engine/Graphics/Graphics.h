#pragma once

#include <Graphics/sRenderData.h>
#include <Platform/sWindow.h>
#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Graphics
{
    struct sGraphicsParameters
    {
        Platform::sWindow* mainWindow = nullptr;
        uint16_t resolutionWidth = 0;
        uint16_t resolutionHeight = 0;
        // Present in step with the display, where it can; otherwise never wait for it.
        bool isVsyncOn = false;
    };

    // Main thread only: brings up the device on the main window, the constant buffers, the hand-over events
    // and the render target. Stops at the first failure; CleanUp() undoes whatever was made.
    cResult Initialize(const sGraphicsParameters& parameters);

    // Main thread only. First hands the buffer of the frame drawn by the previous call back to the application
    // thread (the caller has handled its window messages in between); then waits a short slice (1 ms) for a
    // submitted frame and, if one came, takes it over, draws and presents it and releases its draw calls.
    // Success also when nothing was submitted in time (nothing is drawn then): the caller pumps its window
    // messages and calls again. Every submitted frame is drawn exactly once.
    cResult RenderFrame();

    // Main thread only: later frames are presented in step with the display, or no longer waiting for it.
    void SetVsync(bool isVsyncOn);

    // Main thread only: true once the graphics device has been lost for good (removed or reset, logged when it
    // happened); no frame is drawn after it.
    bool IsDeviceLost();

    // From any thread, inside the display library's handler of a broken connection too: the window's display has
    // gone, so no more of any frame is drawn or presented: a software driver would go on rendering into buffers
    // it sized by asking the dead display, and its rasterizer threads can fault on them.
    void StopDrawingForLostDisplay();
    bool IsDisplayLost();

    // Main thread only: true once a frame has been presented since Initialize().
    bool HasPresentedFrame();

    // Main thread only: called right after each frame is presented, for frame statistics; null stops it.
    using fFramePresented = void (*)(void* userData);
    void SetFramePresentedObserver(fFramePresented observer, void* userData);
    // Main thread only: called once each frame is drawn, right before it is presented, with the device ready to
    // have the frame's pixels read back (what a benchmark of key-to-picture latency looks at); null stops it.
    using fFrameDrawn = void (*)(void* userData);
    void SetFrameDrawnObserver(fFrameDrawn observer, void* userData);

    // Main thread only: releases the draw calls both buffers still hold and every device object. Always
    // Success; safe after a failed or missing Initialize() and when run twice.
    cResult CleanUp();

    // Application thread, once per frame, in this order:
    // Success when a buffer is free to fill, Results::TimeOut when the limit ran out, else a failure.
    cResult WaitUntilSubmittable(uint32_t timeLimitInMilliseconds);
    // The buffer being filled: the game writes clearColor, worldToCamera and cameraToProjected directly and
    // adds draw calls only through sRenderObject::Submit().
    sRenderData& GetRenderDataBeingSubmitted();
    void SetElapsedTimes(float systemSeconds, float simulationSeconds);
    // The tick count at which the simulation's next step is due (0: none is): the render thread keeps the buffer
    // back rather than have a frame start that would show nothing new and hold that step's frame up behind it.
    void SetNextStepTick(uint64_t tickCount);
    // Hands the filled buffer to the render thread; from here until the next successful
    // WaitUntilSubmittable() the application thread must not touch render data.
    cResult SignalSubmissionComplete();
}

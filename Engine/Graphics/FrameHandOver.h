#pragma once

#include <Graphics/sRenderData.h>
#include <Results/Results.h>

// The Graphics module's own hand-over steps, shared by its files.
namespace tevrak::Graphics
{
    // newRenderDataSubmitted (automatic, not signalled), then renderDataCanBeSubmitted (automatic,
    // signalled); the buffers return to their first roles. Stops at the first failure.
    cResult CreateHandOverEvents();

    // Releases each draw call's mesh, effect and text mesh and empties the list and the text; matrices, times and
    // colour stay.
    void ReleaseDrawCalls(sRenderData& renderData);
    // The first buffer's, then the second's.
    void ReleaseDrawCallsOfBothBuffers();

    // Clears, uploads the constants, draws every draw call that has something to draw and presents.
    void DrawFrame(const sRenderData& renderData);
}

#pragma once

#include <Graphics/Math.h>

#include <cstdint>

namespace tevrak::Graphics
{
    class cMesh;
    class cEffect;

    // The scene takes about 25 draw calls and text one for each visible character (about 150 with the frame-data
    // overlay showing): 256 leaves room for both, at 80 bytes a draw call in each of the two buffers.
    inline constexpr uint32_t kMaxDrawCallsPerFrame = 256;

    // Copied unchanged into the frame constant block that both shader stages read at binding 0.
    struct sFrameConstants
    {
        sMatrix worldToCamera;
        sMatrix cameraToProjected;
        float elapsedSystemSeconds = 0.0f;
        float elapsedSimulationSeconds = 0.0f;
        float padding[2] = {0.0f, 0.0f};
    };
    static_assert(sizeof(sFrameConstants) == 144, "the shaders read a 144-byte frame constant block");

    // localToWorld is also the whole draw-call constant block (binding 2, vertex stage).
    struct sDrawCall
    {
        sMatrix localToWorld;
        cMesh* mesh = nullptr;      // one counted reference, or null
        cEffect* effect = nullptr;  // one counted reference, or null
    };
    static_assert(sizeof(sMatrix) == 64, "the shaders read a 64-byte draw-call constant block");

    struct sColor
    {
        float red = 0.0f;
        float green = 0.0f;
        float blue = 0.0f;
    };

    // One of the two buffers handed between the application loop thread and the render thread.
    struct sRenderData
    {
        sFrameConstants frameConstants;
        sColor clearColor;  // alpha is always 1
        uint32_t drawCallCount = 0;
        sDrawCall drawCalls[kMaxDrawCallsPerFrame];
    };
}

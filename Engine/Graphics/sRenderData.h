#pragma once

#include <Graphics/Math.h>
#include <Graphics/MeshFile.h>

#include <cstdint>

namespace tevrak::Graphics
{
    class cMesh;
    class cEffect;
    class cRefilledMesh;

    // The scene takes about 25 draw calls and all the text of a frame one more.
    inline constexpr uint32_t kMaxDrawCallsPerFrame = 256;

    // The most text a frame holds: the game shows about 150 characters with the frame-data overlay on, and its
    // font covers a glyph with at most 11 rectangles, each with its shadow. Room for 256 such characters is
    // 5632 quads, 352 KiB of vertices in each of the two buffers.
    inline constexpr uint32_t kMaxTextCharactersPerFrame = 256;
    inline constexpr uint32_t kMaxTextQuadsPerFrame = kMaxTextCharactersPerFrame * 2 * 11;
    inline constexpr uint32_t kMaxTextVerticesPerFrame = 4 * kMaxTextQuadsPerFrame;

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

    // localToWorld is also the whole draw-call constant block (binding 2, vertex stage). A draw call draws a mesh,
    // or, with a text mesh instead, the quads textQuadCount from firstTextQuad of its buffer's text vertices,
    // refilled into that mesh just before they are drawn.
    struct sDrawCall
    {
        sMatrix localToWorld;
        cMesh* mesh = nullptr;               // one counted reference, or null
        cEffect* effect = nullptr;           // one counted reference, or null
        cRefilledMesh* textMesh = nullptr;  // one counted reference, or null
        uint32_t firstTextQuad = 0;
        uint32_t textQuadCount = 0;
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
        constexpr explicit sRenderData(sMeshVertex* const vertices) : textVertices(vertices) {}

        sFrameConstants frameConstants;
        sColor clearColor;  // alpha is always 1
        uint64_t nextStepTick = 0;  // when the submission's next simulation step is due; 0 when none is
        uint32_t drawCallCount = 0;
        sDrawCall drawCalls[kMaxDrawCallsPerFrame];
        // Every text of the frame, already in clip space, as quads of four vertices: kMaxTextVerticesPerFrame of this
        // buffer's own, kept beside it so that they start zeroed without taking room in the program's file.
        uint32_t textQuadCount = 0;
        sMeshVertex* textVertices = nullptr;
    };
}

#pragma once

#include <Game/SceneMeshes.h>
#include <Graphics/MeshFile.h>
#include <Graphics/Math.h>
#include <Graphics/sRenderData.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tevrak::bench
{
    // A logged draw call names one of the game's meshes, or the frame's text: its quads drawn in one call.
    inline constexpr uint32_t kTextMeshIndex = Scene::kMeshCount;
    inline constexpr uint32_t kLoggedMeshCount = kTextMeshIndex + 1;

    // One draw call as the bare renderer needs it: which mesh, and where; for the text, which of the frame's quads.
    struct sLoggedDrawCall
    {
        uint32_t meshIndex = 0;
        Graphics::sMatrix localToWorld;
        uint32_t firstTextQuad = 0;
        uint32_t textQuadCount = 0;
    };

    // What one frame of the game asked to be drawn, so that a renderer without the engine can draw the same. Its
    // text's vertices lie in the log's pool from firstTextVertex on.
    struct sLoggedFrame
    {
        Graphics::sColor clearColor;
        Graphics::sMatrix worldToCamera;
        Graphics::sMatrix cameraToProjected;
        uint32_t drawCallCount = 0;
        sLoggedDrawCall drawCalls[Graphics::kMaxDrawCallsPerFrame];
        uint64_t firstTextVertex = 0;
        uint32_t textQuadCount = 0;
    };

    struct sFrameLog
    {
        std::vector<sLoggedFrame> frames;
        // Frames that show the same text share its vertices.
        std::vector<Graphics::sMeshVertex> textVertices;
    };

    // The frames are written and read by this program only, on one machine: as they lie in memory.
    bool WriteFrameLog(const std::string& path, const sFrameLog& log, std::string& error);
    bool ReadFrameLog(const std::string& path, sFrameLog& log, std::string& error);

    // The indices that make each four vertices of a quad (top left, top right, bottom right, bottom left) two
    // clockwise triangles, for quadCount quads.
    std::vector<uint16_t> MakeQuadIndices(uint32_t quadCount);
}

#pragma once

#include <Game/SceneMeshes.h>
#include <Graphics/FontFile.h>
#include <Graphics/Math.h>
#include <Graphics/sRenderData.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tevrak::bench
{
    // A logged draw call names one of the game's meshes, or from here on one of the font's glyphs: this number
    // plus the character's code less the font's first character.
    inline constexpr uint32_t kFirstGlyphMeshIndex = Scene::kMeshCount;
    inline constexpr uint32_t kLoggedMeshCount = kFirstGlyphMeshIndex + Graphics::kFontCharacterCount;

    // One draw call as the bare renderer needs it: which mesh, and where.
    struct sLoggedDrawCall
    {
        uint32_t meshIndex = 0;
        Graphics::sMatrix localToWorld;
    };

    // What one frame of the game asked to be drawn, so that a renderer without the engine can draw the same.
    struct sLoggedFrame
    {
        Graphics::sColor clearColor;
        Graphics::sMatrix worldToCamera;
        Graphics::sMatrix cameraToProjected;
        uint32_t drawCallCount = 0;
        sLoggedDrawCall drawCalls[Graphics::kMaxDrawCallsPerFrame];
    };

    // The frames are written and read by this program only, on one machine: as they lie in memory.
    bool WriteFrameLog(const std::string& path, const std::vector<sLoggedFrame>& frames, std::string& error);
    bool ReadFrameLog(const std::string& path, std::vector<sLoggedFrame>& frames, std::string& error);
}

#pragma once

// A hidden window with the renderer running on it, so that the game's effect and meshes really load; each
// test runs in its own folder, where LinkBuiltGraphicsData() makes the built shaders and meshes appear.

#include "DuelFixture.h"

#include <Graphics/Graphics.h>
#include <Graphics/cShader.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tevrak::test
{
    // data/Shaders, data/Fonts and data/Meshes of the build in the working folder; every mesh but the one left
    // out.
    inline void LinkBuiltGraphicsData(const std::string& meshLeftOut = "")
    {
        const std::filesystem::path built = TEVRAK_DATA_DIR;
        std::filesystem::create_directories("data/Meshes");
        std::filesystem::create_directory_symlink(built / "Shaders", "data/Shaders");
        std::filesystem::create_directory_symlink(built / "Fonts", "data/Fonts");
        for (const auto& entry : std::filesystem::directory_iterator(built / "Meshes"))
        {
            if (entry.path().filename() != meshLeftOut)
            {
                std::filesystem::create_symlink(entry.path(), "data/Meshes" / entry.path().filename());
            }
        }
    }

    class cSceneTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Logging::CleanUp();
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            window = SDL_CreateWindow("scene test", 0, 0, 64, 48, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            ASSERT_NE(window, nullptr) << SDL_GetError();
            ASSERT_EQ(Graphics::Initialize({reinterpret_cast<Platform::sWindow*>(window), 64, 48}), Results::Success);
        }

        void TearDown() override
        {
            EXPECT_EQ(Graphics::CleanUp(), Results::Success);
            // Every shader the game's effect loaded has been let go again.
            EXPECT_EQ(Graphics::cShader::GetLiveShaderCount(), 0u);
            if (window != nullptr)
            {
                SDL_DestroyWindow(window);
            }
            // SDL stays initialised until the process ends (see the renderer's tests).
            Logging::CleanUp();
        }

        cScopedWorkingDirectory directory;
        SDL_Window* window = nullptr;
    };
}

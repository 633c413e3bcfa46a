#pragma once

// A window with the renderer running on it, the standard effect loaded, and helpers to submit and draw frames
// and read the drawn picture back.

#include "RendererBackEnd.h"

#include <Graphics/Graphics.h>
#include <Graphics/cEffect.h>
#include <Graphics/cFont.h>
#include <Graphics/cMesh.h>
#include <Graphics/cRefilledMesh.h>
#include <Graphics/cShader.h>
#include <Graphics/cVertexFormat.h>
#include <Graphics/sRenderObject.h>
#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace tevrak::test
{
    class cRendererTest : public ::testing::Test
    {
    protected:
        static constexpr int kSize = 64;
        // Looking down -z from the origin, a quarter turn of view, so a point (x, y, z) lands at x / -z, y / -z.
        static constexpr float kNear = 1.0f;
        static constexpr float kFar = 10.0f;

        void SetUp() override
        {
            Logging::CleanUp();
            // A copy: not every file system the tests run on can link to a folder.
            std::filesystem::copy(TEVRAK_TEST_DATA_DIR, "data", std::filesystem::copy_options::recursive);
            window = OpenRendererWindow(kSize, kSize);
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(Graphics::Initialize({window, kSize, kSize, isVsyncOn}), Results::Success);
            effect = new Graphics::cEffect();
            ASSERT_EQ(effect->Load(), Results::Success);
        }

        void TearDown() override
        {
            for (Graphics::sRenderObject& object : objects)
            {
                object.ReleaseReferences();
            }
            for (Graphics::cMesh* mesh : meshes)
            {
                mesh->Release();
            }
            if (effect != nullptr)
            {
                effect->Release();
            }
            EXPECT_EQ(Graphics::CleanUp(), Results::Success);
            EXPECT_EQ(Graphics::cShader::GetLiveShaderCount(), 0u);
            CloseRendererWindow(window);
            Logging::CleanUp();
        }

        // One of the meshes built for these tests: "triangle", "quad" or "cube".
        Graphics::cMesh* LoadMesh(const std::string& name)
        {
            auto* const mesh = new Graphics::cMesh();
            // Appended piece by piece: GCC 12's bounds check misreads the chain of + at -O2.
            std::string path = TEVRAK_TEST_MESH_DIR;
            path += "/";
            path += name;
            path += ".mesh";
            EXPECT_EQ(mesh->Load(path.c_str()), Results::Success) << ReadWholeFile(Logging::kFileName);
            meshes.push_back(mesh);
            return mesh;
        }

        // A render object showing the mesh with the standard effect, at position with orientation.
        Graphics::sRenderObject& Place(Graphics::cMesh* mesh, const Graphics::sVector& position,
                                       const Graphics::sQuaternion& orientation = {})
        {
            Graphics::sRenderObject& object = objects[objectCount++];
            object.SetMesh(mesh);
            object.SetEffect(effect);
            object.motionState.position = position;
            object.motionState.orientation = orientation;
            return object;
        }

        // Fills a frame as the application thread would (camera, clear colour, then fill) and draws it.
        void DrawFrame(const Graphics::sColor& clearColor, const std::function<void()>& submit = {})
        {
            ASSERT_EQ(Graphics::WaitUntilSubmittable(1000), Results::Success);
            FillFrame(clearColor);
            if (submit)
            {
                submit();
            }
            ASSERT_EQ(Graphics::SignalSubmissionComplete(), Results::Success);
            ASSERT_EQ(Graphics::RenderFrame(), Results::Success);
            // As the message loop's next call does: the drawn frame's buffer goes back for the next frame.
            ASSERT_EQ(Graphics::RenderFrame(), Results::Success);
        }

        static void FillFrame(const Graphics::sColor& clearColor)
        {
            Graphics::sRenderData& data = Graphics::GetRenderDataBeingSubmitted();
            data.clearColor = clearColor;
            data.frameConstants.worldToCamera = Graphics::sMatrix{};
            data.frameConstants.cameraToProjected =
                Graphics::MakePerspectiveProjection(std::numbers::pi_v<float> / 2, 1.0f, kNear, kFar);
        }

        // The drawn pixel at x from the left and y from the top, as the window shows it.
        static sPixel PixelAt(const int x, const int y)
        {
            return ReadDrawnPixel(x, y, kSize);
        }

        // Where a point in front of the camera lands, in pixels from the left and from the top.
        static sPixel PixelOf(const Graphics::sVector& point)
        {
            const float x = point.x / -point.z;
            const float y = point.y / -point.z;
            return PixelAt(static_cast<int>((x + 1.0f) * kSize / 2), static_cast<int>((1.0f - y) * kSize / 2));
        }

        static constexpr sPixel kRed{255, 0, 0};
        static constexpr sPixel kGreen{0, 255, 0};
        static constexpr Graphics::sColor kClearColor{0.2f, 0.4f, 0.6f};
        static constexpr sPixel kClearPixel{51, 102, 153};

        // Set before SetUp, by a suite that draws with vertical sync.
        bool isVsyncOn = false;
        cScopedWorkingDirectory directory;
        Platform::sWindow* window = nullptr;
        Graphics::cEffect* effect = nullptr;
        std::vector<Graphics::cMesh*> meshes;
        Graphics::sRenderObject objects[8];
        int objectCount = 0;
    };

    // The drawing tests' suite, whose checks come partly from every back end and partly from one.
    class RendererTest : public cRendererTest
    {
    };
}

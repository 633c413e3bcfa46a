// What only the OpenGL back end does: its depth remap and where it draws.

#include "RendererFixture.h"

#include <Graphics/Device.gl.h>

#include <cstdlib>

using namespace tevrak;
using namespace tevrak::Graphics;
using namespace tevrak::test;

TEST_F(RendererTest, DepthIsRemappedOnlyWhereTheContextCannotClipItItself)
{
    // The suite runs a second time on a context that lacks clip control.
    EXPECT_EQ(Device::IsDepthRemapped(), std::getenv("TEVRAK_TEST_EXPECT_DEPTH_REMAP") != nullptr);
}

// A window whose drawable has the resolution's size is drawn into directly; any other gets the frame scaled
// from an offscreen target. Either way the whole window shows it.
TEST(RendererTarget, TheWindowShowsTheFrameWhetherDrawnDirectlyOrScaled)
{
    cScopedWorkingDirectory directory;
    Logging::CleanUp();
    struct sCase
    {
        const char* name;
        int windowSize;
        bool isOffscreen;
    };
    constexpr uint16_t kResolution = 16;
    for (const sCase& c : {sCase{"same size", kResolution, false}, sCase{"twice the size", 2 * kResolution, true}})
    {
        SCOPED_TRACE(c.name);
        Platform::sWindow* const window = OpenRendererWindow(c.windowSize, c.windowSize);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(Graphics::Initialize({window, kResolution, kResolution}), Results::Success);
        EXPECT_EQ(Device::GetRenderTargetFramebuffer() != 0, c.isOffscreen);

        ASSERT_EQ(Graphics::WaitUntilSubmittable(1000), Results::Success);
        Graphics::GetRenderDataBeingSubmitted().clearColor = {1.0f, 0.0f, 0.0f};
        ASSERT_EQ(Graphics::SignalSubmissionComplete(), Results::Success);
        ASSERT_EQ(Graphics::RenderFrame(), Results::Success);
        for (const int position : {0, c.windowSize - 1})
        {
            unsigned char rgba[4] = {};
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadPixels(position, position, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            EXPECT_EQ((sPixel{rgba[0], rgba[1], rgba[2]}), (sPixel{255, 0, 0})) << position;
        }
        EXPECT_EQ(Graphics::CleanUp(), Results::Success);
        CloseRendererWindow(window);
    }
    Logging::CleanUp();
}

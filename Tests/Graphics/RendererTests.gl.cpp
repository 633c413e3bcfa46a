// What only the OpenGL back end does: its depth remap and where it draws.

#include "RendererFixture.h"

#include <Graphics/Device.gl.h>

#include <array>
#include <cstdlib>

using namespace tevrak;
using namespace tevrak::Graphics;
using namespace tevrak::test;

TEST_F(RendererTest, DepthIsRemappedOnlyWhereTheContextCannotClipItItself)
{
    // The suite runs a second time on a context that lacks clip control.
    EXPECT_EQ(Device::IsDepthRemapped(), std::getenv("TEVRAK_TEST_EXPECT_DEPTH_REMAP") != nullptr);
}

// The frame is drawn straight into the window, at the window's size: a window of another shape shows it in
// the middle at the resolution's aspect, with black bars at two sides.
TEST(RendererTarget, TheWindowShowsTheFrameAtItsAspectWithBarsWhereTheWindowIsOfAnotherShape)
{
    cScopedWorkingDirectory directory;
    Logging::CleanUp();
    struct sCase
    {
        const char* name;
        int width;
        int height;
        // Window pixels, from the top left: one in the picture, one in a bar (none when it fills the window).
        std::array<int, 2> inPicture;
        std::array<int, 2> inBar;
    };
    constexpr uint16_t kResolution = 16;
    const sPixel red{255, 0, 0};
    const sPixel black{0, 0, 0};
    for (const sCase& c : {sCase{"same size", 16, 16, {15, 15}, {-1, -1}},
                           sCase{"wide", 48, 16, {16, 0}, {15, 8}},
                           sCase{"tall", 16, 40, {0, 12}, {8, 11}}})
    {
        SCOPED_TRACE(c.name);
        Platform::sWindow* const window = OpenRendererWindow(c.width, c.height);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(Graphics::Initialize({window, kResolution, kResolution}), Results::Success);
        EXPECT_EQ(Device::GetRenderTargetFramebuffer(), 0u);

        ASSERT_EQ(Graphics::WaitUntilSubmittable(1000), Results::Success);
        Graphics::GetRenderDataBeingSubmitted().clearColor = {1.0f, 0.0f, 0.0f};
        ASSERT_EQ(Graphics::SignalSubmissionComplete(), Results::Success);
        ASSERT_EQ(Graphics::RenderFrame(), Results::Success);
        const auto read = [&](const std::array<int, 2>& at) {
            unsigned char rgba[4] = {};
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadPixels(at[0], c.height - 1 - at[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return sPixel{rgba[0], rgba[1], rgba[2]};
        };
        EXPECT_EQ(read({0, 0}), c.inBar[0] < 0 ? red : black);
        EXPECT_EQ(read({c.width - 1, c.height - 1}), c.inBar[0] < 0 ? red : black);
        EXPECT_EQ(read(c.inPicture), red);
        if (c.inBar[0] >= 0)
        {
            EXPECT_EQ(read(c.inBar), black);
        }
        EXPECT_EQ(Graphics::CleanUp(), Results::Success);
        CloseRendererWindow(window);
    }
    Logging::CleanUp();
}

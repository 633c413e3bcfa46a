// What only the OpenGL back end does: its depth remap, where it draws, its own failure messages and the shader
// leak check.

#include "RendererFixture.h"

#include <Graphics/Device.gl.h>

#include <SDL.h>

#include <cstdlib>

#include <sys/wait.h>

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

TEST(RendererSetUp, FailuresAreLoggedAndCleanUpCopesWithThem)
{
    cScopedWorkingDirectory directory;
    Logging::CleanUp();
    Platform::sWindow* const window = OpenRendererWindow(16, 16);
    ASSERT_NE(window, nullptr);

    struct sCase
    {
        const char* name;
        sGraphicsParameters parameters;
        const char* messageStart;
    };
    const sCase cases[] = {
        {"no window", {nullptr, 16, 16}, "SDL failed to create an OpenGL context: "},
        {"no pixels", {window, 0, 0}, "OpenGL failed to create the depth stencil view (framebuffer status 0x"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Graphics::Initialize(c.parameters), Results::Failure);
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind(c.messageStart, 0), 0u) << lines.back();
        EXPECT_EQ(Graphics::CleanUp(), Results::Success);
        EXPECT_EQ(Graphics::CleanUp(), Results::Success);
    }
    CloseRendererWindow(window);
    SDL_Quit();
    Logging::CleanUp();
}

TEST(ShaderLeakCheck, AShaderAliveAtTheEndCrashesTheProgramAfterSayingSo)
{
    cScopedWorkingDirectory directory;
    std::filesystem::create_directory_symlink(TEVRAK_TEST_DATA_DIR, "data");
    const std::string probe = TEVRAK_SHADER_LEAK_PROBE;

    EXPECT_EQ(std::system((probe + " clean").c_str()), 0);
    const std::string cleanLog = ReadWholeFile(Logging::kFileName);
    EXPECT_EQ(cleanLog.find("Not every shader was released"), std::string::npos) << cleanLog;

    const int status = std::system((probe + " leak 2>/dev/null").c_str());
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << status;
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Not every shader was released. The program will now crash!");
}

TEST(RendererBrokenData, BadShaderFilesLeaveNoShaderAlive)
{
    cScopedWorkingDirectory directory;
    Logging::CleanUp();
    Platform::sWindow* const window = OpenRendererWindow(16, 16);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Graphics::Initialize({window, 16, 16}), Results::Success);

    const std::filesystem::path fragmentShader = cEffect::kFragmentShaderPath;
    const std::filesystem::path layoutShader = cVertexFormat::kLayoutShaderPath;
    struct sCase
    {
        const char* name;
        std::filesystem::path file;
        const char* contents;  // null: the file is missing
        cResult expected;
        std::string messageStart;
    };
    const sCase cases[] = {
        {"missing fragment shader", fragmentShader, nullptr, Results::FileDoesntExist,
         "Failed to load shader from file data/Shaders/Fragment/standard.shader: "},
        {"fragment shader the device rejects", fragmentShader, "this is no shader", Results::Failure,
         "OpenGL failed to create the shader data/Shaders/Fragment/standard.shader: "},
        {"layout shader reading the colour as three floats", layoutShader,
         "#version 330 core\nlayout(location = 0) in vec3 p;\nlayout(location = 1) in vec3 c;\n"
         "void main() { gl_Position = vec4(p * c, 1.0); }\n",
         Results::Failure, "OpenGL failed to create the mesh vertex input layout (the layout shader doesn't read"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("data");
        std::filesystem::create_directory("data");
        std::filesystem::copy(std::filesystem::path(TEVRAK_TEST_DATA_DIR) / "Shaders", "data/Shaders",
                              std::filesystem::copy_options::recursive);
        std::filesystem::remove(c.file);
        if (c.contents != nullptr)
        {
            WriteWholeFile(c.file, c.contents);
        }

        cResult result = Results::Undefined;
        if (c.file == layoutShader)
        {
            auto* const mesh = new cMesh();
            result = mesh->Load(TEVRAK_TEST_MESH_DIR "/triangle.mesh");
            EXPECT_EQ(mesh->GetVertexFormat(), nullptr);
            mesh->Release();
        }
        else
        {
            auto* const effect = new cEffect();
            result = effect->Load();
            EXPECT_EQ(effect->GetVertexShader(), nullptr);
            effect->Release();
        }
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(cShader::GetLiveShaderCount(), 0u);
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind(c.messageStart, 0), 0u) << lines.back();
    }
    Graphics::CleanUp();
    CloseRendererWindow(window);
    SDL_Quit();
    Logging::CleanUp();
}

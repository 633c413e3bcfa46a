/*
 * Puts a hidden SDL window under the shared renderer tests and reads pixels from the renderer's
 * own framebuffer with OpenGL. Since the picture never has to reach the display, the window
 * needn't be shown or remembered between calls. Reading needs the renderer's context to be current
 * on the calling thread.
 */
#include "RendererBackEnd.h"

#include <Graphics/Context.sdl.h>
#include <Graphics/Device.gl.h>
#include <Graphics/cEffect.h>
#include <Graphics/cVertexFormat.h>

#include <SDL.h>
#include <gtest/gtest.h>

namespace tevrak::test
{
    Platform::sWindow* OpenRendererWindow(const int width, const int height)
    {
        // SDL stays initialised until the process ends: SDL_Quit() unloads the D-Bus library after a presented
        // frame has left a few of its blocks behind, which the leak checker then can't name.
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
        {
            ADD_FAILURE() << SDL_GetError();
            return nullptr;
        }
        // Has to come before the window is created, as SDL applies OpenGL attributes to windows
        // made after they are set.
        Graphics::Context::RequestWindowAttributes();
        SDL_Window* const window =
            SDL_CreateWindow("renderer test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr)
        {
            ADD_FAILURE() << SDL_GetError();
        }
        return reinterpret_cast<Platform::sWindow*>(window);
    }

    void CloseRendererWindow(Platform::sWindow* const window)
    {
        if (window != nullptr)
        {
            SDL_DestroyWindow(reinterpret_cast<SDL_Window*>(window));
        }
    }

    sPixel ReadDrawnPixel(const int x, const int y, const int targetHeight)
    {
        unsigned char rgba[4] = {};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, Graphics::Device::GetRenderTargetFramebuffer());
        // OpenGL counts rows from the bottom. In a target 64 high, y = 0 at the top becomes row 63
        // and y = 63 becomes row 0.
        glReadPixels(x, targetHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    bool IsDeviceReleased()
    {
        return !Graphics::Context::IsCreated();
    }

    // Free text may follow these starts, so the last field is false and the length of the log line
    // isn't checked.
    const sSetUpFailures kSetUpFailures = {
        "SDL failed to create an OpenGL context: ",
        "OpenGL failed to create the depth stencil view (framebuffer status 0x",
        false,
    };

    // The layout shader in the list multiplies p by c so that both inputs count as used; a
    // compiler may drop an unused input, and the mismatch in the colour's type would then go
    // unnoticed.
    std::vector<sBrokenShader> GetBrokenShaders()
    {
        const std::filesystem::path fragmentShader = Graphics::cEffect::kFragmentShaderPath;
        const std::filesystem::path layoutShader = Graphics::cVertexFormat::kLayoutShaderPath;
        return {
            {"fragment shader the device rejects", fragmentShader, "this is no shader", Results::Failure,
             "OpenGL failed to create the shader data/Shaders/Fragment/standard.shader: "},
            {"layout shader reading the colour as three floats", layoutShader,
             "#version 330 core\nlayout(location = 0) in vec3 p;\nlayout(location = 1) in vec3 c;\n"
             "void main() { gl_Position = vec4(p * c, 1.0); }\n",
             Results::Failure, "OpenGL failed to create the mesh vertex input layout (the layout shader doesn't read"},
        };
    }
}

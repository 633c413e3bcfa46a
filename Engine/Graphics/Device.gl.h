#pragma once

#include <epoxy/gl.h>

// What the OpenGL back end keeps about its device, for its own files and for tests that read pixels back.
namespace tevrak::Graphics::Device
{
    // Frames are drawn into this framebuffer: the window's own (0) when its drawable has the resolution's
    // size and a 24-bit depth buffer, else one of the resolution's size (RGBA8, 24-bit depth, 8-bit stencil)
    // that is copied, scaled, to the window when presented. Either keeps the last frame until the next is
    // drawn.
    GLuint GetRenderTargetFramebuffer();

    // True where the context cannot clip depth to 0..1 itself and the vertex shader remaps it.
    bool IsDepthRemapped();
}

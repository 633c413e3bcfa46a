#pragma once

#include <epoxy/gl.h>

// What the OpenGL back end keeps about its device, for its own files and for tests that read pixels back.
namespace tevrak::Graphics::Device
{
    // Frames are drawn into this framebuffer (the resolution's size, RGBA8 with 24-bit depth and 8-bit
    // stencil) and copied to the window when presented; it keeps the last frame until the next is drawn.
    GLuint GetRenderTargetFramebuffer();

    // True where the context cannot clip depth to 0..1 itself and the vertex shader remaps it.
    bool IsDepthRemapped();
}

#pragma once

#include <Platform/sWindow.h>
#include <Results/Results.h>

// The OpenGL context on the main window, which SDL makes, presents and deletes; one per process.
namespace tevrak::Graphics::Context
{
    // Before the window is made: an OpenGL 3.3 core context, double-buffered, with the depth and stencil
    // buffers the device asks for, so that frames are drawn straight into the window's own buffers.
    void RequestWindowAttributes();
    // Makes the context on the window and makes it current. Presenting waits for the display when isVsyncOn
    // (adaptive where the driver has it; where it can't, the log says so and it never waits), and otherwise
    // never (where the driver can't turn that off, it just waits). Logs why when SDL fails.
    cResult Create(Platform::sWindow* window, bool isVsyncOn);
    // Presenting waits for the display from now on, or no longer; with the context current.
    void SetVsync(bool isVsyncOn);
    bool IsCreated();
    // Objects released after the context is gone died with it: there is nothing left to delete.
    bool IsCurrent();
    void MakeCurrent();
    // The window's drawable in pixels: the size the window has on the display (see WindowSize.x11.h), not the
    // one SDL takes it to have.
    void GetDrawableSize(int& width, int& height);
    void Present();
    void Delete();
    // Lets go of the context without deleting it: with its display gone, the driver's deletion writes to buffers
    // the display took with it. The process ends soon after, and the context with it.
    void Abandon();
}

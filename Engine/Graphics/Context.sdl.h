#pragma once

#include <Platform/sWindow.h>
#include <Results/Results.h>

// The OpenGL context on the main window, which SDL makes, presents and deletes; one per process.
namespace tevrak::Graphics::Context
{
    // Makes the context on the window and makes it current, with presenting that never waits for the display
    // (where the driver can't turn that off, it just waits). Logs why when SDL fails.
    cResult Create(Platform::sWindow* window);
    bool IsCreated();
    // Objects released after the context is gone died with it: there is nothing left to delete.
    bool IsCurrent();
    void MakeCurrent();
    // The window's drawable in pixels.
    void GetDrawableSize(int& width, int& height);
    void Present();
    void Delete();
}

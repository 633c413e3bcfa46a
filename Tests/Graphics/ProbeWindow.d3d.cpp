#include "ProbeWindow.h"

#include <windows.h>

namespace tevrak::test
{
    Platform::sWindow* OpenProbeWindow(const int width, const int height)
    {
        // A window of a class Windows brings along: the probe needs nothing of it but a swap chain.
        return reinterpret_cast<Platform::sWindow*>(CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW, 0,
            0, width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    }

    void CloseProbeWindow(Platform::sWindow* const window)
    {
        DestroyWindow(reinterpret_cast<HWND>(window));
    }
}

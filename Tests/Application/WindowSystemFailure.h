#pragma once

namespace tevrak::test
{
    // Until RestoreWindowSystem(), the main window class of that name cannot be registered, as on a system whose
    // window system has failed.
    void BreakWindowSystem(const char* className);
    void RestoreWindowSystem();
}

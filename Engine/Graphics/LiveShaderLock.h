#pragma once

namespace tevrak::Graphics::LiveShaderLock
{
    // The one exclusive lock of the list of live shaders. It needs no set-up or clean-up, so it works from
    // static construction to the leak check at program exit.
    void Acquire();
    void Release();

    class cScopedHold
    {
    public:
        cScopedHold() { Acquire(); }
        ~cScopedHold() { Release(); }
        cScopedHold(const cScopedHold&) = delete;
        cScopedHold& operator=(const cScopedHold&) = delete;
    };
}

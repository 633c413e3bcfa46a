// Loads the standard effect on a small window and ends, either after releasing everything or with the effect
// (and so its shaders) still alive: the process must then end abnormally.

#include <Graphics/Graphics.h>
#include <Graphics/cEffect.h>

#include <cstring>

#include <windows.h>

using namespace tevrak;

int main(int argumentCount, char** arguments)
{
    const bool isLeaking = argumentCount == 2 && std::strcmp(arguments[1], "leak") == 0;
    // A window of a class Windows brings along: the probe needs nothing of it but a swap chain.
    const HWND window = CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 16, 16, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr ||
        Graphics::Initialize({reinterpret_cast<Platform::sWindow*>(window), 16, 16}).IsFailure())
    {
        return 2;
    }
    auto* const effect = new Graphics::cEffect();
    if (effect->Load().IsFailure())
    {
        return 2;
    }
    if (!isLeaking)
    {
        effect->Release();
    }
    Graphics::CleanUp();
    DestroyWindow(window);
    return 0;
}

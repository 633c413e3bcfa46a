// Loads the standard effect on a small window and ends, either after releasing everything or with the effect
// (and so its shaders) still alive: the process must then end abnormally.

#include "ProbeWindow.h"

#include <Graphics/Graphics.h>
#include <Graphics/cEffect.h>

#include <cstring>

using namespace tevrak;

int main(int argumentCount, char** arguments)
{
    const bool isLeaking = argumentCount == 2 && std::strcmp(arguments[1], "leak") == 0;
    Platform::sWindow* const window = test::OpenProbeWindow(16, 16);
    if (window == nullptr || Graphics::Initialize({window, 16, 16}).IsFailure())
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
    test::CloseProbeWindow(window);
    return 0;
}

#pragma once

#include "cConstantBuffer.h"
#include "cLiveShaderList.h"

#include <Concurrency/cEvent.h>

namespace tevrak::Graphics
{
    // The Graphics module's objects that last as long as the process. Gathered in one object, they are set up
    // before any code runs and go together when the program ends, in the one order its destructor spells out.
    struct sProcessObjects
    {
        cConstantBuffer frameConstantBuffer{static_cast<uint8_t>(eConstantBufferType::Frame)};
        cConstantBuffer drawCallConstantBuffer{static_cast<uint8_t>(eConstantBufferType::DrawCall)};
        Concurrency::cEvent newRenderDataSubmitted;
        Concurrency::cEvent renderDataCanBeSubmitted;
        cLiveShaderList liveShaders;

        ~sProcessObjects();
    };

    extern sProcessObjects g_processObjects;
}

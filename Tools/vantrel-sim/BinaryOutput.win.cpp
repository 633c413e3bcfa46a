/*
 * Switches stdout's descriptor to binary mode through the C runtime.
 */
#include "BinaryOutput.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace tevrak::Sim
{
    void SetStandardOutputToBinary()
    {
        _setmode(_fileno(stdout), _O_BINARY);
    }
}

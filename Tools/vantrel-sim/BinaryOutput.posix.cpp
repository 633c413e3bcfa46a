#include "BinaryOutput.h"

namespace tevrak::Sim
{
    // POSIX streams never translate line ends: there is nothing to change.
    void SetStandardOutputToBinary() {}
}

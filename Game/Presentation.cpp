#include "cVantrel.h"

#include <algorithm>

namespace tevrak
{
    void cVantrel::UpdatePresentation()
    {
        visibleSlotIconCount = std::min<uint64_t>(inputBuffer.GetQueue().size(), 4);
    }
}

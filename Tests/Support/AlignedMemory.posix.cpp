#include "AlignedMemory.h"

#include <cstdlib>

namespace tevrak::test
{
    void* AllocateAligned(const std::size_t size, const std::size_t alignment)
    {
        // aligned_alloc wants a size that is a multiple of the alignment.
        return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }

    void FreeAligned(void* const memory)
    {
        std::free(memory);
    }
}

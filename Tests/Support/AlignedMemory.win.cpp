#include "AlignedMemory.h"

#include <malloc.h>

namespace tevrak::test
{
    // The Windows C run time has no aligned_alloc; its aligned blocks must not be given to free().
    void* AllocateAligned(const std::size_t size, const std::size_t alignment)
    {
        return _aligned_malloc(size, alignment);
    }

    void FreeAligned(void* const memory)
    {
        _aligned_free(memory);
    }
}

#pragma once

#include <cstddef>

namespace tevrak::test
{
    // Memory with an alignment above what malloc() gives, from the C run time's aligned allocator; only
    // FreeAligned() gives it back.
    void* AllocateAligned(std::size_t size, std::size_t alignment);
    void FreeAligned(void* memory);
}

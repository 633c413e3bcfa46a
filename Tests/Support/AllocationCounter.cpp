// The global allocation functions of a test executable, replaced to count what the code under test allocates.
#include "AllocationCounter.h"

#include "AlignedMemory.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
    // Both are constant-initialized, so an allocation made by another file's static constructor
    // already finds them valid.
    std::atomic<bool> s_isCounting{false};
    std::atomic<uint64_t> s_allocationCount{0};

    // Every operator new below ends up here once per call. The count goes up before the memory is
    // asked for, so a failed attempt counts too. Null means failure, and the caller decides
    // whether to throw.
    void* Allocate(std::size_t size, std::align_val_t alignment = std::align_val_t{alignof(std::max_align_t)})
    {
        if (s_isCounting.load(std::memory_order_relaxed))
        {
            s_allocationCount.fetch_add(1, std::memory_order_relaxed);
        }
        const auto align = static_cast<std::size_t>(alignment);
        // malloc(0) may return null, which the throwing forms would take for lack of memory.
        if (size == 0)
        {
            size = 1;
        }
        return align <= alignof(std::max_align_t) ? std::malloc(size) : tevrak::test::AllocateAligned(size, align);
    }

    // Must split on the same limit as Allocate(): a block from AllocateAligned() may not be given
    // to free(), and the alignment is all that tells the two kinds apart.
    void Release(void* const memory, const std::align_val_t alignment)
    {
        if (static_cast<std::size_t>(alignment) <= alignof(std::max_align_t))
        {
            std::free(memory);
        }
        else
        {
            tevrak::test::FreeAligned(memory);
        }
    }
}

void* operator new(std::size_t size)
{
    if (void* memory = Allocate(size))
    {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    // Forwards instead of calling Allocate() as well, so an array counts as one allocation.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* memory = Allocate(size, alignment))
    {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}
void operator delete(void* memory, std::align_val_t alignment) noexcept
{
    Release(memory, alignment);
}
void operator delete[](void* memory, std::align_val_t alignment) noexcept
{
    Release(memory, alignment);
}
// The size isn't needed, as the alignment alone picks the way to free.
void operator delete(void* memory, std::size_t, std::align_val_t alignment) noexcept
{
    Release(memory, alignment);
}
void operator delete[](void* memory, std::size_t, std::align_val_t alignment) noexcept
{
    Release(memory, alignment);
}

namespace tevrak::test
{
    // Zeroes the count before switching counting on; the other way round, an allocation from
    // another thread could be wiped out. The state is global, so a second object would reset the
    // first one's count.
    cAllocationCount::cAllocationCount()
    {
        s_allocationCount = 0;
        s_isCounting = true;
    }

    cAllocationCount::~cAllocationCount()
    {
        s_isCounting = false;
    }

    // Counting ends before the number is read, so what the test allocates afterwards to report it
    // is left out. The number stays until the next object is made.
    uint64_t cAllocationCount::Stop()
    {
        s_isCounting = false;
        return s_allocationCount;
    }
}

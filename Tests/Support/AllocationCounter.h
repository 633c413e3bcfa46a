#pragma once

#include <cstdint>

namespace tevrak::test
{
    // Counts the allocations made through the global operator new (which every standard container uses)
    // from construction until Stop() or destruction. A test executable gets the counting operator new by
    // linking tevrak_test_allocation_counter. One count at a time.
    class cAllocationCount
    {
    public:
        cAllocationCount();
        ~cAllocationCount();
        cAllocationCount(const cAllocationCount&) = delete;
        cAllocationCount& operator=(const cAllocationCount&) = delete;

        uint64_t Stop();
    };
}

#pragma once

#include <cstdint>

namespace tevrak::test
{
    // Milliseconds: long enough that a correct wait never runs out on a loaded machine, short enough to end a
    // broken test.
    inline constexpr uint32_t kGenerousWait = 10000;
}

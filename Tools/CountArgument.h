#pragma once

#include <cstdint>
#include <cstdlib>

namespace tevrak::Tools
{
    // A command line's whole number from low to high, and nothing else: false leaves value alone.
    inline bool ReadCount(const char* const text, const uint32_t low, const uint32_t high, uint32_t& value)
    {
        char* end = nullptr;
        const unsigned long long number = std::strtoull(text, &end, 10);
        if (end == text || *end != '\0' || number < low || number > high)
        {
            return false;
        }
        value = static_cast<uint32_t>(number);
        return true;
    }
}

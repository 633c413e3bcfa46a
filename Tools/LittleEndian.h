#pragma once

// The numbers of the data files, in little-endian order: what the asset builders write and the tests that build
// files of their own (a spoiled one, say) write alike, into whatever bytes they collect.

#include <bit>
#include <cstdint>

namespace tevrak::Tools
{
    template <typename tBytes>
    void AppendU16(tBytes& bytes, const uint16_t value)
    {
        using tByte = typename tBytes::value_type;
        bytes.push_back(static_cast<tByte>(value & 0xFF));
        bytes.push_back(static_cast<tByte>(value >> 8));
    }

    template <typename tBytes>
    void AppendU32(tBytes& bytes, const uint32_t value)
    {
        AppendU16(bytes, static_cast<uint16_t>(value & 0xFFFF));
        AppendU16(bytes, static_cast<uint16_t>(value >> 16));
    }

    template <typename tBytes>
    void AppendF32(tBytes& bytes, const float value)
    {
        AppendU32(bytes, std::bit_cast<uint32_t>(value));
    }
}

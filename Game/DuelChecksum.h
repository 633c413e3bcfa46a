#pragma once

#include "DuelStateFields.h"
#include "sDuelState.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tevrak
{
    namespace Input
    {
        class cInputBuffer;
    }

    // The state's compact form: each field in the order of VisitDuelState, little-endian, floats as their IEEE
    // bits, bools and states as one byte, the queue as its count (one byte) and then each entry's input (one
    // byte) and age (four). The same on every platform, whatever the compiler does with the struct's padding.
    inline constexpr size_t kMostDuelStateBytes = 108 + 5 * Input::kMostQueuedInputs;

    struct sDuelStateBytes
    {
        uint8_t bytes[kMostDuelStateBytes] = {};
        size_t size = 0;
    };

    void WriteDuelStateBytes(const sDuelState& state, sDuelStateBytes& bytes);
    // False, and state left alone, when the bytes are not such a form.
    bool ReadDuelStateBytes(std::span<const uint8_t> bytes, sDuelState& state);

    // FNV-1a (64 bits) of the compact form: the same state gives the same checksum on every platform.
    uint64_t GetDuelChecksum(const sDuelState& state);

    // A chain of the states after a run of steps, so that a run that goes another way for a while and then
    // joins up again is still told apart: each step's checksum, as eight bytes little-endian, folded by FNV-1a
    // (64 bits) into the chain so far, which starts at kDuelChainStart before the first step.
    inline constexpr uint64_t kDuelChainStart = 0xcbf29ce484222325u;
    uint64_t ChainDuelChecksum(uint64_t chain, uint64_t checksum);

    // One field in which two states differ, with its value in each as text.
    struct sFieldDifference
    {
        const char* field = "";
        char expected[80] = {};
        char actual[80] = {};
    };

    // The fields in which actual differs from expected, in the list's order (queued inputs named by inputs):
    // the first differences.size() of them are written, and the count of all is returned.
    uint32_t FindDuelStateDifferences(const sDuelState& expected, const sDuelState& actual,
                                      const Input::cInputBuffer& inputs, std::span<sFieldDifference> differences);
}

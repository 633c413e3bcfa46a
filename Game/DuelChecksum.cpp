/*
 * Gives a duel state a compact byte form, and builds checksums, reading back and comparison on it.
 * The writer, the reader and the value printer are visitors that VisitDuelState calls with each
 * field's name and value, so its field order is the byte order for writing and reading alike.
 * Checksums hash the written bytes rather than the struct. Comparison notes where each field ends
 * in two such forms, then visits the states again to print the fields that differ.
 */
#include "DuelChecksum.h"

#include "Fighters.h"

#include <Input/cInputBuffer.h>

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace tevrak
{
    namespace
    {
        // Keeps the one-byte templates below to these two enums; a new state enum in the field
        // list has to be added here.
        template <typename tEnum>
        constexpr bool kIsStateEnum = std::is_same_v<tEnum, ePlayerState> || std::is_same_v<tEnum, eEnemyState>;

        constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325u;

        uint64_t HashByte(const uint64_t hash, const uint8_t byte)
        {
            // Xor before multiply is what makes this FNV-1a; the product wraps modulo 2 to the
            // 64th, as unsigned arithmetic does.
            return (hash ^ byte) * 0x100000001b3u;
        }

        // Appends the compact form field by field, noting where each field's bytes end.
        struct sByteWriter
        {
            sDuelStateBytes& out;
            size_t* fieldEnds = nullptr;  // kDuelStateFieldCount of them, or none
            uint32_t field = 0;

            // Relies on kMostDuelStateBytes covering the longest form, so a field added to the
            // list must be counted there too.
            void Byte(const uint8_t value) { out.bytes[out.size++] = value; }
            void Word(const uint32_t value)
            {
                for (int shift = 0; shift < 32; shift += 8)
                {
                    // The low byte goes first whatever the machine's own order: 0x01020304 is
                    // written as 04 03 02 01.
                    Byte(static_cast<uint8_t>(value >> shift));
                }
            }
            void Put(const bool value) { Byte(value ? 1 : 0); }
            // Bits rather than values, so 0.0 and -0.0 count as different states.
            void Put(const float value) { Word(std::bit_cast<uint32_t>(value)); }
            void Put(const int32_t value) { Word(static_cast<uint32_t>(value)); }
            void Put(const uint32_t value) { Word(value); }
            template <typename tEnum>
                requires kIsStateEnum<tEnum>
            void Put(const tEnum value)
            {
                Byte(static_cast<uint8_t>(value));
            }
            void Put(const Input::sInputQueue& queue)
            {
                Byte(queue.count);
                for (const Input::sInputEntry& entry : queue)
                {
                    Byte(entry.input);
                    Put(entry.age);
                }
            }

            template <typename tField>
            void operator()(const char*, const tField& value)
            {
                Put(value);
                if (fieldEnds != nullptr)
                {
                    // Ends are kept because the queue's length varies, so a field after it has no
                    // fixed offset.
                    fieldEnds[field++] = out.size;
                }
            }
        };

        // Reads the compact form back; once a byte is missing or a value is out of range, reads nothing more.
        struct sByteReader
        {
            std::span<const uint8_t> in;
            size_t position = 0;
            bool isGood = true;

            bool Byte(uint8_t& value)
            {
                if (!isGood || position >= in.size())
                {
                    isGood = false;
                    return false;
                }
                value = in[position++];
                return true;
            }
            bool Word(uint32_t& value)
            {
                value = 0;
                for (int shift = 0; shift < 32; shift += 8)
                {
                    uint8_t byte = 0;
                    if (!Byte(byte))
                    {
                        return false;
                    }
                    value |= static_cast<uint32_t>(byte) << shift;
                }
                return true;
            }
            void Get(bool& value)
            {
                uint8_t byte = 0;
                // A byte of 2 would read as true but be written back as 1, so it is refused.
                // Assigning isGood can't revive a failed read, as the call operator reads no field
                // after a failure.
                isGood = Byte(byte) && byte <= 1;
                value = byte != 0;
            }
            void Get(float& value)
            {
                uint32_t bits = 0;
                // The result can go unchecked: a missing byte has cleared isGood, and
                // ReadDuelStateBytes then drops the half-read state.
                Word(bits);
                value = std::bit_cast<float>(bits);
            }
            void Get(int32_t& value)
            {
                uint32_t bits = 0;
                Word(bits);
                value = static_cast<int32_t>(bits);
            }
            void Get(uint32_t& value) { Word(value); }
            template <typename tEnum>
                requires kIsStateEnum<tEnum>
            void Get(tEnum& value)
            {
                uint8_t byte = 0;
                // GetStateName serves as the range check: a number with an empty name is no state,
                // so a state needs a name to be readable.
                isGood = Byte(byte) && GetStateName(static_cast<tEnum>(byte))[0] != '\0';
                value = static_cast<tEnum>(byte);
            }
            void Get(Input::sInputQueue& queue)
            {
                Byte(queue.count);
                for (uint8_t i = 0; isGood && i < queue.count; ++i)
                {
                    Byte(queue.entries[i].input);
                    Get(queue.entries[i].age);
                }
            }

            template <typename tField>
            void operator()(const char*, tField& value)
            {
                if (isGood)
                {
                    Get(value);
                }
            }
        };

        // Writes the text of one field's value, the one at the given place in the list.
        struct sValueText
        {
            uint32_t wanted;
            const Input::cInputBuffer& inputs;
            char* text;
            size_t capacity;
            const char* name = "";
            uint32_t field = 0;

            void Print(const bool value) { std::snprintf(text, capacity, "%s", value ? "true" : "false"); }
            // Nine significant digits are enough to tell any two different finite floats apart.
            void Print(const float value) { std::snprintf(text, capacity, "%.9g", static_cast<double>(value)); }
            void Print(const int32_t value) { std::snprintf(text, capacity, "%" PRId32, value); }
            void Print(const uint32_t value) { std::snprintf(text, capacity, "%" PRIu32, value); }
            template <typename tEnum>
                requires kIsStateEnum<tEnum>
            void Print(const tEnum value)
            {
                std::snprintf(text, capacity, "%s", GetStateName(value));
            }
            // The presses oldest first, each with its age: [Dodge 0.0166666675, LightAttack 0]; a queue too long
            // for the text ends in "...".
            void Print(const Input::sInputQueue& queue)
            {
                size_t used = 0;
                // snprintf returns the length it wanted, not what fitted, so used can pass
                // capacity, and that is how a cut is noticed: at 70 of 80, an entry of 15
                // characters gives 85. The loop must then stop, or capacity - used would wrap
                // round.
                const auto advance = [&](const int length) { used += length > 0 ? static_cast<size_t>(length) : 0; };
                advance(std::snprintf(text, capacity, "["));
                for (uint8_t i = 0; i < queue.count && used < capacity; ++i)
                {
                    advance(std::snprintf(text + used, capacity - used, "%s%s %.9g", i == 0 ? "" : ", ",
                                          inputs.GetInputName(queue.entries[i].input),
                                          static_cast<double>(queue.entries[i].age)));
                }
                if (used < capacity)
                {
                    advance(std::snprintf(text + used, capacity - used, "]"));
                }
                if (used >= capacity && capacity > 4)
                {
                    // Four bytes with the terminating zero: in a text of 80, the dots take places
                    // 76 to 78 and the zero 79.
                    std::memcpy(text + capacity - 4, "...", 4);
                }
            }

            template <typename tField>
            void operator()(const char* const fieldName, const tField& value)
            {
                // Counted for every field, matched or not, so that the number stays the field's
                // place in the list.
                if (field++ == wanted)
                {
                    name = fieldName;
                    Print(value);
                }
            }
        };
    }

    void WriteDuelStateBytes(const sDuelState& state, sDuelStateBytes& bytes)
    {
        bytes.size = 0;
        VisitDuelState(state, sByteWriter{bytes});
    }

    bool ReadDuelStateBytes(const std::span<const uint8_t> bytes, sDuelState& state)
    {
        // Read into a local state first, as a failure may show only at the last byte.
        sDuelState read;
        sByteReader reader{bytes};
        VisitDuelState(read, reader);
        // Bytes left over are a failure too, so a good form followed by one more byte is refused.
        if (!reader.isGood || reader.position != bytes.size())
        {
            return false;
        }
        state = read;
        return true;
    }

    uint64_t GetDuelChecksum(const sDuelState& state)
    {
        sDuelStateBytes bytes;
        WriteDuelStateBytes(state, bytes);
        uint64_t hash = kFnvOffsetBasis;
        for (size_t i = 0; i < bytes.size; ++i)
        {
            hash = HashByte(hash, bytes.bytes[i]);
        }
        return hash;
    }

    uint64_t ChainDuelChecksum(uint64_t chain, const uint64_t checksum)
    {
        for (int shift = 0; shift < 64; shift += 8)
        {
            chain = HashByte(chain, static_cast<uint8_t>(checksum >> shift));
        }
        return chain;
    }

    uint32_t FindDuelStateDifferences(const sDuelState& expected, const sDuelState& actual,
                                      const Input::cInputBuffer& inputs, const std::span<sFieldDifference> differences)
    {
        sDuelStateBytes expectedBytes;
        sDuelStateBytes actualBytes;
        // kDuelStateFieldCount must equal the number of fields visited, since the writer fills one
        // end for each.
        size_t expectedEnds[kDuelStateFieldCount] = {};
        size_t actualEnds[kDuelStateFieldCount] = {};
        VisitDuelState(expected, sByteWriter{expectedBytes, expectedEnds});
        VisitDuelState(actual, sByteWriter{actualBytes, actualEnds});

        uint32_t count = 0;
        size_t expectedBegin = 0;
        size_t actualBegin = 0;
        for (uint32_t field = 0; field < kDuelStateFieldCount; ++field)
        {
            // The two forms need their own offsets: a queue of one entry takes 6 bytes and one of
            // two takes 11, which shifts what follows. Sizes are compared first, so memcmp sees
            // only equal lengths.
            const size_t expectedSize = expectedEnds[field] - expectedBegin;
            const bool isSame = expectedSize == actualEnds[field] - actualBegin &&
                                std::memcmp(expectedBytes.bytes + expectedBegin, actualBytes.bytes + actualBegin,
                                            expectedSize) == 0;
            // Moved on before the continue, or the next field would start at the wrong byte.
            expectedBegin = expectedEnds[field];
            actualBegin = actualEnds[field];
            if (isSame)
            {
                continue;
            }
            // Counting goes on when differences is full; an empty span gives the count alone.
            if (count < differences.size())
            {
                sFieldDifference& difference = differences[count];
                sValueText expectedText{field, inputs, difference.expected, sizeof(difference.expected)};
                VisitDuelState(expected, expectedText);
                sValueText actualText{field, inputs, difference.actual, sizeof(difference.actual)};
                VisitDuelState(actual, actualText);
                difference.field = expectedText.name;
            }
            ++count;
        }
        return count;
    }
}

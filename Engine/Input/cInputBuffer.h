#pragma once

#include "InputTypes.h"

#include <Results/Results.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace tevrak::Input
{
    // One input as stored in an input buffer file (8 bytes, little-endian).
    struct sInputDefinition
    {
        float expiry = 0.0f;     // seconds a queued press stays valid; dropped once its age is greater
        int16_t priority = 0;    // the greatest wins among eligible presses
        uint16_t nameOffset = 0; // where the zero-terminated name starts in the names region
    };
    static_assert(sizeof(sInputDefinition) == 8);

    // One queued press.
    struct sInputEntry
    {
        uint8_t input = kNoInput;
        float age = 0.0f;  // seconds since the press
    };

    // A buffer's capacity is one byte, so no queue ever holds more.
    inline constexpr uint32_t kMostQueuedInputs = 255;

    // The queued presses, oldest first, as a plain value: no pointers and a fixed size, so a copy saves it and
    // an assignment restores it. Only the first count entries mean anything.
    struct sInputQueue
    {
        uint8_t count = 0;  // first, beside the entries a step reads
        sInputEntry entries[kMostQueuedInputs] = {};

        const sInputEntry* begin() const { return entries; }
        const sInputEntry* end() const { return entries + count; }
        size_t size() const { return count; }
        bool empty() const { return count == 0; }
        const sInputEntry& operator[](const size_t position) const { return entries[position]; }

        // Removes one entry and keeps the order of the others; an invalid position is ignored.
        void Erase(int32_t position);
        void Clear() { count = 0; }
    };

    // The definition of the buffered actions: which inputs there are, how long a press of each stays valid
    // and how many wait at once, so that a press made while the fighter is busy still counts when it is free.
    // The presses themselves are an sInputQueue of the caller's, which the queue operations change.
    class cInputBuffer
    {
    public:
        // Reads an input buffer file; logs every failure itself (with the path) and returns
        // Results::InvalidFile (Results::OutOfMemory if memory runs out). A failed load leaves no inputs.
        cResult Load(const char* path);

        // The index of the first input named exactly so, or kNoInput (logged).
        uint8_t FindInput(const char* name) const;

        // Queue operations by this definition; none allocates and none logs.
        // Queues a press; false (and nothing changes) when the index is not an input's.
        bool Push(sInputQueue& queue, uint8_t input) const;
        // The position in the queue of the best entry whose input is in the filter (an empty filter lets
        // every entry through): the greatest priority, the oldest among equals; -1 if none.
        int32_t FindBest(const sInputQueue& queue, std::span<const uint8_t> filter) const;
        // Ages every entry and drops those whose age has grown greater than their input's expiry.
        void Age(sInputQueue& queue, float seconds) const;

        const std::vector<sInputDefinition>& GetInputs() const { return m_inputs; }
        // The zero-terminated name of an input; "" for an invalid index.
        const char* GetInputName(uint8_t input) const;
        uint8_t GetCapacity() const { return m_capacity; }
        bool AreDuplicatesAllowed() const { return m_areDuplicatesAllowed; }

    private:
        std::vector<sInputDefinition> m_inputs;  // file order
        std::vector<char> m_names;               // the names region, final zero included
        uint8_t m_capacity = 0;
        bool m_areDuplicatesAllowed = false;
    };

    // The queue operations every step runs, inline in the step. A queue holds at most its buffer's capacity,
    // which never exceeds its fixed room, so none of them allocates.
    inline void sInputQueue::Erase(const int32_t position)
    {
        if (position < 0 || position >= count)
        {
            return;
        }
        std::copy(entries + position + 1, entries + count, entries + position);
        --count;
    }

    inline int32_t cInputBuffer::FindBest(const sInputQueue& queue, const std::span<const uint8_t> filter) const
    {
        int32_t best = -1;
        int16_t bestPriority = 0;
        for (size_t position = 0; position < queue.size(); ++position)
        {
            const uint8_t input = queue[position].input;
            if (!filter.empty() && std::find(filter.begin(), filter.end(), input) == filter.end())
            {
                continue;
            }
            const int16_t priority = m_inputs[input].priority;
            // Strictly greater: among equal priorities the older entry, met first, stays.
            if (best < 0 || priority > bestPriority)
            {
                best = static_cast<int32_t>(position);
                bestPriority = priority;
            }
        }
        return best;
    }

    inline void cInputBuffer::Age(sInputQueue& queue, const float seconds) const
    {
        uint8_t kept = 0;
        for (uint8_t position = 0; position < queue.count; ++position)
        {
            sInputEntry entry = queue.entries[position];
            entry.age += seconds;
            if (!(entry.age > m_inputs[entry.input].expiry))
            {
                queue.entries[kept++] = entry;
            }
        }
        queue.count = kept;
    }
}

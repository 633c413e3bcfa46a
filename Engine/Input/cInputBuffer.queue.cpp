#include "cInputBuffer.h"

#include <algorithm>

namespace tevrak::Input
{
    // A queue holds at most its buffer's capacity, which never exceeds its fixed room, so nothing here
    // allocates.

    void sInputQueue::Erase(const int32_t position)
    {
        if (position < 0 || position >= count)
        {
            return;
        }
        std::copy(entries + position + 1, entries + count, entries + position);
        --count;
    }

    bool cInputBuffer::Push(sInputQueue& queue, const uint8_t input) const
    {
        if (input >= m_inputs.size())
        {
            return false;
        }
        if (!m_areDuplicatesAllowed)
        {
            const sInputEntry* const duplicate = std::find_if(queue.begin(), queue.end(),
                [input](const sInputEntry& entry) { return entry.input == input; });
            if (duplicate != queue.end())
            {
                queue.Erase(static_cast<int32_t>(duplicate - queue.begin()));
            }
        }
        if (!queue.empty() && queue.count >= m_capacity)
        {
            queue.Erase(0);
        }
        queue.entries[queue.count++] = sInputEntry{input, 0.0f};
        return true;
    }

    int32_t cInputBuffer::FindBest(const sInputQueue& queue, const std::span<const uint8_t> filter) const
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

    void cInputBuffer::Age(sInputQueue& queue, const float seconds) const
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

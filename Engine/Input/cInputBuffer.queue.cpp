/*
 * Adds a press to the caller's queue as its newest entry, making room first.
 */
#include "cInputBuffer.h"

#include <algorithm>

namespace tevrak::Input
{
    // Queueing stays within the capacity, which never exceeds the queue's fixed room: nothing allocates.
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
        // Tested after the duplicate is gone, so repeating an input in a full queue costs no other
        // press: with capacity 3, A B C plus B becomes A C B.
        if (!queue.empty() && queue.count >= m_capacity)
        {
            queue.Erase(0);
        }
        queue.entries[queue.count++] = sInputEntry{input, 0.0f};
        return true;
    }
}

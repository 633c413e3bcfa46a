/*
 * Keeps recent presses in order of arrival, ages them and picks the one to act on. Choosing and
 * removing are separate steps: FindBest returns a position, which the caller passes to Erase. A
 * position holds only until the queue next changes, because removing an entry moves the later ones
 * forward. Push is where indices are checked; the other methods use the stored ones on m_inputs
 * directly.
 */
#include "cInputBuffer.h"

#include <algorithm>

namespace tevrak::Input
{
    // Load reserved room for m_capacity entries and every path below keeps the queue within it, so
    // nothing here allocates.

    bool cInputBuffer::Push(const uint8_t input)
    {
        if (input >= m_inputs.size())
        {
            return false;
        }
        if (!m_areDuplicatesAllowed)
        {
            // The old press goes before the capacity test, so a repeat never costs another entry
            // its place: with room for 2 and the queue 1, 2, pushing 2 again leaves 1, 2 with a
            // fresh age for 2.
            const auto duplicate = std::find_if(m_queue.begin(), m_queue.end(),
                [input](const sInputEntry& entry) { return entry.input == input; });
            if (duplicate != m_queue.end())
            {
                m_queue.erase(duplicate);
            }
        }
        if (!m_queue.empty() && m_queue.size() >= m_capacity)
        {
            m_queue.erase(m_queue.begin());
        }
        m_queue.push_back(sInputEntry{input, 0.0f});
        return true;
    }

    int32_t cInputBuffer::FindBest(const std::span<const uint8_t> filter) const
    {
        int32_t best = -1;
        int16_t bestPriority = 0;
        for (size_t position = 0; position < m_queue.size(); ++position)
        {
            const uint8_t input = m_queue[position].input;
            if (!filter.empty() && std::find(filter.begin(), filter.end(), input) == filter.end())
            {
                continue;
            }
            // The first eligible entry is taken whatever its priority, because best is still -1; a
            // negative priority can therefore win.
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

    void cInputBuffer::Erase(const int32_t position)
    {
        if (position < 0 || static_cast<size_t>(position) >= m_queue.size())
        {
            return;
        }
        m_queue.erase(m_queue.begin() + position);
    }

    void cInputBuffer::Clear()
    {
        m_queue.clear();
    }

    void cInputBuffer::Age(const float seconds)
    {
        for (auto entry = m_queue.begin(); entry != m_queue.end();)
        {
            // An age equal to the expiry survives: with an expiry of 0.25 and steps of 0.125, the
            // entry is still there after two steps and goes at the third.
            entry->age += seconds;
            if (entry->age > m_inputs[entry->input].expiry)
            {
                entry = m_queue.erase(entry);
            }
            else
            {
                ++entry;
            }
        }
    }
}

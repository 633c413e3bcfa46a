#pragma once

#include <atomic>
#include <cstdint>

namespace tevrak::Graphics
{
    // The shared counting of meshes, effects, shaders and vertex formats: an object starts with one reference,
    // its creator's, and the last release destroys it. The count may change on any thread, but the last release
    // of an object that holds device resources must happen on the main thread, where the device lives.
    template <typename tDerived>
    class cReferenceCounted
    {
    public:
        void AddReference() { m_referenceCount.fetch_add(1, std::memory_order_relaxed); }

        // Gives the new count; at 0 the object is destroyed and must not be used again.
        uint16_t Release()
        {
            const uint16_t newCount =
                static_cast<uint16_t>(m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1);
            if (newCount == 0)
            {
                delete static_cast<tDerived*>(this);
            }
            return newCount;
        }

    protected:
        cReferenceCounted() = default;
        ~cReferenceCounted() = default;

    private:
        std::atomic<uint16_t> m_referenceCount{1};
    };

    // Releases the reference the pointer holds, if any, and forgets it.
    template <typename tObject>
    void ReleaseReference(tObject*& object)
    {
        if (object != nullptr)
        {
            object->Release();
            object = nullptr;
        }
    }

    // Makes held refer to replacement (or to nothing): the new reference is taken before the old one is given
    // up, so replacing an object with itself never destroys it.
    template <typename tObject>
    void ReplaceReference(tObject*& held, tObject* const replacement)
    {
        if (replacement == held)
        {
            return;
        }
        if (replacement != nullptr)
        {
            replacement->AddReference();
        }
        ReleaseReference(held);
        held = replacement;
    }
}

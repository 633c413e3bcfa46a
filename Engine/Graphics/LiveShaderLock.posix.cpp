/*
 * Backs the lock with one std::mutex, which its holder must not acquire again.
 */
#include "LiveShaderLock.h"

#include <mutex>

namespace tevrak::Graphics::LiveShaderLock
{
    namespace
    {
        constinit std::mutex s_lock;
    }

    void Acquire()
    {
        s_lock.lock();
    }

    void Release()
    {
        s_lock.unlock();
    }
}

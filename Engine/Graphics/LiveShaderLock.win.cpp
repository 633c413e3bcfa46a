#include "LiveShaderLock.h"

#include <windows.h>

namespace tevrak::Graphics::LiveShaderLock
{
    namespace
    {
        // A slim reader/writer lock, only ever taken exclusively.
        SRWLOCK s_lock = SRWLOCK_INIT;
    }

    void Acquire()
    {
        AcquireSRWLockExclusive(&s_lock);
    }

    void Release()
    {
        ReleaseSRWLockExclusive(&s_lock);
    }
}

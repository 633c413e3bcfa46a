#pragma once

#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Concurrency
{
    using fThreadEntry = void (*)(void* userData);

    struct sThreadState;  // the back end's thread object

    class cThread
    {
    public:
        cThread() = default;
        ~cThread();  // closes the handle without stopping the thread
        cThread(const cThread&) = delete;
        cThread& operator=(const cThread&) = delete;

        // Returns once the new thread has taken entry and userData, so userData may live on the caller's stack.
        cResult Start(fThreadEntry entry, void* userData);
        // Results::Success (the handle is closed), Results::TimeOut (nothing changes) or a failure.
        cResult WaitForExit(uint32_t timeLimitInMilliseconds);
        // Forgets the thread without stopping it.
        cResult Close();

        bool IsHeld() const { return m_state != nullptr; }

    private:
        sThreadState* m_state = nullptr;
    };
}

#include "TerminateSignals.posix.h"

#include <signal.h>

#include <atomic>

namespace tevrak::Application
{
    namespace
    {
        // Set by the handler, which may run at any moment on any thread: lock-free, nothing more.
        std::atomic<bool> s_isTerminateRequested{false};
        static_assert(std::atomic<bool>::is_always_lock_free);

        void OnTerminateSignal(int)
        {
            s_isTerminateRequested.store(true);
        }
    }

    void CatchTerminateSignals()
    {
        struct sigaction action{};
        action.sa_handler = &OnTerminateSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }

    bool TakeTerminateRequest()
    {
        return s_isTerminateRequested.exchange(false);
    }
}

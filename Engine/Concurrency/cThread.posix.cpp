/*
 * Runs threads on std::thread, with a heap-allocated state that the owning cThread and the running
 * thread both refer to. StartThread() makes the state and the thread. RunThread() runs the entry,
 * then sets hasExited under the mutex and wakes any waiter. WaitForExit() waits for that flag with
 * a time limit, which std::thread::join() lacks, and joins only once it is set. Close() detaches a
 * thread that was not joined and gives up the owner's reference.
 */
#include "cThread.h"

#include "cThread.internal.h"
#include "Waiting.posix.h"

#include <Logging/Logging.h>
#include <Platform/Text.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace tevrak::Concurrency
{
    // Shared by the owning cThread and the thread itself: whichever lets go last frees it, so a thread that
    // runs on after Close() still has somewhere to say that it ended.
    struct sThreadState
    {
        std::thread thread;
        std::mutex mutex;
        std::condition_variable exited;
        bool hasExited = false;
        // One reference for the cThread and one for the running thread, counted from the start so
        // that neither has to add its own.
        std::atomic<int> referenceCount{2};
    };

    namespace
    {
        void ReleaseReference(sThreadState* const state)
        {
            // fetch_sub returns the count before the subtraction: the first to let go sees 2 and
            // leaves the state alone, the second sees 1 and deletes it. The acquire and release
            // order makes the other side's last writes visible before the deletion.
            if (state->referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            {
                delete state;
            }
        }

        void RunThread(Internal::sThreadData* const threadData, sThreadState* const state)
        {
            Internal::RunEntry(*threadData);
            {
                // The flag changes under the mutex so that a waiter can't check it, miss the
                // change and then sleep through the notification.
                const std::lock_guard lock(state->mutex);
                state->hasExited = true;
            }
            // The state can't be gone yet, even if a waiter has already seen the flag: this
            // thread's reference is released only afterwards.
            state->exited.notify_all();
            ReleaseReference(state);
        }
    }

    namespace Internal
    {
        const char* const kSystemName = "The system";

        cResult StartThread(sThreadData& threadData, sThreadState*& startedState)
        {
            auto* const state = new (std::nothrow) sThreadState;
            if (state == nullptr)
            {
                Logging::WriteError("The system failed to start a thread: %s",
                                    Platform::GetSystemErrorText(ENOMEM).c_str());
                return Results::OutOfMemory;
            }
            try
            {
                state->thread = std::thread(&RunThread, &threadData, state);
            }
            catch (const std::system_error& error)
            {
                // No thread came to be, so nobody else holds a reference and the state is deleted
                // directly, whatever its count.
                delete state;
                if (error.code().value() == 0)
                {
                    Logging::WriteError("The system failed to start a thread for an unknown reason");
                }
                else
                {
                    Logging::WriteError("The system failed to start a thread: %s", Waiting::SystemErrorText(error).c_str());
                }
                return Results::Failure;
            }
            catch (const std::bad_alloc&)
            {
                delete state;
                Logging::WriteError("The system failed to start a thread: %s",
                                    Platform::GetSystemErrorText(ENOMEM).c_str());
                return Results::OutOfMemory;
            }
            // Set only on success: after a failure the cThread still holds nothing, and Start()
            // may be called again.
            startedState = state;
            return Results::Success;
        }

        // A thread can't be stopped from outside here: ending the program is the only safe way out.
        void StopStrandedThread(sThreadState*)
        {
            std::abort();
        }
    }

    cResult cThread::WaitForExit(const uint32_t timeLimitInMilliseconds)
    {
        if (m_state == nullptr)
        {
            Logging::WriteError("The system failed waiting for a thread to exit: %s",
                                Platform::GetSystemErrorText(ESRCH).c_str());
            return Results::Failure;
        }
        try
        {
            auto& state = *m_state;
            {
                std::unique_lock lock(state.mutex);
                if (!Waiting::WaitUntil(state.exited, lock, timeLimitInMilliseconds,
                                        [&state] { return state.hasExited; }))
                {
                    // m_state is untouched, so the caller can wait again or close.
                    return Results::TimeOut;
                }
            }
            // The entry has returned; what is left of the thread ends at once.
            state.thread.join();
        }
        catch (const std::system_error& error)
        {
            Logging::WriteError("The system failed waiting for a thread to exit: %s", Waiting::SystemErrorText(error).c_str());
            return Results::Failure;
        }
        // The joined thread has already released its reference and is no longer joinable, so
        // Close() skips the detach and frees the state.
        return Close();
    }

    cResult cThread::Close()
    {
        if (m_state == nullptr)
        {
            return Results::Success;
        }
        sThreadState* const state = m_state;
        m_state = nullptr;
        // The detach comes before the release, which may delete the state and the std::thread in
        // it.
        if (state->thread.joinable())
        {
            try
            {
                state->thread.detach();
            }
            catch (const std::system_error& error)
            {
                // Destroying a joinable std::thread would end the program; the state is left to the thread.
                Logging::WriteError("The system failed to close a thread handle: %s", Waiting::SystemErrorText(error).c_str());
                return Results::Failure;
            }
        }
        ReleaseReference(state);
        return Results::Success;
    }
}

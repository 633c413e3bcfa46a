/*
 * Runs an entry function on a std::thread and lets its owner wait for the end with a time limit,
 * which std::thread::join can't do. Start hands the entry over through a structure on its own
 * stack and blocks on an event until the new thread has copied it. The thread then runs the entry,
 * sets hasExited and wakes WaitForExit, which joins it and closes. Both sides share one heap state
 * and each gives up one reference to it, so Close may come before or after the thread's end.
 */
#include "cThread.h"

#include "cEvent.h"

#include <Logging/Logging.h>
#include <Platform/Text.h>
#include <UserOutput/UserOutput.h>

#include <atomic>
#include <cerrno>
#include <chrono>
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
        // Has to be joined or detached before the state is deleted, since the destructor of a
        // joinable std::thread ends the program. The new thread never touches this member.
        std::thread thread;
        std::mutex mutex;
        std::condition_variable exited;
        // Guarded by mutex; set once the entry is done with, and never cleared.
        bool hasExited = false;
        // One reference for the cThread and one for the running thread, counted from the start so
        // that neither has to add its own.
        std::atomic<int> referenceCount{2};
    };

    namespace
    {
        // Lives on the stack of Start() and is touched by the new thread only until it signals dataTakenEvent.
        struct sThreadData
        {
            fThreadEntry entry = nullptr;
            void* userData = nullptr;
            cEvent dataTakenEvent;
        };

        void ReleaseReference(sThreadState* const state)
        {
            // fetch_sub returns the count before the subtraction: the first side to let go sees 2
            // and leaves the state alone, the second sees 1 and deletes it. The acquire and
            // release ordering makes the first side's writes visible before the deletion.
            if (state->referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            {
                delete state;
            }
        }

        void RunThread(sThreadData* const threadData, sThreadState* const state)
        {
            // Copied before the signal, because Start may return right after it and take
            // threadData along. Only the pointer userData is copied: the entry runs after the
            // signal, so it may still be using what userData points at when Start has returned.
            const fThreadEntry entry = threadData->entry;
            void* const userData = threadData->userData;
            if (threadData->dataTakenEvent.Signal().IsSuccess())
            {
                // An exception that leaves the entry ends the program, as with any std::thread.
                entry(userData);
            }
            else
            {
                Logging::WriteError("The system failed to signal that a new thread had extracted its thread data");
            }
            {
                // Set under the mutex, so a waiter can't check the flag, miss the notification and
                // then sleep on. The block ends the lock before ReleaseReference, which may delete
                // the mutex.
                const std::lock_guard lock(state->mutex);
                state->hasExited = true;
            }
            // Notifying after the unlock works because this thread still holds its reference, so
            // exited can't be deleted yet.
            state->exited.notify_all();
            ReleaseReference(state);
        }

        std::string SystemErrorText(const std::system_error& error)
        {
            return Platform::GetSystemErrorText(static_cast<uint32_t>(error.code().value()));
        }
    }

    cThread::~cThread()
    {
        Close();
    }

    cResult cThread::Start(const fThreadEntry entry, void* const userData)
    {
        // m_state stays set after a thread has ended by itself, so a cThread can be started again
        // only after a successful WaitForExit or a Close.
        if (m_state != nullptr)
        {
            Logging::WriteError("An attempt was made to start a thread that was already running");
            return Results::Failure;
        }

        sThreadData threadData;
        threadData.entry = entry;
        threadData.userData = userData;
        if (const auto result = threadData.dataTakenEvent.Create(eResetKind::Manual, eInitialState::NotSignalled);
            result.IsFailure())
        {
            Logging::WriteError(
                "A thread couldn't be started because the system failed to create a thread data extraction event");
            return result;
        }

        auto* const state = new (std::nothrow) sThreadState;
        if (state == nullptr)
        {
            Logging::WriteError("The system failed to start a thread: %s",
                                Platform::GetSystemErrorText(ENOMEM).c_str());
            return Results::OutOfMemory;
        }
        try
        {
            // The thread may run to its end before this assignment is done; the owner's reference
            // keeps the state alive meanwhile.
            state->thread = std::thread(&RunThread, &threadData, state);
        }
        catch (const std::system_error& error)
        {
            // No thread was started, so nobody else holds a reference and the state is deleted
            // directly, whatever its count.
            delete state;
            if (error.code().value() == 0)
            {
                Logging::WriteError("The system failed to start a thread for an unknown reason");
            }
            else
            {
                Logging::WriteError("The system failed to start a thread: %s", SystemErrorText(error).c_str());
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
        m_state = state;

        // If the new thread has signalled already, this returns at once, as the event keeps the
        // signal.
        const cResult result = threadData.dataTakenEvent.Wait(kNoTimeOut);
        if (result.IsFailure())
        {
            // The new thread may still read threadData, which dies with this frame, and a thread can't be
            // stopped from outside here: ending the program is the only safe way out.
            Logging::WriteError("The system failed to wait for a new thread to extract thread data, "
                                "and so the new thread must be forcibly terminated");
            UserOutput::ShowMessage("Something unexpected went wrong when creating a new thread,  and the application "
                                    "is now in an unstable state and may crash or show unpredictable behavior.");
            std::abort();
        }
        return result;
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
                // The time limit applies to this wait for the flag, as join takes none. A thread
                // that waits here for itself without a limit never returns, since its flag is set
                // only after its entry.
                std::unique_lock lock(state.mutex);
                const auto hasExited = [&state] { return state.hasExited; };
                if (timeLimitInMilliseconds == kNoTimeOut)
                {
                    state.exited.wait(lock, hasExited);
                }
                else
                {
                    const auto deadline =
                        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitInMilliseconds);
                    if (!state.exited.wait_until(lock, deadline, hasExited))
                    {
                        return Results::TimeOut;
                    }
                }
            }
            // The entry has returned; what is left of the thread ends at once.
            state.thread.join();
        }
        catch (const std::system_error& error)
        {
            Logging::WriteError("The system failed waiting for a thread to exit: %s", SystemErrorText(error).c_str());
            return Results::Failure;
        }
        // After the join the thread has dropped its reference, so the count is 1 and Close deletes
        // the state. Close finds the thread no longer joinable and skips the detach.
        return Close();
    }

    cResult cThread::Close()
    {
        if (m_state == nullptr)
        {
            return Results::Success;
        }
        sThreadState* const state = m_state;
        // Cleared before anything can fail, so the cThread is free for another Start even when the
        // detach fails.
        m_state = nullptr;
        // False after WaitForExit has joined the thread, and detaching then would throw.
        if (state->thread.joinable())
        {
            try
            {
                state->thread.detach();
            }
            catch (const std::system_error& error)
            {
                // Destroying a joinable std::thread would end the program; the state is left to the thread.
                Logging::WriteError("The system failed to close a thread handle: %s", SystemErrorText(error).c_str());
                return Results::Failure;
            }
        }
        // Comes after the detach, because once this reference is gone the thread may delete the
        // state at any moment. If the thread has already ended, the state is deleted here.
        ReleaseReference(state);
        return Results::Success;
    }
}

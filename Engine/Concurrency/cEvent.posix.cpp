/*
 * An event built from a flag, a mutex and a condition variable. Signal sets the flag and wakes
 * waiters; Wait sleeps until the flag is set and, for an automatic event, clears it again before
 * the lock is released. The flag keeps a signal that comes before its Wait. The pointer to this
 * state is itself read without a lock, so Create and Close must not overlap other calls on the
 * same event.
 */
#include "cEvent.h"

#include "Waiting.posix.h"

#include <Logging/Logging.h>
#include <Platform/Text.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>

namespace tevrak::Concurrency
{
    struct sEventState
    {
        std::mutex mutex;
        std::condition_variable signalled;
        // Guarded by mutex once the event is shared. It is a flag, not a count: two signals before
        // a wait on an automatic event release one wait.
        bool isSignalled = false;
        bool isManualReset = false;
    };

    cEvent::~cEvent()
    {
        Close();
    }

    cResult cEvent::Create(const eResetKind resetKind, const eInitialState initialState)
    {
        // An event created twice would otherwise leak the first one.
        Close();
        auto* const state = new (std::nothrow) sEventState;
        if (state == nullptr)
        {
            Logging::WriteError("The system failed to create an event: %s",
                                Platform::GetSystemErrorText(ENOMEM).c_str());
            return Results::Failure;
        }
        state->isManualReset = resetKind == eResetKind::Manual;
        state->isSignalled = initialState == eInitialState::Signalled;
        m_state = state;
        return Results::Success;
    }

    cResult cEvent::Wait(const uint32_t timeLimitInMilliseconds)
    {
        if (m_state == nullptr)
        {
            Logging::WriteError("An attempt was made to wait for an event that hadn't been initialized");
            return Results::Failure;
        }
        try
        {
            auto& state = *m_state;
            std::unique_lock lock(state.mutex);
            // The flag is tested before sleeping and after each wake-up, so a spurious wake-up
            // doesn't end the wait, and a limit of 0 just polls.
            if (!Waiting::WaitUntil(state.signalled, lock, timeLimitInMilliseconds,
                                    [&state] { return state.isSignalled; }))
            {
                return Results::TimeOut;
            }
            if (!state.isManualReset)
            {
                // Still under the lock that saw the flag set, so one signal can't release two
                // waiters.
                state.isSignalled = false;
            }
            return Results::Success;
        }
        catch (const std::system_error& error)
        {
            Logging::WriteError("The system failed waiting for an event: %s",
                                Waiting::SystemErrorText(error).c_str());
            return Results::Failure;
        }
    }

    cResult cEvent::Signal()
    {
        if (m_state == nullptr)
        {
            Logging::WriteError("The system failed to signal an event: %s",
                                Platform::GetSystemErrorText(EINVAL).c_str());
            return Results::Failure;
        }
        try
        {
            auto& state = *m_state;
            // Notified under the lock: the woken side may destroy the event as soon as its wait returns.
            const std::lock_guard lock(state.mutex);
            state.isSignalled = true;
            if (state.isManualReset)
            {
                // The flag stays set, so later waits also return at once.
                state.signalled.notify_all();
            }
            else
            {
                state.signalled.notify_one();
            }
            return Results::Success;
        }
        catch (const std::system_error& error)
        {
            Logging::WriteError("The system failed to signal an event: %s",
                                Waiting::SystemErrorText(error).c_str());
            return Results::Failure;
        }
    }

    void cEvent::Close()
    {
        delete m_state;
        // Makes a second Close, or the destructor after it, harmless.
        m_state = nullptr;
    }
}

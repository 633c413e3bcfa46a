/*
 * Puts the event straight onto a Windows event object, whose handle is what m_state holds. Create
 * makes the object, Signal and Wait hand it to the system, and Close gives it back, also from the
 * destructor and ahead of a repeated Create. No code here resets an event: for an automatic one
 * Windows does so as it releases a waiter.
 */
#include "cEvent.h"

#include <Logging/Logging.h>
#include <Platform/LastErrorText.win.h>

#include <windows.h>

namespace tevrak::Concurrency
{
    // Passed to the wait as it stands.
    static_assert(kNoTimeOut == INFINITE);

    namespace
    {
        // The object keeps the event handle itself as its opaque pointer; sEventState is never defined here.
        HANDLE ToHandle(sEventState* const state)
        {
            return static_cast<HANDLE>(state);
        }
    }

    cEvent::~cEvent()
    {
        Close();
    }

    cResult cEvent::Create(const eResetKind resetKind, const eInitialState initialState)
    {
        // An event created twice would otherwise leak the first one.
        Close();
        // Without a name each call makes a new event instead of opening an existing one, and the
        // null security attributes keep child processes from inheriting the handle.
        const HANDLE handle = CreateEventW(nullptr, resetKind == eResetKind::Manual ? TRUE : FALSE,
                                           initialState == eInitialState::Signalled ? TRUE : FALSE, nullptr);
        // CreateEventW reports failure as null, not as INVALID_HANDLE_VALUE, which matches
        // m_state, where null means not created.
        if (handle == nullptr)
        {
            Logging::WriteError("Windows failed to create an event: %s", Platform::GetLastErrorText().c_str());
            return Results::Failure;
        }
        m_state = static_cast<sEventState*>(handle);
        return Results::Success;
    }

    cResult cEvent::Wait(const uint32_t timeLimitInMilliseconds)
    {
        if (m_state == nullptr)
        {
            Logging::WriteError("An attempt was made to wait for an event that hadn't been initialized");
            return Results::Failure;
        }
        // A limit of 0 tests the event and returns at once. When an automatic event gives
        // WAIT_OBJECT_0, this wait has already used up the signal.
        switch (WaitForSingleObject(ToHandle(m_state), timeLimitInMilliseconds))
        {
        case WAIT_OBJECT_0:
            return Results::Success;
        case WAIT_TIMEOUT:
            return Results::TimeOut;
        case WAIT_FAILED:
            Logging::WriteError("Windows failed waiting for an event: %s", Platform::GetLastErrorText().c_str());
            return Results::Failure;
        default:
            Logging::WriteError("Windows failed waiting for an event due to an unknown reason (this should never happen)");
            return Results::Failure;
        }
    }

    cResult cEvent::Signal()
    {
        // Setting an event that is already signalled succeeds and changes nothing, so repeated
        // signals before a wait count as one.
        if (SetEvent(ToHandle(m_state)) == FALSE)
        {
            Logging::WriteError("Windows failed to signal an event: %s", Platform::GetLastErrorText().c_str());
            return Results::Failure;
        }
        return Results::Success;
    }

    void cEvent::Close()
    {
        if (m_state == nullptr)
        {
            return;
        }
        if (CloseHandle(ToHandle(m_state)) == FALSE)
        {
            Logging::WriteError("Windows failed to close an event handle: %s", Platform::GetLastErrorText().c_str());
        }
        // Cleared even when CloseHandle failed, so that a later Close or the destructor doesn't
        // try the same handle again.
        m_state = nullptr;
    }
}

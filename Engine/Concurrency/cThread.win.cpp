/*
 * Runs threads on the Windows API, keeping the raw thread handle in m_state in place of a state
 * object. StartThread() gets the handle from the C run time, WaitForExit() waits on it, and
 * Close() gives it back without affecting the thread. No exit flag or reference count is needed,
 * as the system signals the handle when the thread ends.
 */
#include "cThread.h"

#include "cThread.internal.h"

#include <Logging/Logging.h>
#include <Platform/LastErrorText.win.h>
#include <Platform/Text.h>

#include <windows.h>

#include <process.h>
#include <stdlib.h>

namespace tevrak::Concurrency
{
    // Passed to the waits as it stands.
    static_assert(kNoTimeOut == INFINITE);

    namespace
    {
        // The object keeps the thread handle itself as its opaque pointer; sThreadState is never defined here.
        HANDLE ToHandle(sThreadState* const state)
        {
            return static_cast<HANDLE>(state);
        }

        unsigned __stdcall RunThread(void* const argument)
        {
            // The exit code tells whether the entry ran: 1 if it did, 0 if RunEntry() could not
            // signal.
            const unsigned exitCode = Internal::RunEntry(*static_cast<Internal::sThreadData*>(argument)) ? 1 : 0;
            // Ends the thread here, so the return below only satisfies the signature. Unlike
            // _endthread, this call leaves the handle open for WaitForExit() and Close().
            _endthreadex(exitCode);
            return exitCode;
        }
    }

    namespace Internal
    {
        const char* const kSystemName = "Windows";

        cResult StartThread(sThreadData& threadData, sThreadState*& state)
        {
            // The run time records the system error of a failed start in _doserrno. The C run time that mingw-w64
            // links (msvcrt.dll) has no _set_doserrno and _get_doserrno, so the record is used directly.
            _doserrno = 0;
            unsigned threadId = 0;
            const uintptr_t handle = _beginthreadex(nullptr, 0, &RunThread, &threadData, 0, &threadId);
            if (handle == 0)
            {
                // Read before anything is logged, as further run time calls could overwrite it.
                const unsigned long errorCode = _doserrno;
                if (errorCode == 0)
                {
                    Logging::WriteError("Windows failed to start a thread for an unknown reason");
                }
                else
                {
                    Logging::WriteError("Windows failed to start a thread: %s",
                                        Platform::GetSystemErrorText(errorCode).c_str());
                }
                return Results::Failure;
            }
            state = static_cast<sThreadState*>(reinterpret_cast<HANDLE>(handle));
            return Results::Success;
        }

        void StopStrandedThread(sThreadState* const state)
        {
            // The handle stays open and in m_state after this, so Close() or the destructor still
            // has to close it.
            if (TerminateThread(ToHandle(state), 0) == FALSE)
            {
                Logging::WriteError("Windows failed to forcibly terminate the new thread: %s",
                                    Platform::GetLastErrorText().c_str());
            }
        }
    }

    cResult cThread::WaitForExit(const uint32_t timeLimitInMilliseconds)
    {
        // With no thread held the handle is null, which the wait rejects with WAIT_FAILED.
        switch (WaitForSingleObject(ToHandle(m_state), timeLimitInMilliseconds))
        {
        case WAIT_OBJECT_0:
            return Close();
        case WAIT_TIMEOUT:
            // The handle is kept, so the caller can wait again.
            return Results::TimeOut;
        case WAIT_FAILED:
            Logging::WriteError("Windows failed waiting for a thread to exit: %s",
                                Platform::GetLastErrorText().c_str());
            return Results::Failure;
        default:
            Logging::WriteError(
                "Windows failed waiting for a thread to exit due to an unknown reason (this should never happen)");
            return Results::Failure;
        }
    }

    cResult cThread::Close()
    {
        if (m_state == nullptr)
        {
            return Results::Success;
        }
        cResult result = Results::Success;
        if (CloseHandle(ToHandle(m_state)) == FALSE)
        {
            Logging::WriteError("Windows failed to close a thread handle: %s", Platform::GetLastErrorText().c_str());
            result = Results::Failure;
        }
        // Cleared even if closing failed: the handle is not tried twice, and the object can start
        // another thread.
        m_state = nullptr;
        return result;
    }
}

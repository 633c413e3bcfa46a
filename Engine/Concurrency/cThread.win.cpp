/*
 * Starts a Windows thread on a caller's function and holds its handle until the thread has been
 * waited for or the object is destroyed. Start() passes the function and its argument through a
 * struct on its own stack, then blocks until RunThread() signals that it has copied both.
 * WaitForExit() and the destructor give the handle back through Close(). A non-null m_state means
 * that a handle is held, not that the thread still runs.
 */
#include "cThread.h"

#include "cEvent.h"

#include <Logging/Logging.h>
#include <Platform/LastErrorText.win.h>
#include <Platform/Text.h>
#include <UserOutput/UserOutput.h>

#include <windows.h>

#include <process.h>
#include <stdlib.h>

namespace tevrak::Concurrency
{
    // Passed to the waits as it stands.
    static_assert(kNoTimeOut == INFINITE);

    namespace
    {
        // Lives on the stack of Start() and is touched by the new thread only until it signals dataTakenEvent.
        struct sThreadData
        {
            fThreadEntry entry = nullptr;
            void* userData = nullptr;
            cEvent dataTakenEvent;
        };

        // The object keeps the thread handle itself as its opaque pointer; sThreadState is never defined here.
        HANDLE ToHandle(sThreadState* const state)
        {
            return static_cast<HANDLE>(state);
        }

        unsigned __stdcall RunThread(void* const argument)
        {
            auto* const threadData = static_cast<sThreadData*>(argument);
            // Both values are copied to locals before the signal, because Start() may return as
            // soon as it comes and take threadData with it.
            const fThreadEntry entry = threadData->entry;
            void* const userData = threadData->userData;
            unsigned exitCode = 0;
            if (threadData->dataTakenEvent.Signal().IsSuccess())
            {
                entry(userData);
                // 1 tells that entry ran and returned, 0 that it was skipped.
                exitCode = 1;
            }
            else
            {
                // The signal has logged its own failure.
                Logging::WriteError("Windows failed to signal that a new thread had extracted its thread data");
            }
            // Unlike _endthread, this leaves the thread's handle open, so the one in m_state can
            // still be waited on and is closed by Close().
            _endthreadex(exitCode);
            return exitCode;
        }
    }

    cThread::~cThread()
    {
        // Closing the handle neither stops the thread nor waits for it: a running thread goes on
        // after the object is gone.
        Close();
    }

    cResult cThread::Start(const fThreadEntry entry, void* const userData)
    {
        // A thread that has already finished also counts here, until WaitForExit() or Close()
        // clears m_state.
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
                "A thread couldn't be started because Windows failed to create a thread data extraction event");
            return result;
        }

        // The run time records the system error of a failed start in _doserrno. The C run time that mingw-w64
        // links (msvcrt.dll) has no _set_doserrno and _get_doserrno, so the record is used directly.
        _doserrno = 0;
        unsigned threadId = 0;
        const uintptr_t handle = _beginthreadex(nullptr, 0, &RunThread, &threadData, 0, &threadId);
        if (handle == 0)
        {
            // Read before anything is logged, as later run time calls may overwrite it.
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
        // Stored before the wait, so that the object owns the handle whichever way the wait ends.
        m_state = static_cast<sThreadState*>(reinterpret_cast<HANDLE>(handle));

        const cResult result = threadData.dataTakenEvent.Wait(kNoTimeOut);
        if (result.IsFailure())
        {
            // The new thread may still read threadData, which dies with this frame.
            Logging::WriteError("Windows failed to wait for a new thread to extract thread data, "
                                "and so the new thread must be forcibly terminated");
            UserOutput::ShowMessage("Something unexpected went wrong when creating a new thread,  and the application "
                                    "is now in an unstable state and may crash or show unpredictable behavior.");
            if (TerminateThread(ToHandle(m_state), 0) == FALSE)
            {
                Logging::WriteError("Windows failed to forcibly terminate the new thread: %s",
                                    Platform::GetLastErrorText().c_str());
            }
        }
        // After a failed wait the handle is still held, so another Start() is refused until it is
        // closed.
        return result;
    }

    cResult cThread::WaitForExit(const uint32_t timeLimitInMilliseconds)
    {
        // A limit of 0 only polls. With no handle held, the wait is given null and ends in
        // WAIT_FAILED.
        switch (WaitForSingleObject(ToHandle(m_state), timeLimitInMilliseconds))
        {
        case WAIT_OBJECT_0:
            // The thread is over, but the result is that of closing its handle, so this can still
            // be Failure.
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
        // Cleared even when closing failed, so the same handle isn't closed twice and Start() is
        // accepted again.
        m_state = nullptr;
        return result;
    }
}

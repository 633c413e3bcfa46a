/*
 * Starts a thread through the back end's StartThread() and hands it the entry and user data in a
 * struct on the starter's stack. Start() blocks on an event until RunEntry(), on the new thread,
 * has copied both out and signalled. After that the new thread leaves the struct alone, and the
 * entry runs while Start() returns to its caller.
 */
#include "cThread.h"

#include "cThread.internal.h"

#include <Logging/Logging.h>
#include <UserOutput/UserOutput.h>

namespace tevrak::Concurrency
{
    cThread::~cThread()
    {
        Close();
    }

    cResult cThread::Start(const fThreadEntry entry, void* const userData)
    {
        // m_state stays set after the entry has returned, so a finished thread is refused here too
        // until WaitForExit() or Close() lets it go.
        if (m_state != nullptr)
        {
            Logging::WriteError("An attempt was made to start a thread that was already running");
            return Results::Failure;
        }

        Internal::sThreadData threadData;
        threadData.entry = entry;
        threadData.userData = userData;
        if (const auto result = threadData.dataTakenEvent.Create(eResetKind::Manual, eInitialState::NotSignalled);
            result.IsFailure())
        {
            Logging::WriteError("A thread couldn't be started because %s failed to create a thread data extraction "
                                "event",
                                Internal::kSystemName);
            return result;
        }
        if (const cResult result = Internal::StartThread(threadData, m_state); result.IsFailure())
        {
            return result;
        }

        const cResult result = threadData.dataTakenEvent.Wait(kNoTimeOut);
        if (result.IsFailure())
        {
            Logging::WriteError("%s failed to wait for a new thread to extract thread data, "
                                "and so the new thread must be forcibly terminated",
                                Internal::kSystemName);
            UserOutput::ShowMessage("Something unexpected went wrong when creating a new thread,  and the application "
                                    "is now in an unstable state and may crash or show unpredictable behavior.");
            Internal::StopStrandedThread(m_state);
        }
        return result;
    }

    namespace Internal
    {
        bool RunEntry(sThreadData& threadData)
        {
            // Both are copied before the signal: once it is given, Start() may return and
            // threadData be gone.
            const fThreadEntry entry = threadData.entry;
            void* const userData = threadData.userData;
            if (threadData.dataTakenEvent.Signal().IsFailure())
            {
                Logging::WriteError("%s failed to signal that a new thread had extracted its thread data", kSystemName);
                return false;
            }
            entry(userData);
            return true;
        }
    }
}

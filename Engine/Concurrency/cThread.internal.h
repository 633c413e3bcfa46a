#pragma once

#include "cEvent.h"
#include "cThread.h"

#include <Results/Results.h>

// cThread::Start is written once; each back end gives only these steps, and its own name in the messages.
namespace tevrak::Concurrency::Internal
{
    // Lives on the stack of Start() and is touched by the new thread only until it signals dataTakenEvent.
    struct sThreadData
    {
        fThreadEntry entry = nullptr;
        void* userData = nullptr;
        cEvent dataTakenEvent;
    };

    // How the messages name the system that failed: "The system" or "Windows".
    extern const char* const kSystemName;

    // The new thread's work: takes the entry and its data, says so, then runs the entry. False, and logged, when
    // it could not say so; the entry then does not run.
    bool RunEntry(sThreadData& threadData);

    // Starts a thread that runs RunEntry(threadData), held by state from then on. A failure has been logged.
    cResult StartThread(sThreadData& threadData, sThreadState*& state);

    // The thread that state holds may still read its thread data, which is about to go: it must not run on.
    void StopStrandedThread(sThreadState* state);
}

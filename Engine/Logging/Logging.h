#pragma once

#include <Results/Results.h>

namespace tevrak::Logging
{
    // Opens "tevrak.log" if it is not open: truncated at the first open of a run, appended to after that.
    cResult Initialize();

    // One line, buffered ("message" form).
    cResult WriteMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // One line, flushed at once together with every line buffered before it ("error" form).
    cResult WriteError(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Closes the log; the outcome is kept for GetCleanUpResult().
    void CleanUp();
    cResult GetCleanUpResult();

    inline constexpr const char* kFileName = "tevrak.log";
}

/*
 * Writes a log line when a step's outcome tells of an interrupted windup.
 */
#include "sStepOutcome.h"

#include <Logging/Logging.h>

namespace tevrak
{
    void LogDuelEvents(const sStepOutcome& outcome)
    {
        if (outcome.Has(eDuelEvent::WindupInterrupted))
        {
            Logging::WriteMessage("Windup interrupted");
        }
    }
}

/*
 * Gathers a step's sound requests in a local array of kDuelSoundCount entries, then passes them to
 * the output in order.
 */
#include "cStepSounds.h"

#include "DuelSounds.h"
#include "cSoundOutput.h"

namespace tevrak
{
    void cStepSounds::Play(const sDuelState& state, const sStepOutcome& outcome)
    {
        Audio::sPlayRequest requests[kDuelSoundCount];
        const uint32_t count = GetDuelSoundRequests(state, outcome, requests);
        for (uint32_t i = 0; i < count; ++i)
        {
            m_output.Play(requests[i]);
        }
    }
}

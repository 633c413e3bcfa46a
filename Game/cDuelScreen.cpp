/*
 * Plays a step's sounds and refreshes the view only when the session reports a change.
 */
#include "cDuelScreen.h"

namespace tevrak
{
    void cDuelScreen::Step(const float periodSeconds)
    {
        if (sStepOutcome outcome; m_session.Step(periodSeconds, outcome))
        {
            m_sounds.Play(m_session.GetDuel().state, outcome);
            m_view.Update(m_session);
        }
    }
}

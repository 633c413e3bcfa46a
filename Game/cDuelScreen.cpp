#include "cDuelScreen.h"

namespace tevrak
{
    void cDuelScreen::Step(const float periodSeconds)
    {
        if (m_session.Step(periodSeconds))
        {
            m_sounds.Play(m_session.GetDuel());
            m_view.Update(m_session);
        }
    }
}

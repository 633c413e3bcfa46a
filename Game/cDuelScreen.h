#pragma once

#include "cDuelSession.h"
#include "cDuelView.h"
#include "cStepSounds.h"
#include "iScreen.h"

namespace tevrak
{
    // The duel as a screen: a session that takes the actions and runs the steps, a view that shows it, and the
    // sounds of each step it runs.
    class cDuelScreen final : public iScreen
    {
    public:
        // The sounds must outlive the screen.
        explicit cDuelScreen(cStepSounds& sounds) : m_sounds(sounds) {}
        cDuelScreen(const cDuelScreen&) = delete;
        cDuelScreen& operator=(const cDuelScreen&) = delete;

        void BeginFrameInput() override { m_session.BeginFrameInput(); }
        eScreenRequest OnAction(const eAction action, const Input::eEvent event) override
        {
            return m_session.OnAction(action, event);
        }
        // A step the session ran is heard and shown.
        void Step(float periodSeconds) override;
        void Submit(const sScreenFrame& frame) override { m_view.Submit(m_session, frame); }

        // Shows the session's duel as it stands now, as after a step.
        void UpdateView() { m_view.Update(m_session); }

        cDuelSession& GetSession() { return m_session; }
        const cDuelSession& GetSession() const { return m_session; }
        cDuelView& GetView() { return m_view; }
        const cDuelView& GetView() const { return m_view; }

    private:
        cDuelSession m_session;
        cDuelView m_view;
        cStepSounds& m_sounds;
    };
}

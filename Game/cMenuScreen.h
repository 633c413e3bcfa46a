#pragma once

#include "cDuelScreen.h"
#include "cMenu.h"
#include "iScreen.h"

namespace tevrak
{
    // The menus as a screen over the paused duel: it takes the menus' actions and forwards every other action to
    // the duel, whose pause keeps the fighters' presses out. The duel stays drawn beside it and runs the steps a
    // frame step asks for, with the movement held.
    class cMenuScreen final : public iScreen
    {
    public:
        // The duel screen must outlive the menu's.
        explicit cMenuScreen(cDuelScreen& duelScreen) : m_duelScreen(duelScreen) {}
        cMenuScreen(const cMenuScreen&) = delete;
        cMenuScreen& operator=(const cMenuScreen&) = delete;

        // The pause menu, showing the options as given.
        void Open(const sMenuOptions& options) { m_menu.Open(options); }

        void BeginFrameInput() override { m_duelScreen.BeginFrameInput(); }
        // Resume and restart round reach the duel as the presses of pause and restart would; the frame-data
        // option is the duel's, the others are asked of the shell, which takes them from GetMenu().GetOptions().
        eScreenRequest OnAction(eAction action, Input::eEvent event) override;
        void Step(const float periodSeconds) override { m_duelScreen.Step(periodSeconds); }
        void Submit(const sScreenFrame& frame) override;

        const cMenu& GetMenu() const { return m_menu; }

    private:
        cDuelScreen& m_duelScreen;
        cMenu m_menu;
        char m_itemText[48] = {};  // an item with its value, made while submitting
    };
}

#pragma once

#include "cDuelScreen.h"
#include "cMenu.h"
#include "cPlayerControls.h"
#include "iScreen.h"

#include <Input/GamepadTypes.h>
#include <Input/InputTypes.h>
#include <Input/iKeyStateSource.h>

namespace tevrak
{
    // The menus as a screen over the paused duel: it takes the menus' actions and forwards every other action to
    // the duel, whose pause keeps the fighters' presses out. The duel stays drawn beside it and runs the steps a
    // frame step asks for, with the movement held.
    class cMenuScreen final : public iScreen
    {
    public:
        // The duel screen and the controls must outlive the menu's.
        cMenuScreen(cDuelScreen& duelScreen, cPlayerControls& controls) : m_duelScreen(duelScreen), m_controls(controls)
        {
        }
        cMenuScreen(const cMenuScreen&) = delete;
        cMenuScreen& operator=(const cMenuScreen&) = delete;

        // The pause menu, showing the options as given.
        void Open(const sMenuOptions& options);

        void BeginFrameInput() override { m_duelScreen.BeginFrameInput(); }
        // Resume and restart round reach the duel as the presses of pause and restart would; the frame-data
        // option is the duel's, the others are asked of the shell, which takes them from GetMenu().GetOptions().
        // While an action waits for its new key only back, quit and the layout swap are taken.
        eScreenRequest OnAction(eAction action, Input::eEvent event) override;
        void Step(const float periodSeconds) override { m_duelScreen.Step(periodSeconds); }
        void Submit(const sScreenFrame& frame) override;

        // A key, mouse button or gamepad button pressed while an action waits for its new one: it is bound (said
        // on screen and logged), or refused (said on screen), and the menu is walked again. ApplyControls when
        // the controls changed.
        eScreenRequest TakeKey(Input::eKey key);
        eScreenRequest TakeGamepadButton(Input::eGamepadControl button);
        // Chooses the item under the pointer; false when it is over none.
        bool PointAt(const Input::sPointer& pointer);
        bool IsWaitingForBinding() const { return m_menu.GetBindingRow() != kNoRow; }

        const cMenu& GetMenu() const { return m_menu; }
        // What the controls page says under its items: the last bind's outcome, or what it waits for.
        const char* GetNoticeText() const { return m_noticeText; }

    private:
        // Says the outcome of binding what is named; true when the controls changed.
        bool ReportBind(const sBindOutcome& outcome, size_t row, const char* name, const char* kind);
        void WriteItemText(eMenuItem item);

        cDuelScreen& m_duelScreen;
        cPlayerControls& m_controls;
        cMenu m_menu;
        char m_itemText[96] = {};     // an item with its value, made while submitting
        char m_noticeText[96] = {};
    };
}

/*
 * Turns mouse, key and gamepad presses into requests from the menus, and puts the player's
 * controls into force. TakePointer lets the mouse choose and act on menu items, while
 * TakeBindingPress offers a single press to the menu screen as a binding. ApplyPlayerControls
 * updates the bindings before it writes the keys file, so the new controls hold even if the write
 * fails.
 */
#include "cVantrel.h"

#include <Logging/Logging.h>

#include <utility>

namespace tevrak
{
    void cVantrel::TakePointer()
    {
        const Input::sPointer pointer = m_keyBindings.GetPointer();
        // Coming into the window counts as a move, even at the coordinates where the pointer was
        // last seen.
        const bool isMoved = pointer.isInWindow && (!m_lastPointer.isInWindow || pointer.x != m_lastPointer.x ||
                                                    pointer.y != m_lastPointer.y);
        m_lastPointer = pointer;
        // A still pointer leaves the choice to the keys.
        if (isMoved)
        {
            m_menuScreen.PointAt(pointer);
        }
        for (const auto& [button, action] : {std::pair{Input::eKey::MouseLeft, eAction::MenuChoose},
                                            std::pair{Input::eKey::MouseRight, eAction::MenuLeft}})
        {
            // Asked again for each button, as the request from a left click may have closed the
            // menu or begun a wait for a binding. PointAt comes last, so the choice follows only a
            // click that may count.
            if (m_keyBindings.WasKeyPressed(button) && IsMenuShown() && !m_menuScreen.IsWaitingForBinding() &&
                m_menuScreen.PointAt(pointer))
            {
                TakeRequest(m_screen->OnAction(action, Input::eEvent::Pressed));
            }
        }
    }

    void cVantrel::TakeBindingPress(const uint32_t pressedGamepadControls)
    {
        // One press is taken per call: keys go before gamepad buttons and lower numbers before
        // higher ones, and others pressed in the same frame are passed over.
        for (unsigned key = 0; key < Input::kKeyCount; ++key)
        {
            if (m_keyBindings.WasKeyPressed(static_cast<Input::eKey>(key)))
            {
                TakeRequest(m_menuScreen.TakeKey(static_cast<Input::eKey>(key)));
                return;
            }
        }
        for (unsigned button = 0; button < Input::kGamepadButtonCount; ++button)
        {
            if ((pressedGamepadControls & (uint32_t{1} << button)) != 0)
            {
                TakeRequest(m_menuScreen.TakeGamepadButton(static_cast<Input::eGamepadControl>(button)));
                return;
            }
        }
    }

    void cVantrel::ApplyPlayerControls()
    {
        tevrak::ApplyPlayerControls(m_playerControls, m_isLayoutB, m_keyBindings, m_gamepadBindings);
        WritePlayerControls();
    }

    bool cVantrel::TakePlayerKeys()
    {
        if (m_isLayoutB)
        {
            return true;
        }
        for (size_t row = 0; row < kBindableActionCount; ++row)
        {
            const auto id = static_cast<int32_t>(kBindableActions[row]);
            // Rows on their default keys are skipped. The first failure ends the loop and leaves
            // the rows before it rebound.
            if (!m_playerControls.HasDefaultKeys(row) &&
                m_keyBindings.RebindAction(id, m_playerControls.Get(row).GetKeys()).IsFailure())
            {
                Logging::WriteError("Rebinding %s failed", GetActionName(kBindableActions[row]));
                return false;
            }
        }
        return true;
    }
}

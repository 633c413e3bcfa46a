/*
 * Puts the menu over the duel screen: it routes actions between the two, carries out the menu's
 * commands, rebinds controls and draws the rows. OnAction() gives menu actions to the menu and
 * passes others to the duel screen, while TakeKey() and TakeGamepadButton() act only when the menu
 * is waiting for a new control. Whatever needs applying outside goes back to the caller as a
 * screen request. PointAt() and Submit() work from the same layout constants, so the row under the
 * pointer is the row drawn there.
 */
#include "cMenuScreen.h"

#include <Input/KeyNames.h>
#include <Logging/Logging.h>

#include <cstdio>

namespace tevrak
{
    namespace
    {
        using Graphics::eTextAlignment;
        using Graphics::sTextPlacement;

        // Right of the fighters as a round starts and below the pause's hint, clear of the frame data on the
        // left; heights are fractions of the frame's height (2 units from bottom to top).
        constexpr float kItemsTop = 0.26f;
        // Also widens the area PointAt() accepts, so pointing at the marker counts as pointing at
        // its row.
        constexpr float kMarkerGap = 0.05f;  // the marker's left edge, left of the items'

        // One page's row geometry, read by both Submit() and PointAt(); a change here moves the
        // drawing and the pointer's bands together.
        struct sItemLayout
        {
            // On the scale PointAt() maps the pointer to, where 0 is the middle of the frame and 1
            // its right edge.
            float left;
            float height;
            // From one row's top to the next one's, so it has to leave room for the text's height.
            float spacing;
        };
        // With eight options the last row's top is at 0.26 - 7 * 0.09 = -0.37. The eleven controls
        // at the closer spacing end at 0.26 - 10 * 0.065 = -0.39, about as low.
        constexpr sItemLayout kItemLayout{0.12f, 0.035f, 0.09f};
        // The controls' rows name keys and buttons too: smaller, and further left, to fit the frame.
        constexpr sItemLayout kControlsLayout{-0.05f, 0.028f, 0.065f};

        // Meant for the four on/off items only: FrameData falls to the default, and so would an
        // item that isn't a switch.
        bool IsSwitchOn(const eMenuItem item, const sMenuOptions& options)
        {
            switch (item)
            {
            case eMenuItem::Sound:
                return options.isSoundOn;
            case eMenuItem::FullScreen:
                return options.isFullScreen;
            case eMenuItem::Vsync:
                return options.isVsyncOn;
            default:
                return options.isFrameDataShown;
            }
        }

        // Appends text to the string of size bytes at text, cut at its end.
        void Append(char* const text, const size_t size, const char* const addition)
        {
            // The search stops at size - 1 at the latest, so there is room left for the
            // terminator. Once the text is full, length is size - 1 and snprintf writes only that
            // terminator, leaving the text as it was.
            size_t length = 0;
            while (length + 1 < size && text[length] != '\0')
            {
                ++length;
            }
            std::snprintf(text + length, size - length, "%s", addition);
        }

        // "Light attack   J, MouseLeft   X": the keys and mouse buttons, then the gamepad's buttons.
        void WriteBoundControls(char* const text, const size_t size, const char* const name,
                                const sBoundControls& controls)
        {
            // The two spaces here and the first separator's one make the gap of three before the
            // first key; later keys follow a comma.
            std::snprintf(text, size, "%s  ", name);
            const char* separator = " ";
            for (const Input::sKeyCombo combo : controls.GetKeys())
            {
                Append(text, size, separator);
                Append(text, size, Input::GetKeyName(combo.key));
                separator = ", ";
            }
            // Starts the gamepad's group with a wide gap again, whether or not a key came before
            // it.
            separator = "   ";
            for (unsigned button = 0; button < Input::kGamepadButtonCount; ++button)
            {
                // Bit n stands for the gamepad control numbered n, so button 3 is tested with 1 <<
                // 3 = 8. Buttons are listed in that order, not in the order they were bound.
                if ((controls.gamepadControls & (uint32_t{1} << button)) != 0)
                {
                    Append(text, size, separator);
                    Append(text, size, Input::GetGamepadControlName(static_cast<Input::eGamepadControl>(button)));
                    separator = ", ";
                }
            }
        }
    }

    void cMenuScreen::Open(const sMenuOptions& options)
    {
        m_menu.Open(options);
        // A notice from the last time the menu was open would otherwise show again on the controls
        // page.
        m_noticeText[0] = '\0';
    }

    void cMenuScreen::WriteItemText(const eMenuItem item)
    {
        // Writes into the one buffer the rows share, so each row has to be submitted before the
        // next is written.
        const sMenuOptions& options = m_menu.GetOptions();
        const char* const name = cMenu::GetText(item);
        const size_t size = sizeof(m_itemText);
        switch (item)
        {
        case eMenuItem::Volume:
            std::snprintf(m_itemText, size, "%s   < %u >", name, static_cast<unsigned>(options.soundVolume));
            return;
        case eMenuItem::FrameRateCap:
            if (options.maxFrameRate == 0)
            {
                std::snprintf(m_itemText, size, "%s   < off >", name);
            }
            else
            {
                std::snprintf(m_itemText, size, "%s   < %u >", name, static_cast<unsigned>(options.maxFrameRate));
            }
            return;
        case eMenuItem::Sound:
        case eMenuItem::FullScreen:
        case eMenuItem::Vsync:
        case eMenuItem::FrameData:
            std::snprintf(m_itemText, size, "%s   < %s >", name, IsSwitchOn(item, options) ? "on" : "off");
            return;
        default:
            break;
        }
        // The test against kNoRow is needed: with no key awaited, GetBindingRow() is kNoRow too,
        // and items such as Back would match it and ask for a key.
        if (const size_t row = cMenu::GetBindRow(item); row != kNoRow && row == m_menu.GetBindingRow())
        {
            std::snprintf(m_itemText, size, "%s   < press a key >", name);
        }
        else if (row != kNoRow)
        {
            WriteBoundControls(m_itemText, size, name, m_controls.Get(row));
        }
        else
        {
            std::snprintf(m_itemText, size, "%s", name);
        }
    }

    eScreenRequest cMenuScreen::OnAction(const eAction action, const Input::eEvent event)
    {
        // The key being pressed for a new binding may already have an action of its own. Without
        // this, pressing the Pause key to bind it elsewhere would reach the duel screen as well.
        // Quit and the layout swap still get through.
        if (IsWaitingForBinding() && !IsMenuAction(action))
        {
            return action == eAction::Quit || action == eAction::SwapLayout ? m_duelScreen.OnAction(action, event)
                                                                            : eScreenRequest::None;
        }
        if (!IsMenuAction(action))
        {
            // Passed on with its event unchanged, so the duel screen hears of releases as well as
            // presses while the menu is open.
            return m_duelScreen.OnAction(action, event);
        }
        // The menu moves once for each press; acting on the release too would move it twice for
        // one tap.
        if (event != Input::eEvent::Pressed)
        {
            return eScreenRequest::None;
        }
        // Taken before the action because Take() may start or cancel the wait and returns None for
        // both. Comparing before and after tells them apart: a new wait shows the hint, a
        // cancelled one clears it.
        const bool wasWaiting = IsWaitingForBinding();
        const eMenuCommand command = m_menu.Take(action);
        if (wasWaiting != IsWaitingForBinding())
        {
            std::snprintf(m_noticeText, sizeof(m_noticeText), "%s",
                          wasWaiting ? "" : "Any key or button; Backspace cancels");
        }
        switch (command)
        {
        case eMenuCommand::Resume:
            // Resume and restart go in as presses of the duel's own actions, so they take the same
            // path as their keys.
            return m_duelScreen.OnAction(eAction::Pause, Input::eEvent::Pressed);
        case eMenuCommand::RestartRound:
            return m_duelScreen.OnAction(eAction::Restart, Input::eEvent::Pressed);
        case eMenuCommand::Quit:
            return eScreenRequest::Quit;
        case eMenuCommand::ChangeOptions:
        {
            // Frame data is the one option put into effect here; the others are left to whoever
            // handles ApplyOptions. The command also comes for a change of volume, say, so the
            // comparison keeps the log to real changes of this one.
            const bool isShown = m_menu.GetOptions().isFrameDataShown;
            if (isShown != m_duelScreen.GetSession().IsFrameDataShown())
            {
                m_duelScreen.GetSession().ShowFrameData(isShown);
                Logging::WriteMessage("Set frameData to %s", isShown ? "true" : "false");
            }
            return eScreenRequest::ApplyOptions;
        }
        case eMenuCommand::ResetControls:
            // The bindings change here, and the request then has the caller put them into use.
            m_controls.ResetToDefaults();
            Logging::WriteMessage("Reset the controls to their defaults");
            std::snprintf(m_noticeText, sizeof(m_noticeText), "Every action has its default keys again");
            return eScreenRequest::ApplyControls;
        case eMenuCommand::None:
            break;
        }
        return eScreenRequest::None;
    }

    // Ends the wait and tells the player how the binding went, returning true only when the
    // controls changed and need applying. The row must be a real one, as it indexes
    // kBindableActions. The kind goes straight before the name, so it is either empty or ends in a
    // space, as "gamepad " does.
    bool cMenuScreen::ReportBind(const sBindOutcome& outcome, const size_t row, const char* const name,
                                 const char* const kind)
    {
        const eAction action = kBindableActions[row];
        const char* const text = cMenu::GetText(cMenu::GetBindItem(row));
        // Done for every outcome, so after a refused key the player has to choose the action again
        // to try another.
        m_menu.StopBinding();
        switch (outcome.result)
        {
        case eBindResult::Bound:
            break;
        case eBindResult::Unchanged:
            std::snprintf(m_noticeText, sizeof(m_noticeText), "%s%s is %s's already", kind, name, text);
            return false;
        case eBindResult::Reserved:
            std::snprintf(m_noticeText, sizeof(m_noticeText), "%s%s can't be taken", kind, name);
            return false;
        // Here takenFromRow is the action that would be left without a key, not the one being
        // bound: trying to give Dodge the only key of Jump names Jump.
        case eBindResult::OnlyKey:
            std::snprintf(m_noticeText, sizeof(m_noticeText), "%s%s is %s's only key", kind, name,
                          cMenu::GetText(cMenu::GetBindItem(outcome.takenFromRow)));
            return false;
        }
        // No row means that no other action lost the control. Otherwise the notice names the one
        // that did, so the player knows to give it another. The log uses the actions' own names
        // and the notice the menu's labels.
        if (outcome.takenFromRow == kNoRow)
        {
            Logging::WriteMessage("Bound %s to %s%s", GetActionName(action), kind, name);
            std::snprintf(m_noticeText, sizeof(m_noticeText), "%s%s is %s's now", kind, name, text);
        }
        else
        {
            const eAction from = kBindableActions[outcome.takenFromRow];
            Logging::WriteMessage("Bound %s to %s%s (taken from %s)", GetActionName(action), kind, name,
                                  GetActionName(from));
            std::snprintf(m_noticeText, sizeof(m_noticeText), "%s%s taken from %s", kind, name,
                          cMenu::GetText(cMenu::GetBindItem(outcome.takenFromRow)));
        }
        return true;
    }

    eScreenRequest cMenuScreen::TakeKey(const Input::eKey key)
    {
        // The row is read before ReportBind() ends the wait. With no wait the key is ignored, so
        // the caller may pass on any key pressed.
        const size_t row = m_menu.GetBindingRow();
        if (row == kNoRow)
        {
            return eScreenRequest::None;
        }
        // The binding is made while the arguments are evaluated, so ReportBind() only sees its
        // outcome. A refused or unchanged key leaves nothing to apply.
        return ReportBind(m_controls.BindKey(row, key), row, Input::GetKeyName(key), "")
                   ? eScreenRequest::ApplyControls
                   : eScreenRequest::None;
    }

    eScreenRequest cMenuScreen::TakeGamepadButton(const Input::eGamepadControl button)
    {
        const size_t row = m_menu.GetBindingRow();
        if (row == kNoRow)
        {
            return eScreenRequest::None;
        }
        // The kind sets a button apart from a key in the notices, as the two can have the same
        // name.
        return ReportBind(m_controls.BindGamepadButton(row, button), row, Input::GetGamepadControlName(button),
                          "gamepad ")
                   ? eScreenRequest::ApplyControls
                   : eScreenRequest::None;
    }

    bool cMenuScreen::PointAt(const Input::sPointer& pointer)
    {
        // Each item owns the band from a little above its text's top down to the next item's, from its marker to
        // the frame's right edge.
        constexpr float kBandAbove = 0.01f;
        // The pointer runs from 0 to 1 with y downwards; the text's scale runs from -1 to 1 with y
        // upwards, so y is flipped as well as stretched.
        const float x = pointer.x * 2.0f - 1.0f;
        const float y = 1.0f - pointer.y * 2.0f;
        const sItemLayout& layout = m_menu.IsOnControls() ? kControlsLayout : kItemLayout;
        // How far the pointer is beneath the top of the first band. For pointer.y = 0.45, y is 0.1
        // and this is 0.17: on the options page 0.17 / 0.09 gives row 1, on the controls page 0.17
        // / 0.065 gives row 2.
        const float below = kItemsTop + kBandAbove - y;
        // A negative distance has to be turned away before the cast below: a small one would be
        // cut to 0 and choose the first item from above it, and a larger one has no defined result
        // as size_t.
        if (!pointer.isInWindow || x < layout.left - kMarkerGap || below < 0.0f)
        {
            return false;
        }
        const auto index = static_cast<size_t>(below / layout.spacing);
        if (index >= m_menu.GetItems().size())
        {
            return false;
        }
        m_menu.Choose(index);
        // Choose() does nothing while a key is awaited, so the result is checked: then only the
        // row already chosen counts as pointed at.
        return m_menu.GetChosenIndex() == index;
    }

    void cMenuScreen::Submit(const sScreenFrame& frame)
    {
        // The duel goes in first and the menu's text after it.
        m_duelScreen.Submit(frame);
        const Graphics::cFont& font = m_duelScreen.GetView().GetFont();
        // Without a font no rows are drawn, but the menu still takes actions.
        if (!font.IsLoaded())
        {
            return;
        }
        const sItemLayout& layout = m_menu.IsOnControls() ? kControlsLayout : kItemLayout;
        const auto items = m_menu.GetItems();
        for (size_t i = 0; i < items.size(); ++i)
        {
            // The same arithmetic PointAt() undoes: row 3 at a spacing of 0.09 has its top at 0.26
            // - 0.27 = -0.01. Change one only with the other.
            const float top = kItemsTop - static_cast<float>(i) * layout.spacing;
            WriteItemText(items[i]);
            font.Submit(m_itemText, sTextPlacement{layout.left, top, layout.height, frame.aspectRatio, eTextAlignment::Left});
            // The marker is a text of its own, so the chosen row's text doesn't shift sideways.
            if (i == m_menu.GetChosenIndex())
            {
                font.Submit(">", sTextPlacement{layout.left - kMarkerGap, top, layout.height, frame.aspectRatio,
                                                eTextAlignment::Left});
            }
        }
        // Takes the place of one more row under the last: with eleven controls its top is at 0.26
        // - 11 * 0.065 = -0.455. It is outside the items, so pointing at it chooses nothing.
        if (m_noticeText[0] != '\0' && m_menu.IsOnControls())
        {
            const float top = kItemsTop - static_cast<float>(items.size()) * layout.spacing;
            font.Submit(m_noticeText, sTextPlacement{layout.left, top, layout.height, frame.aspectRatio, eTextAlignment::Left});
        }
    }
}

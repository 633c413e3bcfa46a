/*
 * Keeps one row of keys and gamepad controls for each bindable action and changes rows under rules
 * that keep keys reserved for other uses out of them. TakeDefaults has to run first: it builds the
 * reserved tables that BindKey, BindGamepadButton and Set check, and the defaults that
 * ResetToDefaults copies back. Edits touch only the rows; the bindings in use change when
 * ApplyPlayerControls hands them over.
 */
#include "cPlayerControls.h"

#include <Logging/Logging.h>

#include <algorithm>

namespace tevrak
{
    namespace
    {
        using Input::eGamepadControl;
        using Input::eKey;
        using Input::GamepadControlBit;
        using Input::sKeyCombo;

        // The low bits of a control mask, one for each button; the bits above them are the stick
        // directions. With 4 buttons it would be (1 << 4) - 1 = 15.
        constexpr uint32_t kGamepadButtonBits = (uint32_t{1} << Input::kGamepadButtonCount) - 1;

        // Removes every key of the list for which isRemoved holds.
        template <typename tPredicate>
        void RemoveKeys(sBoundControls& controls, tPredicate&& isRemoved)
        {
            // The kept keys move to the front in their old order. Slots past the new count hold
            // leftovers, which GetKeys never returns.
            const auto end = std::remove_if(controls.keys, controls.keys + controls.keyCount, isRemoved);
            controls.keyCount = static_cast<uint8_t>(end - controls.keys);
        }

        bool HasKey(const sBoundControls& controls, const eKey key)
        {
            const auto keys = controls.GetKeys();
            return std::any_of(keys.begin(), keys.end(), [key](const sKeyCombo combo) { return combo.key == key; });
        }

        bool IsFightingAction(const eAction action)
        {
            // Relies on the order of the enum: an action inserted before Jump counts as a fighting
            // one too, and loses its player keys under layout B.
            return static_cast<int32_t>(action) <= static_cast<int32_t>(eAction::Jump);
        }
    }

    // The result must be compared with kNoRow before it is used as an index, as the other methods
    // take a row unchecked.
    size_t cPlayerControls::FindRow(const eAction action)
    {
        const auto found = std::find(std::begin(kBindableActions), std::end(kBindableActions), action);
        return found == std::end(kBindableActions) ? kNoRow : static_cast<size_t>(found - std::begin(kBindableActions));
    }

    void cPlayerControls::TakeDefaults(const Input::cKeyBindings& keyBindings,
                                       const Input::cGamepadBindings& gamepadBindings)
    {
        // Reservations are built afresh, so a second call doesn't keep those of the first.
        std::fill(std::begin(m_isKeyReserved), std::end(m_isKeyReserved), false);
        m_isKeyReserved[static_cast<uint8_t>(eKey::Enter)] = true;
        m_isKeyReserved[static_cast<uint8_t>(eKey::Backspace)] = true;
        m_reservedGamepadControls = GamepadControlBit(eGamepadControl::B);
        for (int32_t id = 0; id < kAllActionCount; ++id)
        {
            const auto action = static_cast<eAction>(id);
            // Menu actions reserve nothing here, so their other keys can also be bound to a listed
            // action.
            if (IsMenuAction(action) || FindRow(action) != kNoRow)
            {
                continue;
            }
            for (const sKeyCombo combo : keyBindings.GetKeys(id))
            {
                // Only the key counts, not its modifiers: a combo with a modifier reserves the
                // bare key as well.
                m_isKeyReserved[static_cast<uint8_t>(combo.key)] = true;
            }
            m_reservedGamepadControls |= gamepadBindings.GetControls(id);
        }
        for (size_t row = 0; row < kBindableActionCount; ++row)
        {
            const auto id = static_cast<int32_t>(kBindableActions[row]);
            const auto keys = keyBindings.GetKeys(id);
            sBoundControls& defaults = m_defaults[row];
            // Stops at 7 of the 8 slots, so 9 keys give the first 7. BindKey needs the free slot
            // when it adds a mouse button to a row full of keyboard keys, or the reverse.
            defaults.keyCount = static_cast<uint8_t>(std::min(keys.size(), kMaxBoundKeys - 1));
            std::copy_n(keys.begin(), defaults.keyCount, defaults.keys);
            defaults.gamepadControls = gamepadBindings.GetControls(id);
        }
        ResetToDefaults();
    }

    void cPlayerControls::ResetToDefaults()
    {
        std::copy(std::begin(m_defaults), std::end(m_defaults), std::begin(m_rows));
    }

    // Order and number both count: the same keys in another order are not the defaults. Gamepad
    // controls aren't compared.
    bool cPlayerControls::HasDefaultKeys(const size_t row) const
    {
        const auto keys = m_rows[row].GetKeys();
        const auto defaults = m_defaults[row].GetKeys();
        return std::equal(keys.begin(), keys.end(), defaults.begin(), defaults.end());
    }

    bool cPlayerControls::IsReservedKey(const eKey key) const
    {
        const auto index = static_cast<uint8_t>(key);
        // The range test comes first, so a key outside the table counts as reserved and is never
        // used as an index.
        return index >= Input::kKeyCount || m_isKeyReserved[index];
    }

    bool cPlayerControls::IsReservedGamepadControl(const eGamepadControl control) const
    {
        return static_cast<unsigned>(control) >= Input::kGamepadControlCount ||
               (m_reservedGamepadControls & GamepadControlBit(control)) != 0;
    }

    // Every refusal returns before the first change to a row. Binding D to a row with A and
    // MouseLeft drops A and leaves MouseLeft, D.
    sBindOutcome cPlayerControls::BindKey(const size_t row, const eKey key)
    {
        if (IsReservedKey(key))
        {
            return {eBindResult::Reserved};
        }
        const bool isMouse = IsMouseButton(key);
        const auto isSameKind = [isMouse](const sKeyCombo combo) { return IsMouseButton(combo.key) == isMouse; };
        sBoundControls& target = m_rows[row];
        const auto keys = target.GetKeys();
        // A row that has the key next to others of its kind goes on, so that binding it again
        // drops those others.
        if (HasKey(target, key) && std::count_if(keys.begin(), keys.end(), isSameKind) == 1)
        {
            return {eBindResult::Unchanged};
        }
        sBindOutcome outcome;
        for (size_t other = 0; other < kBindableActionCount; ++other)
        {
            if (other != row && HasKey(m_rows[other], key))
            {
                // Counts keys of both kinds: a row with one keyboard key and one mouse button can
                // still give up either.
                if (m_rows[other].keyCount == 1)
                {
                    return {eBindResult::OnlyKey, other};
                }
                outcome.takenFromRow = other;
            }
        }
        // The taking waits until the loop has looked at the other rows, since a later one could
        // still end in OnlyKey.
        if (outcome.takenFromRow != kNoRow)
        {
            RemoveKeys(m_rows[outcome.takenFromRow], [key](const sKeyCombo combo) { return combo.key == key; });
        }
        RemoveKeys(target, isSameKind);
        // There is room: the keys of this kind are gone, and those of the other kind number at
        // most 7.
        target.keys[target.keyCount++] = sKeyCombo{key};
        return outcome;
    }

    // Unlike BindKey, this can take the last button of another row, so OnlyKey is never returned.
    sBindOutcome cPlayerControls::BindGamepadButton(const size_t row, const eGamepadControl button)
    {
        if (static_cast<unsigned>(button) >= Input::kGamepadButtonCount || IsReservedGamepadControl(button))
        {
            return {eBindResult::Reserved};
        }
        const uint32_t bit = GamepadControlBit(button);
        sBoundControls& target = m_rows[row];
        // Equal only when this is the row's single button; stick directions are masked out and
        // don't matter.
        if ((target.gamepadControls & kGamepadButtonBits) == bit)
        {
            return {eBindResult::Unchanged};
        }
        sBindOutcome outcome;
        for (size_t other = 0; other < kBindableActionCount; ++other)
        {
            if (other != row && (m_rows[other].gamepadControls & bit) != 0)
            {
                m_rows[other].gamepadControls &= ~bit;
                outcome.takenFromRow = other;
            }
        }
        // Clears the button bits, then sets the new one, so the stick directions pass through.
        target.gamepadControls = (target.gamepadControls & ~kGamepadButtonBits) | bit;
        return outcome;
    }

    // The row is assigned only after all checks have passed, so a refused set leaves it as it was.
    bool cPlayerControls::Set(const size_t row, const sBoundControls& controls)
    {
        if (controls.keyCount == 0 || controls.keyCount >= kMaxBoundKeys)
        {
            return false;
        }
        const auto keys = controls.GetKeys();
        for (size_t i = 0; i < keys.size(); ++i)
        {
            // Each key is searched for among those before it, which compares every pair once: key
            // 2 against keys 0 and 1.
            if (keys[i].modifiers != Input::eModifier::None || IsReservedKey(keys[i].key) ||
                std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) !=
                    keys.begin() + static_cast<std::ptrdiff_t>(i))
            {
                return false;
            }
        }
        // The inverted mask covers the bits beyond the last control, so a number read in with
        // stray high bits is refused along with reserved ones.
        if ((controls.gamepadControls & (m_reservedGamepadControls | ~((uint32_t{1} << Input::kGamepadControlCount) - 1))) != 0)
        {
            return false;
        }
        m_rows[row] = controls;
        return true;
    }

    bool ApplyPlayerControls(const cPlayerControls& controls, const bool isLayoutB, Input::cKeyBindings& keyBindings,
                             Input::cGamepadBindings& gamepadBindings)
    {
        for (size_t row = 0; row < kBindableActionCount; ++row)
        {
            const eAction action = kBindableActions[row];
            const auto id = static_cast<int32_t>(action);
            const sBoundControls& bound = controls.Get(row);
            // Under layout B the rebind of a fighting action's keys is skipped and counts as no
            // failure; its gamepad controls are still applied below.
            const bool isKeyRebindFailed =
                !(isLayoutB && IsFightingAction(action)) && keyBindings.RebindAction(id, bound.GetKeys()).IsFailure();
            // Gamepad bindings that aren't loaded are passed over, so the keys can be applied
            // without them.
            if (isKeyRebindFailed ||
                (gamepadBindings.IsLoaded() && gamepadBindings.RebindAction(id, bound.gamepadControls).IsFailure()))
            {
                Logging::WriteError("Rebinding %s failed", GetActionName(action));
                return false;
            }
        }
        return true;
    }
}

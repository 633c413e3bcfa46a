/*
 * Turns sampled key states and counted presses into Pressed, Held and Released callbacks for
 * registered actions. Each Update first samples every key, then refreshes which actions still wait
 * for a release, and only then dispatches the actions in registration order. Sampling separates
 * presses the states showed from those they missed, and Dispatch merges both with the actions
 * another device holds or tapped. While callbacks run, m_isUpdating turns away the calls that
 * would change the actions or keys being walked.
 */
#include "cKeyBindings.h"

#include <algorithm>
#include <bit>
#include <new>

namespace tevrak::Input
{
    namespace
    {
        constexpr size_t kMaxKeysPerAction = 255;

        unsigned CountModifiers(eModifier modifiers)
        {
            return static_cast<unsigned>(std::popcount(static_cast<unsigned>(static_cast<uint8_t>(modifiers) & kAllModifierBits)));
        }

        // Clears the re-entry guard however Update is left, a callback's exception included.
        struct sUpdatingGuard
        {
            bool& isUpdating;
            ~sUpdatingGuard() { isUpdating = false; }
        };
    }

    cKeyBindings::cKeyBindings(const iKeyStateSource& keyStates) : m_keyStates(&keyStates) {}

    // The callback may be null: the action then keeps its state but reports nothing. Calls from
    // inside Update are refused because growing m_actions could move the action being dispatched.
    cResult cKeyBindings::RegisterAction(const char* name, int32_t id, ActionCallback callback, void* userData)
    {
        if (m_isUpdating || name == nullptr || name[0] == '\0')
        {
            return Results::Failure;
        }
        for (const auto& action : m_actions)
        {
            if (action.id == id || action.name == name)
            {
                return Results::Failure;
            }
        }
        try
        {
            sAction action;
            action.name = name;
            action.id = id;
            action.callback = callback;
            action.userData = userData;
            m_actions.push_back(std::move(action));
        }
        catch (const std::bad_alloc&)
        {
            return Results::OutOfMemory;
        }
        return Results::Success;
    }

    void cKeyBindings::Update(bool isWindowInForeground)
    {
        Update(isWindowInForeground, {});
    }

    void cKeyBindings::Update(bool isWindowInForeground, std::span<const int32_t> heldActionIds,
                              std::span<const int32_t> tappedActionIds)
    {
        if (m_isUpdating)
        {
            return;
        }
        m_isUpdating = true;
        m_hasUpdated = true;
        sUpdatingGuard guard{m_isUpdating};

        SampleKeys(isWindowInForeground);

        // Finished for all actions before the first Dispatch, because IsShadowed also looks at the
        // waiting flags of the other actions.
        for (auto& action : m_actions)
        {
            if (action.waitsForRelease)
            {
                action.waitsForRelease = IsAnyKeyDown(action.keys);
            }
        }

        for (auto& action : m_actions)
        {
            Dispatch(action, heldActionIds, tappedActionIds);
        }
    }

    // Fills the per-key arrays that Dispatch reads. A key marked in the background must be seen up
    // once in the foreground, and it still counts as up in the Update that sees this, so it can
    // act from the next one on.
    void cKeyBindings::SampleKeys(bool isWindowInForeground)
    {
        // Taken in the background too, so that no press made there counts once the window is back.
        const sKeyPresses presses = m_keyStates->TakePresses();
        for (unsigned key = 0; key < kKeyCount; ++key)
        {
            bool isDown = false;
            bool isPressShown = false;
            bool isCatchingUp = false;
            uint8_t unseenPresses = 0;
            if (!isWindowInForeground)
            {
                m_mustReleaseKey[key] = true;
                m_pressAheadLooks[key] = 0;
                m_isStateBehind[key] = false;
            }
            else
            {
                const bool isPhysicallyDown = m_keyStates->IsKeyDown(static_cast<eKey>(key));
                if (m_mustReleaseKey[key])
                {
                    // Its presses too wait for the release: the press that brought it down is one of them.
                    m_mustReleaseKey[key] = isPhysicallyDown;
                    m_pressAheadLooks[key] = 0;
                    m_isStateBehind[key] = false;
                }
                else
                {
                    isDown = isPhysicallyDown;
                    unseenPresses = presses.counts[key];
                    // Has to run before m_isKeyDown is written below, since it compares the new
                    // state with the one from the last Update.
                    TellPressesFromStates(key, isDown, isPressShown, isCatchingUp, unseenPresses);
                }
            }
            m_isKeyDown[key] = isDown;
            m_isPressShown[key] = isPressShown;
            m_isCatchingUp[key] = isCatchingUp;
            m_unseenPresses[key] = unseenPresses;
            // A key tapped between two Updates counts as down here although its state is up;
            // CountUnseenPresses needs that for modifiers.
            m_wasKeyDown[key] = isDown || unseenPresses > 0;
        }
    }

    // Keeps one physical press from being reported twice when its state and its count arrive in
    // different Updates. On entry unseenPresses is the count handed over; on return it holds only
    // the presses that the states did not show.
    void cKeyBindings::TellPressesFromStates(unsigned key, bool isDown, bool& isPressShown, bool& isCatchingUp,
                                             uint8_t& unseenPresses)
    {
        if (isDown && !m_isKeyDown[key])
        {
            if (m_isStateBehind[key])
            {
                // No new press is shown here, as its count was reported earlier. A further press
                // counted in this same Update stays in unseenPresses and is still reported.
                m_isStateBehind[key] = false;
                isCatchingUp = true;
            }
            else
            {
                isPressShown = true;
                // The count may come in this Update or the next. If neither brings one, the value
                // goes 2, 1, 0 and a later count is taken as a press of its own.
                m_pressAheadLooks[key] = 2;
            }
        }
        if (m_pressAheadLooks[key] > 0 && unseenPresses > 0)
        {
            // The state already shows one of the counted presses. A key pressed, released and held
            // again within one Update has a count of 2: one shown, one unseen.
            --unseenPresses;
            m_pressAheadLooks[key] = 0;
        }
        else if (m_pressAheadLooks[key] > 0)
        {
            --m_pressAheadLooks[key];
        }
        if (unseenPresses > 0 && !isDown)
        {
            m_isStateBehind[key] = true;
        }
    }

    // Works out the action's state from its keys and the other device, stores it, then reports. A
    // tap gives Pressed now and Released at the next Update. A key released and pressed again
    // between Updates gives Released, Pressed, Held.
    void cKeyBindings::Dispatch(sAction& action, std::span<const int32_t> heldActionIds,
                                std::span<const int32_t> tappedActionIds)
    {
        bool isActive = false;
        // Active through a key that was down all along (or the other device): presses of its other keys
        // change nothing, as they never did when the states showed them.
        bool isHeldByUnpressedKey = false;
        bool isPressShown = false;
        // Active only through keys whose states are catching up with presses already reported.
        bool isHeldOnlyByCatchingUp = true;
        unsigned unseenPresses = 0;
        // Waiting shuts out only the keys; the other device can still hold or tap the action.
        if (!action.waitsForRelease)
        {
            for (const auto combo : action.keys)
            {
                if (IsComboActive(combo))
                {
                    const auto key = static_cast<uint8_t>(combo.key);
                    isActive = true;
                    isHeldByUnpressedKey |= m_unseenPresses[key] == 0 && !m_isPressShown[key];
                    isPressShown |= m_isPressShown[key];
                    isHeldOnlyByCatchingUp &= m_isCatchingUp[key];
                }
                // The maximum, not the sum: two keys of one action tapped once each in the same
                // interval make one press.
                unseenPresses = std::max(unseenPresses, CountUnseenPresses(combo));
            }
        }
        const bool isTapped =
            std::find(tappedActionIds.begin(), tappedActionIds.end(), action.id) != tappedActionIds.end();
        if (isTapped)
        {
            unseenPresses = std::max(unseenPresses, 1u);
        }
        if (std::find(heldActionIds.begin(), heldActionIds.end(), action.id) != heldActionIds.end())
        {
            // The other device's states never lag its presses: holding a pending press, it was pressed anew.
            isActive = true;
            isPressShown |= action.isPressPending;
            isHeldByUnpressedKey |= !isTapped && !action.isPressPending;
            isHeldOnlyByCatchingUp = false;
        }

        // Whether the last event reported left the action pressed. A press whose key is up already (or whose
        // state lags) is pending: it is released at the next Update, unless its state holds it by then.
        bool isPressed = action.isActive;
        const bool wasPending = action.isPressPending;
        // The action never stopped being held, so only Held is reported below.
        if (isPressed && isActive && isHeldByUnpressedKey)
        {
            unseenPresses = 0;
            isPressShown = false;
        }
        // Stored before any callback, which may end the Update by an exception.
        action.isActive = isActive || unseenPresses > 0;
        action.isPressPending = !isActive && unseenPresses > 0;
        const auto report = [&action](eEvent event) {
            // The mask only silences the callback; the action's state moves on as if the event had
            // been delivered.
            if (action.callback != nullptr && (action.eventMask & EventBit(event)) != 0)
            {
                action.callback(action.id, event, action.userData);
            }
        };
        for (unsigned press = 0; press < unseenPresses; ++press)
        {
            if (isPressed)
            {
                report(eEvent::Released);
            }
            report(eEvent::Pressed);
            isPressed = true;
        }
        if (isActive)
        {
            // The states' own press is a new one after those they did not show or a pending one; after a hold
            // by another key or device it is not.
            if (isPressed && isPressShown && (unseenPresses > 0 || wasPending))
            {
                report(eEvent::Released);
                isPressed = false;
            }
            // If the state catches up only after the tap's Released has gone out, the action gets
            // Held without a second Pressed for the same press.
            if (!isPressed && !(isHeldOnlyByCatchingUp && unseenPresses == 0))
            {
                report(eEvent::Pressed);
            }
            report(eEvent::Held);
        }
        else if (isPressed && unseenPresses == 0)
        {
            report(eEvent::Released);
        }
    }

    // The span views the action's own list, so a RebindAction that replaces the keys leaves it
    // dangling.
    std::span<const sKeyCombo> cKeyBindings::GetKeys(const int32_t actionId) const
    {
        for (const auto& action : m_actions)
        {
            if (action.id == actionId)
            {
                return action.keys;
            }
        }
        return {};
    }

    void cKeyBindings::WaitForRelease()
    {
        if (m_isUpdating)
        {
            return;
        }
        for (unsigned key = 0; key < kKeyCount; ++key)
        {
            // Covers what the last Update saw: a key that came down since then is not included.
            // Keys already waiting go on waiting, though m_isKeyDown shows them as up.
            m_mustReleaseKey[key] = m_mustReleaseKey[key] || m_isKeyDown[key];
        }
    }

    cResult cKeyBindings::RebindAction(int32_t actionId, std::span<const sKeyCombo> keys)
    {
        // All checks come before the first change, so a refused call leaves the action as it was.
        if (m_isUpdating || keys.empty() || keys.size() > kMaxKeysPerAction)
        {
            return Results::Failure;
        }
        for (size_t i = 0; i < keys.size(); ++i)
        {
            if (!IsValidKeyCombo(keys[i]))
            {
                return Results::Failure;
            }
            for (size_t earlier = 0; earlier < i; ++earlier)
            {
                if (keys[earlier] == keys[i])
                {
                    return Results::Failure;
                }
            }
        }

        sAction* action = nullptr;
        for (auto& candidate : m_actions)
        {
            if (candidate.id == actionId)
            {
                action = &candidate;
                break;
            }
        }
        if (action == nullptr)
        {
            return Results::Failure;
        }
        // Returning here leaves waitsForRelease alone, so setting the same keys again doesn't
        // interrupt an action that is being held.
        if (std::equal(action->keys.begin(), action->keys.end(), keys.begin(), keys.end()))
        {
            return Results::Success;
        }
        try
        {
            // Copied before the swap, so the call also works when keys is a part of this action's
            // own list, as GetKeys hands out.
            std::vector<sKeyCombo> newKeys(keys.begin(), keys.end());
            action->keys.swap(newKeys);
        }
        catch (const std::bad_alloc&)
        {
            return Results::OutOfMemory;
        }
        // isActive is kept, so an action held by its old keys still gets its Released at the next
        // Update, unless the other device holds or taps it.
        action->waitsForRelease = IsAnyKeyDown(action->keys);
        return Results::Success;
    }

    // Leaves actionId untouched when no name matches.
    bool cKeyBindings::FindActionId(std::string_view name, int32_t& actionId) const
    {
        for (const auto& action : m_actions)
        {
            if (action.name == name)
            {
                actionId = action.id;
                return true;
            }
        }
        return false;
    }

    // Looks at the main key of each combination and ignores its modifiers, so holding Control
    // alone doesn't keep an action bound to Control+R waiting.
    bool cKeyBindings::IsAnyKeyDown(std::span<const sKeyCombo> keys) const
    {
        for (const auto combo : keys)
        {
            if (IsDown(combo.key))
            {
                return true;
            }
        }
        return false;
    }

    // Tests only the modifiers asked for; others may be down as well. A combination for Control is
    // met while Control and Shift are held, and one without modifiers is always met.
    bool cKeyBindings::AreModifiersDown(eModifier modifiers, const bool* keyDown)
    {
        const auto bits = static_cast<uint8_t>(modifiers);
        const auto isDown = [keyDown](eKey key) { return keyDown[static_cast<uint8_t>(key)]; };
        return ((bits & static_cast<uint8_t>(eModifier::Control)) == 0 || isDown(eKey::Control)) &&
               ((bits & static_cast<uint8_t>(eModifier::Shift)) == 0 || isDown(eKey::Shift)) &&
               ((bits & static_cast<uint8_t>(eModifier::Alt)) == 0 || isDown(eKey::Alt));
    }

    bool cKeyBindings::IsShadowed(sKeyCombo combo, const bool* keyDown) const
    {
        // A held combination with more modifiers on the same key takes the key for itself: Control+R held
        // must not also fire the action bound to R.
        const unsigned modifierCount = CountModifiers(combo.modifiers);
        for (const auto& action : m_actions)
        {
            if (action.waitsForRelease)
            {
                continue;
            }
            for (const auto other : action.keys)
            {
                // Strictly more, so a combination can't shadow itself, and Control+R and Shift+R
                // both fire when R is held with both modifiers.
                if (other.key == combo.key && CountModifiers(other.modifiers) > modifierCount &&
                    AreModifiersDown(other.modifiers, keyDown))
                {
                    return true;
                }
            }
        }
        return false;
    }

    bool cKeyBindings::IsComboActive(sKeyCombo combo) const
    {
        return IsDown(combo.key) && AreModifiersDown(combo.modifiers, m_isKeyDown) && !IsShadowed(combo, m_isKeyDown);
    }

    // Uses m_wasKeyDown for the modifiers and the shadowing alike, so a quick Control+R that is
    // already up counts for Control+R and not for R.
    unsigned cKeyBindings::CountUnseenPresses(sKeyCombo combo) const
    {
        // A modifier pressed and released with the key counts as held with it.
        const unsigned count = m_unseenPresses[static_cast<uint8_t>(combo.key)];
        if (count == 0 || !AreModifiersDown(combo.modifiers, m_wasKeyDown) || IsShadowed(combo, m_wasKeyDown))
        {
            return 0;
        }
        return count;
    }
}

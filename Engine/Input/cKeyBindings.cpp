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

    void cKeyBindings::Update(bool isWindowInForeground, std::span<const int32_t> heldActionIds)
    {
        if (m_isUpdating)
        {
            return;
        }
        m_isUpdating = true;
        m_hasUpdated = true;
        sUpdatingGuard guard{m_isUpdating};

        for (unsigned key = 0; key < kKeyCount; ++key)
        {
            bool isDown = false;
            if (!isWindowInForeground)
            {
                m_mustReleaseKey[key] = true;
            }
            else
            {
                const bool isPhysicallyDown = m_keyStates->IsKeyDown(static_cast<eKey>(key));
                if (m_mustReleaseKey[key])
                {
                    m_mustReleaseKey[key] = isPhysicallyDown;
                }
                else
                {
                    isDown = isPhysicallyDown;
                }
            }
            m_isKeyDown[key] = isDown;
        }

        for (auto& action : m_actions)
        {
            if (action.waitsForRelease)
            {
                action.waitsForRelease = IsAnyKeyDown(action.keys);
            }
        }

        for (auto& action : m_actions)
        {
            bool isActive = false;
            if (!action.waitsForRelease)
            {
                for (const auto combo : action.keys)
                {
                    if (IsComboActive(combo))
                    {
                        isActive = true;
                        break;
                    }
                }
            }
            if (!isActive)
            {
                isActive = std::find(heldActionIds.begin(), heldActionIds.end(), action.id) != heldActionIds.end();
            }
            const bool wasActive = action.isActive;
            action.isActive = isActive;
            if (action.callback == nullptr)
            {
                continue;
            }
            if (isActive)
            {
                if (!wasActive && (action.eventMask & EventBit(eEvent::Pressed)) != 0)
                {
                    action.callback(action.id, eEvent::Pressed, action.userData);
                }
                if ((action.eventMask & EventBit(eEvent::Held)) != 0)
                {
                    action.callback(action.id, eEvent::Held, action.userData);
                }
            }
            else if (wasActive && (action.eventMask & EventBit(eEvent::Released)) != 0)
            {
                action.callback(action.id, eEvent::Released, action.userData);
            }
        }
    }

    void cKeyBindings::WaitForRelease()
    {
        if (m_isUpdating)
        {
            return;
        }
        for (unsigned key = 0; key < kKeyCount; ++key)
        {
            m_mustReleaseKey[key] = m_mustReleaseKey[key] || m_isKeyDown[key];
        }
    }

    cResult cKeyBindings::RebindAction(int32_t actionId, std::span<const sKeyCombo> keys)
    {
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
        if (std::equal(action->keys.begin(), action->keys.end(), keys.begin(), keys.end()))
        {
            return Results::Success;
        }
        try
        {
            std::vector<sKeyCombo> newKeys(keys.begin(), keys.end());
            action->keys.swap(newKeys);
        }
        catch (const std::bad_alloc&)
        {
            return Results::OutOfMemory;
        }
        action->waitsForRelease = IsAnyKeyDown(action->keys);
        return Results::Success;
    }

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

    bool cKeyBindings::AreModifiersDown(eModifier modifiers) const
    {
        const auto bits = static_cast<uint8_t>(modifiers);
        return ((bits & static_cast<uint8_t>(eModifier::Control)) == 0 || IsDown(eKey::Control)) &&
               ((bits & static_cast<uint8_t>(eModifier::Shift)) == 0 || IsDown(eKey::Shift)) &&
               ((bits & static_cast<uint8_t>(eModifier::Alt)) == 0 || IsDown(eKey::Alt));
    }

    bool cKeyBindings::IsComboActive(sKeyCombo combo) const
    {
        if (!IsDown(combo.key) || !AreModifiersDown(combo.modifiers))
        {
            return false;
        }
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
                if (other.key == combo.key && CountModifiers(other.modifiers) > modifierCount &&
                    AreModifiersDown(other.modifiers))
                {
                    return false;
                }
            }
        }
        return true;
    }
}

/*
 * Puts the menu actions on key combinations that are compiled in. RegisterMenuActions hands its
 * table to RegisterFixedKeys, which takes the entries in order and gives each one first a
 * registration and then its keys. Other tables of fixed keys can go through the same function,
 * with a word of their own for the log.
 */
#include "MenuControls.h"

#include <Logging/Logging.h>

#include <span>

namespace tevrak
{
    namespace
    {
        using Input::eKey;
        using Input::sKeyCombo;

        // The key arrays have static storage, so the spans that kMenuKeys holds on them stay valid
        // for the whole run.
        constexpr sKeyCombo kUpKeys[] = {{eKey::Up}, {eKey::W}};
        constexpr sKeyCombo kDownKeys[] = {{eKey::Down}, {eKey::S}};
        constexpr sKeyCombo kLeftKeys[] = {{eKey::Left}, {eKey::A}};
        constexpr sKeyCombo kRightKeys[] = {{eKey::Right}, {eKey::D}};
        constexpr sKeyCombo kChooseKeys[] = {{eKey::Enter}, {eKey::Space}};
        constexpr sKeyCombo kBackKeys[] = {{eKey::Backspace}};

        constexpr sFixedKeys kMenuKeys[] = {
            {eAction::MenuUp, kUpKeys},         {eAction::MenuDown, kDownKeys},
            {eAction::MenuLeft, kLeftKeys},     {eAction::MenuRight, kRightKeys},
            {eAction::MenuChoose, kChooseKeys}, {eAction::MenuBack, kBackKeys},
        };
    }

    cResult RegisterMenuActions(Input::cKeyBindings& keyBindings, const Input::ActionCallback callback,
                                void* const userData)
    {
        return RegisterFixedKeys(keyBindings, kMenuKeys, "menu", callback, userData);
    }

    cResult RegisterFixedKeys(Input::cKeyBindings& keyBindings, const std::span<const sFixedKeys> actions,
                              const char* const kind, const Input::ActionCallback callback, void* const userData)
    {
        for (const sFixedKeys& actionKeys : actions)
        {
            const auto id = static_cast<int32_t>(actionKeys.action);
            const char* const name = GetActionName(actionKeys.action);
            cResult result = keyBindings.RegisterAction(name, id, callback, userData);
            // Keys are bound only after a successful registration. A failure of either step ends
            // in the check below, so one log line covers both.
            if (result.IsSuccess())
            {
                result = keyBindings.RebindAction(id, actionKeys.keys);
            }
            if (result.IsFailure())
            {
                Logging::WriteError("The %s action %s couldn't be bound to its keys", kind, name);
                // Actions bound before the failing one stay registered; nothing here undoes them.
                return result;
            }
        }
        return Results::Success;
    }
}

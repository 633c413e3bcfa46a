#include "MenuControls.h"

#include <Logging/Logging.h>

#include <span>

namespace tevrak
{
    namespace
    {
        using Input::eKey;
        using Input::sKeyCombo;

        constexpr sKeyCombo kUpKeys[] = {{eKey::Up}, {eKey::W}};
        constexpr sKeyCombo kDownKeys[] = {{eKey::Down}, {eKey::S}};
        constexpr sKeyCombo kLeftKeys[] = {{eKey::Left}, {eKey::A}};
        constexpr sKeyCombo kRightKeys[] = {{eKey::Right}, {eKey::D}};
        constexpr sKeyCombo kChooseKeys[] = {{eKey::Enter}, {eKey::Space}};
        constexpr sKeyCombo kBackKeys[] = {{eKey::Backspace}};

        struct sMenuKeys
        {
            eAction action;
            std::span<const sKeyCombo> keys;
        };
        constexpr sMenuKeys kMenuKeys[] = {
            {eAction::MenuUp, kUpKeys},         {eAction::MenuDown, kDownKeys},
            {eAction::MenuLeft, kLeftKeys},     {eAction::MenuRight, kRightKeys},
            {eAction::MenuChoose, kChooseKeys}, {eAction::MenuBack, kBackKeys},
        };
    }

    cResult RegisterMenuActions(Input::cKeyBindings& keyBindings, const Input::ActionCallback callback,
                                void* const userData)
    {
        for (const sMenuKeys& menuKeys : kMenuKeys)
        {
            const auto id = static_cast<int32_t>(menuKeys.action);
            const char* const name = GetActionName(menuKeys.action);
            cResult result = keyBindings.RegisterAction(name, id, callback, userData);
            if (result.IsSuccess())
            {
                result = keyBindings.RebindAction(id, menuKeys.keys);
            }
            if (result.IsFailure())
            {
                Logging::WriteError("The menu action %s couldn't be bound to its keys", name);
                return result;
            }
        }
        return Results::Success;
    }
}

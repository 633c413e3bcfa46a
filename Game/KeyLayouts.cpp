/*
 * Holds the two built-in key layouts as a constant table and rebinds the fighting actions from it,
 * row by row. The caller owns the flag that tells which layout is active.
 */
#include "KeyLayouts.h"

#include "eAction.h"

#include <Logging/Logging.h>

#include <span>

namespace tevrak
{
    namespace
    {
        using Input::eKey;
        using Input::sKeyCombo;

        // Layout A gives each action two keys or buttons, layout B one. Left and Right mean the
        // same move in both, and no key here stands for two different actions, so even a
        // half-finished swap can't give one key two of these meanings.
        constexpr sKeyCombo kLayoutAMoveLeft[] = {{eKey::A}, {eKey::Left}};
        constexpr sKeyCombo kLayoutAMoveRight[] = {{eKey::D}, {eKey::Right}};
        constexpr sKeyCombo kLayoutALightAttack[] = {{eKey::J}, {eKey::MouseLeft}};
        constexpr sKeyCombo kLayoutAHeavyAttack[] = {{eKey::K}, {eKey::MouseRight}};
        constexpr sKeyCombo kLayoutADodge[] = {{eKey::L}, {eKey::Shift}};
        constexpr sKeyCombo kLayoutAJump[] = {{eKey::Space}, {eKey::W}};
        constexpr sKeyCombo kLayoutBMoveLeft[] = {{eKey::Left}};
        constexpr sKeyCombo kLayoutBMoveRight[] = {{eKey::Right}};
        constexpr sKeyCombo kLayoutBLightAttack[] = {{eKey::Z}};
        constexpr sKeyCombo kLayoutBHeavyAttack[] = {{eKey::X}};
        constexpr sKeyCombo kLayoutBDodge[] = {{eKey::C}};
        constexpr sKeyCombo kLayoutBJump[] = {{eKey::Up}};

        // The spans own nothing; they point at the arrays above, which have to outlive the table.
        struct sLayoutRow
        {
            eAction action;
            std::span<const sKeyCombo> layoutA;
            std::span<const sKeyCombo> layoutB;
        };

        // Restart, SwapLayout and Quit keep the keys of the key-bindings asset in both layouts.
        constexpr sLayoutRow kLayoutTable[] = {
            {eAction::MoveLeft, kLayoutAMoveLeft, kLayoutBMoveLeft},
            {eAction::MoveRight, kLayoutAMoveRight, kLayoutBMoveRight},
            {eAction::LightAttack, kLayoutALightAttack, kLayoutBLightAttack},
            {eAction::HeavyAttack, kLayoutAHeavyAttack, kLayoutBHeavyAttack},
            {eAction::Dodge, kLayoutADodge, kLayoutBDodge},
            {eAction::Jump, kLayoutAJump, kLayoutBJump},
        };
    }

    bool SwapKeyLayout(Input::cKeyBindings& keyBindings, bool& isLayoutB)
    {
        // The target is worked out first and stored only after the last row, so a failed swap aims
        // at the same layout when tried again.
        const bool isTargetB = !isLayoutB;
        for (const sLayoutRow& row : kLayoutTable)
        {
            const auto id = static_cast<int32_t>(row.action);
            if (keyBindings.RebindAction(id, isTargetB ? row.layoutB : row.layoutA).IsFailure())
            {
                Logging::WriteError("Rebinding action %u failed", static_cast<unsigned>(id));
                return false;
            }
        }
        isLayoutB = isTargetB;
        Logging::WriteMessage("Switched to key layout %s", isLayoutB ? "B" : "A");
        return true;
    }
}

#pragma once

#include "eAction.h"

#include <Input/GamepadTypes.h>
#include <Input/InputTypes.h>
#include <Input/cGamepadBindings.h>
#include <Input/cKeyBindings.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace tevrak
{
    // The actions the player binds, in the order the controls menu lists them.
    inline constexpr eAction kBindableActions[] = {
        eAction::MoveLeft, eAction::MoveRight, eAction::LightAttack, eAction::HeavyAttack, eAction::Dodge,
        eAction::Jump,     eAction::Pause,     eAction::FrameStep,   eAction::FrameData,
    };
    inline constexpr size_t kBindableActionCount = std::size(kBindableActions);
    // What a row holds: a row read in has at most one fewer, so that binding a key of the other kind always has
    // room. More than the key-bindings asset gives any of these actions.
    inline constexpr size_t kMaxBoundKeys = 8;
    inline constexpr size_t kNoRow = SIZE_MAX;

    // One action's keys and mouse buttons (without modifiers) and its gamepad controls (bit k for control k).
    struct sBoundControls
    {
        Input::sKeyCombo keys[kMaxBoundKeys] = {};
        uint8_t keyCount = 0;
        uint32_t gamepadControls = 0;

        std::span<const Input::sKeyCombo> GetKeys() const { return {keys, keyCount}; }
    };

    enum class eBindResult : uint8_t
    {
        Bound,
        // The key or button is the action's already, and the only one of its kind.
        Unchanged,
        // One the menus, quit, the layout swap or another action outside the list keep for themselves.
        Reserved,
        // The only key another action has: moving it would leave that action without one.
        OnlyKey,
    };

    struct sBindOutcome
    {
        eBindResult result = eBindResult::Bound;
        size_t takenFromRow = kNoRow;  // the row the key or button was moved from, if it was
    };

    inline constexpr bool IsMouseButton(const Input::eKey key)
    {
        return key == Input::eKey::MouseLeft || key == Input::eKey::MouseRight || key == Input::eKey::MouseMiddle;
    }

    // The player's keys and gamepad controls of the bindable actions (the key layout A), by row of
    // kBindableActions, with the defaults they start from. Pure data: the game applies them to its bindings.
    class cPlayerControls
    {
    public:
        // The defaults and the current controls become those the bindings hold now; the keys and controls of the
        // other actions, Enter and Backspace (the menus' choose and cancel), and the gamepad's B (cancel) are
        // reserved. A bindable action with kMaxBoundKeys keys or more keeps the first ones.
        void TakeDefaults(const Input::cKeyBindings& keyBindings, const Input::cGamepadBindings& gamepadBindings);

        // Makes the key the row's only key of its kind (keyboard or mouse): a key another row has is moved from
        // it, unless it is that row's only key. Nothing changes unless the result is Bound.
        sBindOutcome BindKey(size_t row, Input::eKey key);
        // The same for a gamepad button (not a stick direction): it replaces the row's buttons, its stick
        // directions stay.
        sBindOutcome BindGamepadButton(size_t row, Input::eGamepadControl button);

        const sBoundControls& Get(size_t row) const { return m_rows[row]; }
        const sBoundControls& GetDefault(size_t row) const { return m_defaults[row]; }
        // Replaces the row's controls as a whole (the keys file); false, with nothing changed, for no keys,
        // kMaxBoundKeys or more, a repeated or reserved key, or a reserved gamepad control.
        bool Set(size_t row, const sBoundControls& controls);
        void ResetToDefaults();
        // Whether the row's keys are its defaults.
        bool HasDefaultKeys(size_t row) const;
        bool IsReservedKey(Input::eKey key) const;
        bool IsReservedGamepadControl(Input::eGamepadControl control) const;

        // The row of the action, or kNoRow.
        static size_t FindRow(eAction action);

    private:
        sBoundControls m_rows[kBindableActionCount];
        sBoundControls m_defaults[kBindableActionCount];
        bool m_isKeyReserved[Input::kKeyCount] = {};
        uint32_t m_reservedGamepadControls = 0;
    };

    // Gives the bindings the player's controls; under layout B the fighting actions keep that layout's keys.
    // False when a rebind failed (logged); the actions before it are rebound.
    bool ApplyPlayerControls(const cPlayerControls& controls, bool isLayoutB, Input::cKeyBindings& keyBindings,
                             Input::cGamepadBindings& gamepadBindings);
}

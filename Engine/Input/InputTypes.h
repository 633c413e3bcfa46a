#pragma once

#include <cstdint>

namespace tevrak::Input
{
    // Key codes as stored in key-bindings assets and accepted by RebindAction: 0 to 62.
    enum class eKey : uint8_t
    {
        Space = 0,
        A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
        Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
        Escape,
        Enter,
        Tab,
        Left,
        Right,
        Up,
        Down,
        MouseLeft,
        MouseRight,
        MouseMiddle,
        // The three modifier keys each mean either key of the pair.
        Control,
        Shift,
        Alt,
        // Added after the first 50, so that the codes of those stay what key bindings files hold.
        Period,
        F1,
        Backspace,
        // The replay's seek and speed keys.
        Comma,
        PageUp,
        PageDown,
        Home,
        LeftBracket,
        RightBracket,
        // The save states' keys.
        F5,
        F6,
        F7,
        F9,
        Count
    };
    inline constexpr unsigned kKeyCount = static_cast<unsigned>(eKey::Count);
    static_assert(kKeyCount == 63);

    // Bits of a key combination's modifiers: each named modifier key must be down with the key.
    enum class eModifier : uint8_t
    {
        None = 0,
        Control = 1,
        Shift = 2,
        Alt = 4,
    };
    inline constexpr uint8_t kAllModifierBits = 7;

    constexpr eModifier operator|(eModifier left, eModifier right)
    {
        return static_cast<eModifier>(static_cast<uint8_t>(left) | static_cast<uint8_t>(right));
    }

    // The kinds of events an action reports; an action's event mask has bit k set to receive kind k.
    enum class eEvent : uint8_t
    {
        Pressed = 0,
        Released = 1,
        Held = 2,
    };
    inline constexpr uint8_t kAllEventBits = 7;

    constexpr uint8_t EventBit(eEvent event) { return static_cast<uint8_t>(1u << static_cast<uint8_t>(event)); }

    // Two bytes, as in the asset: a key code and its modifier bits. Either may hold an invalid value when it
    // comes from outside; the loaders and RebindAction check it.
    struct sKeyCombo
    {
        eKey key = eKey::Space;
        eModifier modifiers = eModifier::None;

        constexpr bool operator==(const sKeyCombo&) const = default;
    };
    static_assert(sizeof(sKeyCombo) == 2);

    // A key code below 52 with modifier bits 0 to 7; the modifier keys themselves take no modifier bits.
    constexpr bool IsValidKeyCombo(sKeyCombo combo)
    {
        const auto key = static_cast<uint8_t>(combo.key);
        const auto modifiers = static_cast<uint8_t>(combo.modifiers);
        const bool isModifierKey = combo.key == eKey::Control || combo.key == eKey::Shift || combo.key == eKey::Alt;
        return key < kKeyCount && (modifiers & ~kAllModifierBits) == 0 && !(modifiers != 0 && isModifierKey);
    }

    // The index of an input of an input buffer that means "no input"; never a valid index.
    inline constexpr uint8_t kNoInput = 255;
}

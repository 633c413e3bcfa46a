#pragma once

#include <cstdint>
#include <string_view>

namespace tevrak::Input
{
    // What a gamepad mapping can bind to an action: the buttons of the usual controller layout (named by
    // position: A is the bottom face button, B the right, X the left, Y the top), then the four directions
    // of the left stick, which count once the stick leaves the mapping's dead zone, and the left trigger, which
    // counts once it is pulled past half its travel.
    enum class eGamepadControl : uint8_t
    {
        A = 0,
        B,
        X,
        Y,
        Back,
        Start,
        LeftStickPress,
        RightStickPress,
        LeftShoulder,
        RightShoulder,
        DPadUp,
        DPadDown,
        DPadLeft,
        DPadRight,
        LeftStickLeft,
        LeftStickRight,
        LeftStickUp,
        LeftStickDown,
        // Added after the first 18, so that the codes of those stay what mapping files hold.
        LeftTrigger,
        Count
    };
    inline constexpr unsigned kGamepadControlCount = static_cast<unsigned>(eGamepadControl::Count);
    // The controls below this one are buttons: bit k of sGamepadState::buttons is control k. The bit after them
    // is the left trigger's.
    inline constexpr unsigned kGamepadButtonCount = static_cast<unsigned>(eGamepadControl::LeftStickLeft);
    inline constexpr unsigned kLeftTriggerStateBit = kGamepadButtonCount;
    inline constexpr unsigned kGamepadStateBitCount = kGamepadButtonCount + 1;

    constexpr uint32_t GamepadControlBit(eGamepadControl control)
    {
        return uint32_t{1} << static_cast<unsigned>(control);
    }

    // The controls that the bits of sGamepadState::buttons (or pressedButtons) stand for.
    constexpr uint32_t GamepadStateBitsToControls(const uint16_t bits)
    {
        const uint32_t buttons = bits & ((uint32_t{1} << kGamepadButtonCount) - 1);
        const uint32_t trigger = (bits >> kLeftTriggerStateBit & 1u)
                                 << static_cast<unsigned>(eGamepadControl::LeftTrigger);
        return buttons | trigger;
    }

    // One sample of the gamepad that plays. The stick runs from -32768 to 32767 on each axis, with x to the
    // right and y up; a disconnected gamepad has nothing down and the stick at rest. The pressed buttons went
    // down since the sample before, whether or not they are still down: a button pressed and released between
    // two samples shows only there.
    struct sGamepadState
    {
        bool isConnected = false;
        uint16_t buttons = 0;
        int16_t leftStickX = 0;
        int16_t leftStickY = 0;
        uint16_t pressedButtons = 0;

        constexpr bool operator==(const sGamepadState&) const = default;
    };

    // The control's name as written in mapping sources ("A", "DPadLeft", "LeftStickRight", ...); "" for an
    // invalid code.
    const char* GetGamepadControlName(eGamepadControl control);

    // The control with exactly this name (case-sensitive), or eGamepadControl::Count when there is none.
    eGamepadControl FindGamepadControl(std::string_view name);
}

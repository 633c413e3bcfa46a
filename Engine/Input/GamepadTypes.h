#pragma once

#include <cstdint>
#include <string_view>

namespace tevrak::Input
{
    // What a gamepad mapping can bind to an action: the buttons of the usual controller layout (named by
    // position: A is the bottom face button, B the right, X the left, Y the top), then the four directions
    // of the left stick, which count once the stick leaves the mapping's dead zone. The left trigger counts as a
    // button once it is pulled past half its travel.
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
        LeftTrigger,
        LeftStickLeft,
        LeftStickRight,
        LeftStickUp,
        LeftStickDown,
        Count
    };
    inline constexpr unsigned kGamepadControlCount = static_cast<unsigned>(eGamepadControl::Count);
    // The controls below this one are buttons: bit k of sGamepadState::buttons is control k.
    inline constexpr unsigned kGamepadButtonCount = static_cast<unsigned>(eGamepadControl::LeftStickLeft);

    constexpr uint32_t GamepadControlBit(eGamepadControl control)
    {
        return uint32_t{1} << static_cast<unsigned>(control);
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

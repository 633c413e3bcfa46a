/*
 * Packs a gamepad state into one 64-bit word, so that a refresh and a take on different threads
 * each happen whole. From the lowest bit it holds 16 bits of buttons, 16 for each stick axis, the
 * connected bit and 15 for presses.
 */
#include "GamepadSnapshot.h"

namespace tevrak::Input
{
    namespace
    {
        constexpr uint64_t kConnectedBit = uint64_t{1} << 48;
        constexpr unsigned kPressedShift = 49;
        constexpr uint64_t kButtonBits = (uint64_t{1} << kGamepadStateBitCount) - 1;
        constexpr uint64_t kPressedBits = kButtonBits << kPressedShift;
        static_assert(kPressedShift + kGamepadStateBitCount <= 64);
    }

    void cGamepadSnapshot::Refresh(const sGamepadState& state)
    {
        const uint64_t packed = Pack(state);
        uint64_t old = m_packed.load(std::memory_order_relaxed);
        // A failed exchange reloads old and the new word is built again from it, so presses that
        // Take has just cleared do not come back.
        while (!m_packed.compare_exchange_weak(old, state.isConnected ? packed | (old & kPressedBits) : 0,
                                               std::memory_order_relaxed))
        {
        }
    }

    sGamepadState cGamepadSnapshot::Take()
    {
        // fetch_and returns the word from before the clearing; the held buttons and stick stay for
        // the next take.
        return Unpack(m_packed.fetch_and(~kPressedBits, std::memory_order_relaxed));
    }

    uint64_t cGamepadSnapshot::Pack(const sGamepadState& state)
    {
        if (!state.isConnected)
        {
            return 0;
        }
        // Through uint16_t first, since a negative stick value would otherwise sign-extend over
        // the bits above it.
        return kConnectedBit | state.buttons | uint64_t{static_cast<uint16_t>(state.leftStickX)} << 16 |
               uint64_t{static_cast<uint16_t>(state.leftStickY)} << 32 |
               (state.pressedButtons & kButtonBits) << kPressedShift;
    }

    sGamepadState cGamepadSnapshot::Unpack(uint64_t packed)
    {
        sGamepadState state;
        if ((packed & kConnectedBit) == 0)
        {
            return state;
        }
        state.isConnected = true;
        state.buttons = static_cast<uint16_t>(packed);
        state.leftStickX = static_cast<int16_t>(static_cast<uint16_t>(packed >> 16));
        state.leftStickY = static_cast<int16_t>(static_cast<uint16_t>(packed >> 32));
        state.pressedButtons = static_cast<uint16_t>((packed & kPressedBits) >> kPressedShift);
        return state;
    }
}

#pragma once

#include "GamepadTypes.h"

#include <atomic>
#include <cstdint>

namespace tevrak::Input
{
    // The gamepad's samples handed from the thread that reads the device to the loop thread, in one word so
    // that neither sees half of the other's work: the state of the last refresh, and every button pressed
    // since the loop thread last took a sample.
    class cGamepadSnapshot
    {
    public:
        // The reading thread: the state now; its pressed buttons join those not yet taken. A disconnected
        // state drops them.
        void Refresh(const sGamepadState& state);
        // The loop thread: the last refresh's state with the buttons pressed since the last take.
        sGamepadState Take();

        static uint64_t Pack(const sGamepadState& state);
        static sGamepadState Unpack(uint64_t packed);

    private:
        std::atomic<uint64_t> m_packed{0};
    };
}

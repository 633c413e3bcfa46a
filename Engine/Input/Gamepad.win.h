#pragma once

#include "iGamepadSource.h"

#include <windows.h>
#include <xinput.h>

#include <cstdint>

namespace tevrak::Input
{
    using XInputGetStateFunction = DWORD(WINAPI*)(DWORD userIndex, XINPUT_STATE* state);

    // Our state of one XInput gamepad report; XInput's stick y already points up.
    sGamepadState MakeGamepadState(const XINPUT_GAMEPAD& gamepad);

    // XInputGetState from the first XInput DLL that loads: xinput1_4.dll, xinput1_3.dll, xinput9_1_0.dll.
    // Null, and a line in the log, when there is none: the game then plays with the keyboard only.
    XInputGetStateFunction LoadXInput();

    // XInput reports no events, only states: the main thread polls it whenever no window message waits (about
    // once a millisecond while it waits for a frame), so that a button pressed and released between two frames
    // still counts; the system's gamepad source gives the loop thread what the polls saw. XInput is looked for
    // at the first poll, once the window's messages run, so that start-up never waits for it.
    void PollSystemGamepad();

    // The first connected XInput user index plays. It is asked about at every sample; while none plays, the four
    // slots are asked about only once a second, since asking about an empty slot is slow on Windows. A sample's
    // pressed buttons are those down now that were up at the sample before.
    class cXInputGamepad final : public iGamepadSource
    {
    public:
        static constexpr uint64_t kScanPeriodInMilliseconds = 1000;

        // getState may be null (no XInput: never connected); now gives a time in milliseconds.
        cXInputGamepad(XInputGetStateFunction getState, uint64_t (*now)()) : m_getState(getState), m_now(now) {}

        sGamepadState Sample() override;

    private:
        // The state now, pressed buttons aside.
        sGamepadState Poll();

        XInputGetStateFunction m_getState;
        uint64_t (*m_now)();
        DWORD m_userIndex = kNone;
        uint16_t m_lastButtons = 0;
        bool m_hasScanned = false;
        uint64_t m_nextScanTime = 0;

        static constexpr DWORD kNone = XUSER_MAX_COUNT;
    };
}

/*
 * Polls one XInput gamepad and hands its state to the loop thread. PollSystemGamepad loads XInput
 * on its first call, samples a cXInputGamepad and puts the result into s_snapshot, from which the
 * source returned by GetSystemGamepad takes it. Within a sample, Poll finds or reads the gamepad,
 * MakeGamepadState translates its report, and Sample works out the presses.
 */
#include "Gamepad.win.h"

#include "GamepadSnapshot.h"

#include <Logging/Logging.h>

#include <array>

namespace tevrak::Input
{
    namespace
    {
        // Past half of its travel (XInput's triggers run from 0 to 255).
        constexpr BYTE kTriggerDown = 128;

        // XInput's bit for each of our buttons but the trigger, in the order of eGamepadControl.
        constexpr std::array<WORD, kGamepadButtonCount> kXInputButtons = {
            XINPUT_GAMEPAD_A,
            XINPUT_GAMEPAD_B,
            XINPUT_GAMEPAD_X,
            XINPUT_GAMEPAD_Y,
            XINPUT_GAMEPAD_BACK,
            XINPUT_GAMEPAD_START,
            XINPUT_GAMEPAD_LEFT_THUMB,
            XINPUT_GAMEPAD_RIGHT_THUMB,
            XINPUT_GAMEPAD_LEFT_SHOULDER,
            XINPUT_GAMEPAD_RIGHT_SHOULDER,
            XINPUT_GAMEPAD_DPAD_UP,
            XINPUT_GAMEPAD_DPAD_DOWN,
            XINPUT_GAMEPAD_DPAD_LEFT,
            XINPUT_GAMEPAD_DPAD_RIGHT,
        };

        // The newest first; xinput1_3 comes only with the DirectX redistributable, xinput9_1_0 with Windows.
        constexpr const wchar_t* kXInputDlls[] = {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"};

        uint64_t GetMilliseconds() { return GetTickCount64(); }

        // Refreshed by the main thread's polls, taken by the loop thread.
        cGamepadSnapshot s_snapshot;

        class cSnapshotGamepad final : public iGamepadSource
        {
        public:
            sGamepadState Sample() override { return s_snapshot.Take(); }
        };
    }

    void PollSystemGamepad()
    {
        static bool s_isLoaded = false;
        static cXInputGamepad s_gamepad{nullptr, &GetMilliseconds};
        if (!s_isLoaded)
        {
            // Set whatever the load gives, so a failed search is not repeated at each poll; the
            // gamepad then holds a null function and stays disconnected.
            s_isLoaded = true;
            s_gamepad = cXInputGamepad(LoadXInput(), &GetMilliseconds);
        }
        s_snapshot.Refresh(s_gamepad.Sample());
    }

    // Leaves pressedButtons at 0, since one report cannot tell what changed; Sample fills it in.
    sGamepadState MakeGamepadState(const XINPUT_GAMEPAD& gamepad)
    {
        sGamepadState state;
        state.isConnected = true;
        for (unsigned button = 0; button < kXInputButtons.size(); ++button)
        {
            // XInput orders its bits differently: XINPUT_GAMEPAD_A is 0x1000 and becomes bit 0
            // here.
            if ((gamepad.wButtons & kXInputButtons[button]) != 0)
            {
                state.buttons = static_cast<uint16_t>(state.buttons | (1u << button));
            }
        }
        if (gamepad.bLeftTrigger >= kTriggerDown)
        {
            state.buttons = static_cast<uint16_t>(state.buttons | (1u << kLeftTriggerStateBit));
        }
        state.leftStickX = gamepad.sThumbLX;
        state.leftStickY = gamepad.sThumbLY;
        return state;
    }

    XInputGetStateFunction LoadXInput()
    {
        for (const wchar_t* dll : kXInputDlls)
        {
            HMODULE module = LoadLibraryW(dll);
            if (module == nullptr)
            {
                continue;
            }
            // Kept loaded for the rest of the process: the loop thread calls into it every frame.
            const FARPROC proc = GetProcAddress(module, "XInputGetState");
            if (proc != nullptr)
            {
                return reinterpret_cast<XInputGetStateFunction>(reinterpret_cast<void*>(proc));
            }
            // A DLL without the function is let go before the next one is tried.
            FreeLibrary(module);
        }
        Logging::WriteMessage("No XInput DLL was found (xinput1_4.dll, xinput1_3.dll, xinput9_1_0.dll), so "
                              "gamepads are off");
        return nullptr;
    }

    sGamepadState cXInputGamepad::Sample()
    {
        sGamepadState state = Poll();
        // Down now and up before: with 0b0011 last time and 0b0110 now, only 0b0100 is pressed. A
        // disconnected sample has no buttons, so one held while the gamepad reconnects counts as
        // pressed.
        state.pressedButtons = static_cast<uint16_t>(state.buttons & ~m_lastButtons);
        m_lastButtons = state.buttons;
        return state;
    }

    sGamepadState cXInputGamepad::Poll()
    {
        if (m_getState == nullptr)
        {
            return {};
        }
        XINPUT_STATE state{};
        if (m_userIndex != kNone)
        {
            // While this slot answers, the others are not asked about, so a second gamepad cannot
            // take over.
            if (m_getState(m_userIndex, &state) == ERROR_SUCCESS)
            {
                return MakeGamepadState(state.Gamepad);
            }
            Logging::WriteMessage("Gamepad disconnected: XInput user index %lu", m_userIndex);
            m_userIndex = kNone;
            // Another gamepad that is still connected takes over at once.
            m_hasScanned = false;
        }
        const uint64_t now = m_now();
        // A scan at 5000 ms that finds nothing sets the next for 6000; polls until then report a
        // disconnected gamepad without calling XInput. The flag lets the first scan, and the one
        // after a disconnect, ignore the time.
        if (m_hasScanned && now < m_nextScanTime)
        {
            return {};
        }
        m_hasScanned = true;
        m_nextScanTime = now + kScanPeriodInMilliseconds;
        // The lowest index that answers plays, which may be the slot just lost if it answers
        // again.
        for (DWORD userIndex = 0; userIndex < XUSER_MAX_COUNT; ++userIndex)
        {
            if (m_getState(userIndex, &state) == ERROR_SUCCESS)
            {
                m_userIndex = userIndex;
                Logging::WriteMessage("Gamepad connected: XInput user index %lu", userIndex);
                return MakeGamepadState(state.Gamepad);
            }
        }
        return {};
    }

    iGamepadSource& GetSystemGamepad()
    {
        static cSnapshotGamepad s_gamepad;
        return s_gamepad;
    }
}

/*
 * Feeds one SDL game controller's state to the loop thread. Events reach HandleGamepadEvent, which
 * opens and closes the controller and gathers presses between refreshes; RefreshGamepadSnapshot
 * then reads what is held now, adds those presses and publishes both through s_snapshot. The loop
 * thread gets them by calling Sample on the source that GetSystemGamepad returns. Presses handled
 * after a refresh reach the snapshot only with the next one.
 */
#include "Gamepad.sdl.h"

#include "GamepadSnapshot.h"
#include "iGamepadSource.h"

#include <Logging/Logging.h>
#include <Platform/LoadedLibraries.posix.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace tevrak::Input
{
    namespace
    {
        // Past half of its travel (SDL's triggers run from 0 to 32767).
        constexpr Sint16 kTriggerDown = 16384;

        // SDL's button for each of our buttons but the trigger, in the order of eGamepadControl.
        constexpr std::array<SDL_GameControllerButton, kGamepadButtonCount> kSdlButtons = {
            SDL_CONTROLLER_BUTTON_A,
            SDL_CONTROLLER_BUTTON_B,
            SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y,
            SDL_CONTROLLER_BUTTON_BACK,
            SDL_CONTROLLER_BUTTON_START,
            SDL_CONTROLLER_BUTTON_LEFTSTICK,
            SDL_CONTROLLER_BUTTON_RIGHTSTICK,
            SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
            SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
            SDL_CONTROLLER_BUTTON_DPAD_UP,
            SDL_CONTROLLER_BUTTON_DPAD_DOWN,
            SDL_CONTROLLER_BUTTON_DPAD_LEFT,
            SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
        };

        // Main thread only, apart from the snapshot.
        unsigned s_startCount = 0;
        SDL_GameController* s_controller = nullptr;
        // SDL's id of the open controller, -1 when none is open. Events are matched against it, so
        // those of other controllers are ignored.
        SDL_JoystickID s_instanceId = -1;
        // Kept for the disconnect message; a name longer than 127 characters is cut.
        char s_name[128] = {};
        uint16_t s_pressedButtons = 0;  // since the last refresh
        bool s_isLeftTriggerDown = false;  // as its motion events last said
        cGamepadSnapshot s_snapshot;

        class cSnapshotGamepad final : public iGamepadSource
        {
        public:
            // Taking clears the presses, so there can be only one reader: a second would take
            // presses away from the first.
            sGamepadState Sample() override { return s_snapshot.Take(); }
        };

        // Makes the controller at this device index the one that plays. Returns false, leaving the
        // statics as they were, when the device is no game controller or does not open. Call only
        // while none is open, or the handle held is overwritten without being closed.
        bool Open(int deviceIndex)
        {
            if (!SDL_IsGameController(deviceIndex))
            {
                return false;
            }
            SDL_GameController* const controller = SDL_GameControllerOpen(deviceIndex);
            if (controller == nullptr)
            {
                Logging::WriteError("SDL failed to open the game controller %d: %s", deviceIndex, SDL_GetError());
                return false;
            }
            const char* const name = SDL_GameControllerName(controller);
            std::snprintf(s_name, sizeof(s_name), "%s", name != nullptr ? name : "(unnamed controller)");
            s_controller = controller;
            // Device indices shift as devices come and go, while an instance id stays with one
            // connection, so later events are matched on the id.
            s_instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            Logging::WriteMessage("Gamepad connected: %s", s_name);
            return true;
        }

        // A device that fails to open is passed over for the next; the loop ends once Open has set
        // s_controller.
        void OpenFirstConnected()
        {
            const int count = SDL_NumJoysticks();
            for (int index = 0; index < count && s_controller == nullptr; ++index)
            {
                Open(index);
            }
        }

        void Close()
        {
            if (s_controller == nullptr)
            {
                return;
            }
            SDL_GameControllerClose(s_controller);
            s_controller = nullptr;
            s_instanceId = -1;
            // Presses not yet published must not count for the next controller, and a trigger
            // still marked as down would hide that controller's first pull.
            s_pressedButtons = 0;
            s_isLeftTriggerDown = false;
            // A default state is a disconnected one: nothing is held, and presses the loop thread
            // has not taken are dropped.
            s_snapshot.Refresh({});
        }

        // -(-32768) is 32768, one more than an int16_t holds, so that end of the axis becomes
        // 32767.
        int16_t Negate(int16_t value) { return value == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-value); }
    }

    void StartGamepads()
    {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        {
            Logging::WriteMessage("SDL failed to start its game controller support, so gamepads are off: %s",
                                  SDL_GetError());
            return;
        }
        // The device libraries SDL opened for its controllers.
        Platform::KeepLoadedLibraries();
        // Counted only after SDL has started, so that StopGamepads quits the subsystem once for
        // each start that worked.
        if (++s_startCount == 1)
        {
            OpenFirstConnected();
        }
    }

    void StopGamepads()
    {
        if (s_startCount == 0)
        {
            return;
        }
        // The last stop closes the controller while SDL's support is still running; the quit below
        // must come after it.
        if (--s_startCount == 0)
        {
            Close();
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void HandleGamepadEvent(const SDL_Event& event)
    {
        if (s_startCount == 0)
        {
            return;
        }
        if (event.type == SDL_CONTROLLERDEVICEADDED && s_controller == nullptr)
        {
            // For an added device, "which" is a device index, as Open expects; for a removed one
            // it is an instance id.
            Open(event.cdevice.which);
        }
        else if (event.type == SDL_CONTROLLERDEVICEREMOVED && s_controller != nullptr &&
                 event.cdevice.which == s_instanceId)
        {
            Logging::WriteMessage("Gamepad disconnected: %s", s_name);
            Close();
            // Close has to come first: the search runs only while s_controller is null.
            OpenFirstConnected();
        }
        else if (event.type == SDL_CONTROLLERBUTTONDOWN && s_controller != nullptr &&
                 event.cbutton.which == s_instanceId)
        {
            // Buttons outside the table, such as the guide button, have no bit and are dropped.
            const auto found = std::find(kSdlButtons.begin(), kSdlButtons.end(),
                                         static_cast<SDL_GameControllerButton>(event.cbutton.button));
            if (found != kSdlButtons.end())
            {
                s_pressedButtons = static_cast<uint16_t>(s_pressedButtons | 1u << (found - kSdlButtons.begin()));
            }
        }
        else if (event.type == SDL_CONTROLLERAXISMOTION && s_controller != nullptr &&
                 event.caxis.which == s_instanceId && event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        {
            const bool isDown = event.caxis.value >= kTriggerDown;
            // Only the step from up to down is a press: axis values of 10000, 20000 and 30000 in
            // turn count once, at 20000.
            if (isDown && !s_isLeftTriggerDown)
            {
                s_pressedButtons = static_cast<uint16_t>(s_pressedButtons | 1u << kLeftTriggerStateBit);
            }
            s_isLeftTriggerDown = isDown;
        }
    }

    void RefreshGamepadSnapshot()
    {
        if (s_controller == nullptr)
        {
            return;
        }
        sGamepadState state;
        // SDL can know of the unplugging before its removal event is handled here; the state then
        // stays at its defaults and the snapshot reads as disconnected.
        state.isConnected = SDL_GameControllerGetAttached(s_controller) == SDL_TRUE;
        if (state.isConnected)
        {
            for (unsigned button = 0; button < kSdlButtons.size(); ++button)
            {
                if (SDL_GameControllerGetButton(s_controller, kSdlButtons[button]) != 0)
                {
                    state.buttons = static_cast<uint16_t>(state.buttons | (1u << button));
                }
            }
            if (SDL_GameControllerGetAxis(s_controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= kTriggerDown)
            {
                state.buttons = static_cast<uint16_t>(state.buttons | (1u << kLeftTriggerStateBit));
            }
            state.leftStickX = SDL_GameControllerGetAxis(s_controller, SDL_CONTROLLER_AXIS_LEFTX);
            // SDL's y axis points down; ours points up.
            state.leftStickY = Negate(SDL_GameControllerGetAxis(s_controller, SDL_CONTROLLER_AXIS_LEFTY));
            // Emptied as it is read, so that each press is published once; the snapshot keeps it
            // until the loop thread takes it.
            state.pressedButtons = std::exchange(s_pressedButtons, uint16_t{0});
        }
        s_snapshot.Refresh(state);
    }

    iGamepadSource& GetSystemGamepad()
    {
        static cSnapshotGamepad s_gamepad;
        return s_gamepad;
    }
}

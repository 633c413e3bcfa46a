#pragma once

#include "GamepadTypes.h"
#include "cKeyBindings.h"

#include <Results/Results.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tevrak::Input
{
    // The controls of the state that are down: its buttons, and each stick direction pushed past the dead zone
    // (a value from 0 to 32766 on the stick's scale). Bit k is eGamepadControl k.
    uint32_t GetDownGamepadControls(const sGamepadState& state, uint16_t deadZone);

    // Turns a gamepad's state into the actions it holds, by a mapping loaded from a file. The key bindings
    // take those actions as held beside their own keys, so both devices deliver the same events.
    class cGamepadBindings
    {
    public:
        // Reads a gamepad mapping whose actions are all registered with the key bindings, all or nothing.
        // Logs nothing: on failure errorMessage (if given) holds the reason and the bindings stay as they were.
        cResult LoadMapping(const char* path, const cKeyBindings& keyBindings, std::string* errorMessage = nullptr);

        // Takes this frame's state. While the window is not in the foreground nothing is held, and a control
        // still down when it comes back counts only after it has been released. Allocates nothing.
        void Update(bool isWindowInForeground, const sGamepadState& state);

        // Every control down at the last Update counts again only once it has been released, as when the
        // window comes back to the foreground.
        void WaitForRelease();

        // The ids of the actions held at the last Update, in the mapping's order.
        std::span<const int32_t> GetHeldActions() const { return {m_heldActions.data(), m_heldCount}; }
        // The ids of the actions whose buttons were pressed since the Update before without the states showing
        // it (pressed and released, or released and pressed again), in the mapping's order.
        std::span<const int32_t> GetTappedActions() const { return {m_tappedActions.data(), m_tappedCount}; }

        // The controls bound to the action, bit k for eGamepadControl k; 0 for an action the mapping leaves out.
        uint32_t GetControls(int32_t actionId) const;
        // Gives an action of the key bindings new controls (0 for none) in place of the mapping's; a control
        // still down counts for it only once released. Results::Failure before a mapping is loaded or for
        // controls outside eGamepadControl; Results::OutOfMemory leaves the bindings as they were.
        cResult RebindAction(int32_t actionId, uint32_t controls);

        bool IsLoaded() const { return !m_bindings.empty(); }
        uint16_t GetDeadZone() const { return m_deadZone; }

    private:
        struct sBinding
        {
            int32_t actionId = 0;
            uint32_t controls = 0;  // bit k for eGamepadControl k
        };

        std::vector<sBinding> m_bindings;
        std::vector<int32_t> m_heldActions;    // as long as m_bindings, so Update never grows it
        std::vector<int32_t> m_tappedActions;  // as well
        size_t m_heldCount = 0;
        size_t m_tappedCount = 0;
        uint16_t m_deadZone = 0;
        uint32_t m_mustReleaseControls = 0;  // ignored until seen up once
        uint32_t m_countedControls = 0;      // down at the last Update
    };
}

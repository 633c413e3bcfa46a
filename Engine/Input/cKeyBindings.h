#pragma once

#include "InputTypes.h"
#include "iKeyStateSource.h"

#include <Results/Results.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tevrak::Input
{
    using ActionCallback = void (*)(int32_t actionId, eEvent event, void* userData);

    // Turns key states into events of named actions. Used by one thread at a time; callbacks run inside
    // Update, where every other operation of the object is refused.
    class cKeyBindings
    {
    public:
        // Reads the system's key states (whoever makes one links the input devices).
        cKeyBindings() : cKeyBindings(GetSystemKeyStates()) {}
        // Reads key states from the given source, which must outlive the object.
        explicit cKeyBindings(const iKeyStateSource& keyStates);

        // Results::Failure for an empty or absent name, an id or name already registered, or a call from
        // inside Update; Results::OutOfMemory leaves the actions unchanged. A new action has no keys and
        // receives every kind of event.
        cResult RegisterAction(const char* name, int32_t id, ActionCallback callback, void* userData);

        // Reads a key-bindings asset that lists every registered action once and gives each its keys and
        // event mask, all or nothing. Only allowed before the first Update. Logs nothing: on failure
        // errorMessage (if given) holds the reason; on success it is empty.
        cResult LoadBindings(const char* path, std::string* errorMessage = nullptr);

        // Samples the keys (only while the window is in the foreground) and calls each action's callback
        // with its Pressed, Held and Released events. A press the key states did not show (a key pressed and
        // released since the last Update, or released and pressed again) still reports Pressed, each after the
        // Released of the press before; Held follows only the states, and the Released of a press whose key is
        // up comes at the next Update. Does nothing when called from inside a callback. Allocates nothing.
        void Update(bool isWindowInForeground);
        // The same, with the actions that another device (a gamepad) holds now also counting as active: an
        // action is active while either its keys or the other device hold it. The tapped actions are those the
        // other device pressed and released since the last Update: each reports one press as a tapped key does.
        void Update(bool isWindowInForeground, std::span<const int32_t> heldActionIds,
                    std::span<const int32_t> tappedActionIds = {});

        // Gives an action new keys. An action whose new keys are partly down stays inactive until all of
        // them have been released. Results::Failure for invalid or repeated combinations, an empty list or
        // one of more than 255, an unknown id, or a call from inside Update.
        cResult RebindAction(int32_t actionId, std::span<const sKeyCombo> keys);

        // Every key down at the last Update counts again only once it has been released, as when the window
        // comes back to the foreground; refused from inside Update.
        void WaitForRelease();

        // The id of the action registered under exactly this name; false when there is none.
        bool FindActionId(std::string_view name, int32_t& actionId) const;
        // The pointer of the key states the bindings read.
        sPointer GetPointer() const { return m_keyStates->GetPointer(); }
        // The keys of the action with this id, in their order; empty for an unknown id.
        std::span<const sKeyCombo> GetKeys(int32_t actionId) const;
        // Whether the key went down at the last Update (the states showed it come down, or a press they did
        // not show), whatever it is bound to; a key waiting for its release did not.
        bool WasKeyPressed(eKey key) const
        {
            const auto index = static_cast<uint8_t>(key);
            return index < kKeyCount && (m_isPressShown[index] || m_unseenPresses[index] > 0);
        }

    private:
        struct sAction
        {
            std::string name;
            int32_t id = 0;
            std::vector<sKeyCombo> keys;
            bool isActive = false;
            ActionCallback callback = nullptr;
            void* userData = nullptr;
            uint8_t eventMask = kAllEventBits;
            bool waitsForRelease = false;  // stays inactive until none of its keys is down
            bool isPressPending = false;   // pressed by a press its states did not hold: released next
        };

        bool IsDown(eKey key) const { return m_isKeyDown[static_cast<uint8_t>(key)]; }
        bool IsAnyKeyDown(std::span<const sKeyCombo> keys) const;
        void SampleKeys(bool isWindowInForeground);
        void TellPressesFromStates(unsigned key, bool isDown, bool& isPressShown, bool& isCatchingUp,
                                   uint8_t& unseenPresses);
        void Dispatch(sAction& action, std::span<const int32_t> heldActionIds,
                      std::span<const int32_t> tappedActionIds);
        // keyDown is m_isKeyDown for the states now, m_wasKeyDown for the presses since the last Update.
        static bool AreModifiersDown(eModifier modifiers, const bool* keyDown);
        bool IsShadowed(sKeyCombo combo, const bool* keyDown) const;
        bool IsComboActive(sKeyCombo combo) const;
        unsigned CountUnseenPresses(sKeyCombo combo) const;
        cResult ParseBindings(const uint8_t* bytes, uint64_t size, std::vector<sAction>& workingCopy,
                              std::string* errorMessage) const;

        const iKeyStateSource* m_keyStates;
        std::vector<sAction> m_actions;  // registration order is the order of evaluation and callbacks
        bool m_isUpdating = false;
        bool m_hasUpdated = false;
        bool m_isKeyDown[kKeyCount] = {};
        bool m_mustReleaseKey[kKeyCount] = {};
        // Of the last Update: the presses the states did not show, whether the states showed a press of their
        // own (the key came down), whether the key came down only as its state caught up with a press already
        // taken, and whether the key was down at any moment.
        uint8_t m_unseenPresses[kKeyCount] = {};
        bool m_isPressShown[kKeyCount] = {};
        bool m_isCatchingUp[kKeyCount] = {};
        bool m_wasKeyDown[kKeyCount] = {};
        // The source's states and presses may each come before the other. The states showed the key's press
        // before it was handed over: a press handed over in this many more Updates is that one (the back ends
        // hand it over by the next look, and one never handed over must not take a later tap's place). A
        // press was handed over while the states showed the key up: the key's next coming down is that press's
        // state catching up, however late (Wine's key states can lag its messages by several frames).
        uint8_t m_pressAheadLooks[kKeyCount] = {};
        bool m_isStateBehind[kKeyCount] = {};
    };
}

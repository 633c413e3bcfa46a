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
        // with its Pressed, Held and Released events. Does nothing when called from inside a callback.
        // Allocates nothing.
        void Update(bool isWindowInForeground);
        // The same, with the actions that another device (a gamepad) holds now also counting as active: an
        // action is active while either its keys or the other device hold it.
        void Update(bool isWindowInForeground, std::span<const int32_t> heldActionIds);

        // Gives an action new keys. An action whose new keys are partly down stays inactive until all of
        // them have been released. Results::Failure for invalid or repeated combinations, an empty list or
        // one of more than 255, an unknown id, or a call from inside Update.
        cResult RebindAction(int32_t actionId, std::span<const sKeyCombo> keys);

        // Every key down at the last Update counts again only once it has been released, as when the window
        // comes back to the foreground; refused from inside Update.
        void WaitForRelease();

        // The id of the action registered under exactly this name; false when there is none.
        bool FindActionId(std::string_view name, int32_t& actionId) const;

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
        };

        bool IsDown(eKey key) const { return m_isKeyDown[static_cast<uint8_t>(key)]; }
        bool IsAnyKeyDown(std::span<const sKeyCombo> keys) const;
        bool AreModifiersDown(eModifier modifiers) const;
        bool IsComboActive(sKeyCombo combo) const;
        cResult ParseBindings(const uint8_t* bytes, uint64_t size, std::vector<sAction>& workingCopy,
                              std::string* errorMessage) const;

        const iKeyStateSource* m_keyStates;
        std::vector<sAction> m_actions;  // registration order is the order of evaluation and callbacks
        bool m_isUpdating = false;
        bool m_hasUpdated = false;
        bool m_isKeyDown[kKeyCount] = {};
        bool m_mustReleaseKey[kKeyCount] = {};
    };
}

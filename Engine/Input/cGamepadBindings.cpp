/*
 * Turns the state of a gamepad into lists of held and tapped actions. LoadMapping reads the
 * bindings from a binary asset and RebindAction changes them; both keep the two action lists as
 * long as the bindings, so that Update can fill them by index without allocating. Controls are
 * handled as bit masks throughout. Update remembers which controls counted last time, and
 * WaitForRelease and RebindAction use that to silence controls that are still down until they are
 * let go.
 */
#include "cGamepadBindings.h"

#include "InputAssetReading.h"

#include <Platform/FileContents.h>

#include <algorithm>
#include <new>
#include <string_view>

namespace tevrak::Input
{
    using AssetReading::Fail;
    using AssetReading::ReadU16;
    using AssetReading::sFileGuard;

    namespace
    {
        constexpr uint64_t kMappingHeaderSize = 10;
        // One byte for the length of the name and one for the number of controls; the name and
        // then the control codes follow.
        constexpr uint64_t kMappingRecordHeadSize = 2;
        constexpr uint16_t kMappingVersion = 1;
        constexpr AssetReading::sAssetHeader kMappingHeader = {"GPAD", kMappingVersion, kMappingHeaderSize,
                                                                "Truncated gamepad mapping header",
                                                                "Not a gamepad mapping (invalid magic)",
                                                                "Unsupported gamepad mapping version"};
        constexpr uint16_t kMaxDeadZone = 32766;  // the stick can still leave it
        constexpr uint32_t kAllControls = (uint32_t{1} << kGamepadControlCount) - 1;
    }

    uint32_t GetDownGamepadControls(const sGamepadState& state, uint16_t deadZone)
    {
        // Without a gamepad every control is up, so Update also ends any wait for a release.
        if (!state.isConnected)
        {
            return 0;
        }
        uint32_t controls = GamepadStateBitsToControls(state.buttons);
        const int32_t x = state.leftStickX;
        const int32_t y = state.leftStickY;
        const int32_t limit = deadZone;
        // The limit itself still belongs to the dead zone: with 8000, a stick at 8000 is at rest
        // and one at 8001 points right. A diagonal sets two controls.
        if (x < -limit)
        {
            controls |= GamepadControlBit(eGamepadControl::LeftStickLeft);
        }
        if (x > limit)
        {
            controls |= GamepadControlBit(eGamepadControl::LeftStickRight);
        }
        if (y > limit)
        {
            controls |= GamepadControlBit(eGamepadControl::LeftStickUp);
        }
        if (y < -limit)
        {
            controls |= GamepadControlBit(eGamepadControl::LeftStickDown);
        }
        return controls;
    }

    void cGamepadBindings::WaitForRelease()
    {
        // Affects the controls that counted in the last Update; one that was up then works at its
        // next press.
        m_mustReleaseControls |= m_countedControls;
    }

    void cGamepadBindings::Update(bool isWindowInForeground, const sGamepadState& state)
    {
        m_heldCount = 0;
        m_tappedCount = 0;
        if (!isWindowInForeground)
        {
            // Marks all controls, since their states are not looked at in the background. The
            // first Update back in the foreground drops those that are up, so a button held across
            // the switch does nothing until it is released and pressed again.
            m_mustReleaseControls = kAllControls;
            m_countedControls = 0;
            return;
        }
        const uint32_t down = GetDownGamepadControls(state, m_deadZone);
        // Kept from before the next line ends the waits: a press reported in the same Update as
        // the release must still be ignored.
        const uint32_t waitingControls = m_mustReleaseControls;
        m_mustReleaseControls &= down;
        const uint32_t counted = down & ~m_mustReleaseControls;
        // A press that brought a control down shows in the states; one of a control still waiting for its
        // release counts no more than the control does.
        const uint32_t unseenPresses =
            (state.isConnected ? GamepadStateBitsToControls(state.pressedButtons) : 0u) &
            ~(counted & ~m_countedControls) & ~waitingControls;
        // Stored only now, as the line above needs the previous value. A button tapped between two
        // updates is up here but has its pressed bit, so it is tapped; one newly held is only
        // held; one that counted before and was pressed again is both.
        m_countedControls = counted;
        for (const sBinding& binding : m_bindings)
        {
            if ((binding.controls & counted) != 0)
            {
                // Any one of the binding's controls is enough. Each binding adds at most one
                // entry, so the index stays within the list.
                m_heldActions[m_heldCount++] = binding.actionId;
            }
            if ((binding.controls & unseenPresses) != 0)
            {
                m_tappedActions[m_tappedCount++] = binding.actionId;
            }
        }
    }

    uint32_t cGamepadBindings::GetControls(const int32_t actionId) const
    {
        for (const sBinding& binding : m_bindings)
        {
            if (binding.actionId == actionId)
            {
                return binding.controls;
            }
        }
        // Also the result for an action that was rebound to no controls.
        return 0;
    }

    cResult cGamepadBindings::RebindAction(const int32_t actionId, const uint32_t controls)
    {
        // An empty mask is accepted and leaves the action without controls.
        if (!IsLoaded() || (controls & ~kAllControls) != 0)
        {
            return Results::Failure;
        }
        const auto binding = std::find_if(m_bindings.begin(), m_bindings.end(),
                                          [actionId](const sBinding& candidate) { return candidate.actionId == actionId; });
        if (binding != m_bindings.end())
        {
            binding->controls = controls;
        }
        else
        {
            try
            {
                // Update fills the lists in place: they grow with the bindings, here rather than there.
                m_heldActions.reserve(m_bindings.size() + 1);
                m_tappedActions.reserve(m_bindings.size() + 1);
                // Comes after both reservations, so that a failed allocation leaves the bindings
                // and the lists' sizes as they were.
                m_bindings.push_back({actionId, controls});
            }
            catch (const std::bad_alloc&)
            {
                return Results::OutOfMemory;
            }
            // Cannot allocate, as the room was reserved above, and so may stand outside the try
            // block.
            m_heldActions.resize(m_bindings.size());
            m_tappedActions.resize(m_bindings.size());
        }
        // A control that is down during the rebinding, perhaps because it was just chosen, must be
        // released before it triggers the action. The wait is per control, so other actions bound
        // to it pause as well.
        m_mustReleaseControls |= controls & m_countedControls;
        return Results::Success;
    }

    cResult cGamepadBindings::LoadMapping(const char* path, const cKeyBindings& keyBindings,
                                          std::string* errorMessage)
    {
        try
        {
            if (errorMessage != nullptr)
            {
                errorMessage->clear();
            }
            if (path == nullptr)
            {
                return Fail(errorMessage, "No gamepad mapping path");
            }
            sFileGuard file;
            if (const auto result = Platform::ReadFileContents(path, file.contents, errorMessage); result.IsFailure())
            {
                return result;
            }
            const auto* bytes = static_cast<const uint8_t*>(file.contents.data);
            const uint64_t size = file.contents.size;

            // Has to come before the reads at offsets 6 and 8, and before size - cursor below,
            // which rely on a complete header.
            if (const cResult result = AssetReading::CheckHeader(bytes, size, kMappingHeader, errorMessage);
                result.IsFailure())
            {
                return result;
            }
            const uint16_t deadZone = ReadU16(bytes + 6);
            if (deadZone > kMaxDeadZone)
            {
                return Fail(errorMessage, "Gamepad dead zone out of range");
            }
            const uint16_t count = ReadU16(bytes + 8);
            if (count == 0)
            {
                return Fail(errorMessage, "Gamepad mapping binds no action");
            }

            std::vector<sBinding> bindings;
            bindings.reserve(count);
            std::vector<std::string_view> namesSeen;
            namesSeen.reserve(count);
            uint64_t cursor = kMappingHeaderSize;
            for (unsigned record = 0; record < count; ++record)
            {
                // Written as a subtraction because cursor never exceeds size here: the checks of
                // each record keep it within the file.
                if (size - cursor < kMappingRecordHeadSize)
                {
                    return Fail(errorMessage, "Truncated gamepad binding");
                }
                const uint8_t nameLength = bytes[cursor];
                const uint8_t controlCount = bytes[cursor + 1];
                if (nameLength == 0 || controlCount == 0 || controlCount > kGamepadControlCount)
                {
                    return Fail(errorMessage, "Invalid gamepad binding lengths");
                }
                // The record's head is known to fit, so this cannot wrap below zero. Once it
                // passes, the name and controls can be read without further checks.
                if (size - cursor - kMappingRecordHeadSize < uint64_t{nameLength} + controlCount)
                {
                    return Fail(errorMessage, "Truncated action name or controls");
                }
                // A view into the file's bytes, not a copy, so the contents must stay in place as
                // long as namesSeen is used.
                const std::string_view actionName(
                    reinterpret_cast<const char*>(bytes + cursor + kMappingRecordHeadSize), nameLength);
                if (const cResult result = AssetReading::TakeActionName(actionName, namesSeen, errorMessage);
                    result.IsFailure())
                {
                    return result;
                }
                sBinding binding;
                if (!keyBindings.FindActionId(actionName, binding.actionId))
                {
                    return Fail(errorMessage, "Unregistered input action: ", actionName);
                }
                const uint8_t* controls = bytes + cursor + kMappingRecordHeadSize + nameLength;
                // Each code becomes one bit: codes 0 and 3 give the mask 9.
                for (unsigned c = 0; c < controlCount; ++c)
                {
                    if (controls[c] >= kGamepadControlCount)
                    {
                        return Fail(errorMessage, "Invalid gamepad control for action: ", actionName);
                    }
                    const uint32_t bit = uint32_t{1} << controls[c];
                    if ((binding.controls & bit) != 0)
                    {
                        return Fail(errorMessage, "Duplicate gamepad control for action: ", actionName);
                    }
                    binding.controls |= bit;
                }
                bindings.push_back(binding);
                // A name of 4 bytes with 2 controls takes 8 bytes, so a first record moves the
                // cursor from 10 to 18.
                cursor += kMappingRecordHeadSize + nameLength + controlCount;
            }
            if (cursor != size)
            {
                return Fail(errorMessage, "Unexpected trailing data in gamepad mapping");
            }

            // Both lists are allocated before the first swap. Any failure up to here leaves the
            // previous mapping in use, and the swaps themselves cannot fail.
            std::vector<int32_t> heldActions(bindings.size());
            std::vector<int32_t> tappedActions(bindings.size());
            m_bindings.swap(bindings);
            m_heldActions.swap(heldActions);
            m_tappedActions.swap(tappedActions);
            // The old counts belong to the replaced lists; the new ones hold nothing until the
            // next Update.
            m_heldCount = 0;
            m_tappedCount = 0;
            m_deadZone = deadZone;
            return Results::Success;
        }
        catch (const std::bad_alloc&)
        {
            if (errorMessage != nullptr)
            {
                // Running out of memory is reported by the result alone, without a text.
                errorMessage->clear();
            }
            return Results::OutOfMemory;
        }
    }
}

#include "cKeyBindings.h"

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
        constexpr uint64_t kBindingsHeaderSize = 10;
        constexpr uint64_t kBindingsRecordHeadSize = 3;
        constexpr uint16_t kBindingsVersion = 2;
        constexpr AssetReading::sAssetHeader kBindingsHeader = {"INPT", kBindingsVersion, kBindingsHeaderSize,
                                                                 "Truncated input header",
                                                                 "Not an input asset (invalid magic)",
                                                                 "Unsupported input asset version"};
        constexpr uint16_t kPlatform = 1;
        constexpr const char* kOutOfMemoryMessage = "Out of memory loading input bindings";
    }

    cResult cKeyBindings::LoadBindings(const char* path, std::string* errorMessage)
    {
        try
        {
            if (errorMessage != nullptr)
            {
                errorMessage->clear();
            }
            // Before the first Update no action has been active and no event has been sent, so
            // replacing the actions can't lose a Released event.
            if (path == nullptr || m_isUpdating || m_hasUpdated)
            {
                if (errorMessage != nullptr)
                {
                    *errorMessage = "LoadBindings requires a path and must run before the first Update";
                }
                return Results::Failure;
            }

            sFileGuard file;
            if (const auto result = Platform::ReadFileContents(path, file.contents, errorMessage); result.IsFailure())
            {
                return result;
            }

            // ParseBindings is const and writes only to this copy, so an error or exception
            // halfway through the file leaves m_actions intact.
            std::vector<sAction> workingCopy;
            const auto result = ParseBindings(static_cast<const uint8_t*>(file.contents.data), file.contents.size,
                                              workingCopy, errorMessage);
            if (result.IsSuccess())
            {
                // Swapping allocates nothing, so there is no way to fail between the old actions
                // and the new ones.
                m_actions.swap(workingCopy);
            }
            return result;
        }
        catch (const std::bad_alloc&)
        {
            // Storing the message may need memory as well. If that fails, the message is left
            // empty and the result alone tells the reason; no bad_alloc leaves the function.
            if (errorMessage != nullptr)
            {
                try
                {
                    *errorMessage = kOutOfMemoryMessage;
                }
                catch (const std::bad_alloc&)
                {
                    errorMessage->clear();
                }
            }
            return Results::OutOfMemory;
        }
    }

    cResult cKeyBindings::ParseBindings(const uint8_t* bytes, uint64_t size, std::vector<sAction>& workingCopy,
                                        std::string* errorMessage) const
    {
        if (const cResult result = AssetReading::CheckHeader(bytes, size, kBindingsHeader, errorMessage);
            result.IsFailure())
        {
            return result;
        }
        if (ReadU16(bytes + 6) != kPlatform)
        {
            return Fail(errorMessage, "Unsupported input asset platform");
        }
        const uint16_t count = ReadU16(bytes + 8);
        if (count == 0 || count != m_actions.size())
        {
            return Fail(errorMessage, "Asset action count does not match registered actions");
        }

        workingCopy = m_actions;
        std::vector<std::string_view> namesSeen;
        namesSeen.reserve(count);

        uint64_t cursor = kBindingsHeaderSize;
        for (unsigned record = 0; record < count; ++record)
        {
            if (size - cursor < kBindingsRecordHeadSize)
            {
                return Fail(errorMessage, "Truncated action record");
            }
            const uint8_t nameLength = bytes[cursor];
            const uint8_t keyCount = bytes[cursor + 1];
            const uint8_t eventMask = bytes[cursor + 2];
            if (nameLength == 0 || keyCount == 0 || eventMask == 0 || (eventMask & ~kAllEventBits) != 0)
            {
                return Fail(errorMessage, "Invalid action lengths or event mask");
            }
            const uint64_t bodySize = nameLength + 2u * keyCount;
            if (size - cursor - kBindingsRecordHeadSize < bodySize)
            {
                return Fail(errorMessage, "Truncated action name or keys");
            }

            const auto* name = reinterpret_cast<const char*>(bytes + cursor + kBindingsRecordHeadSize);
            const std::string_view actionName(name, nameLength);
            if (const cResult result = AssetReading::TakeActionName(actionName, namesSeen, errorMessage);
                result.IsFailure())
            {
                return result;
            }

            const auto action = std::find_if(workingCopy.begin(), workingCopy.end(),
                                             [&](const sAction& candidate) { return candidate.name == actionName; });
            if (action == workingCopy.end())
            {
                return Fail(errorMessage, "Unregistered input action: ", actionName);
            }
            action->keys.clear();
            action->eventMask = eventMask;
            action->isActive = false;

            const uint8_t* keys = bytes + cursor + kBindingsRecordHeadSize + nameLength;
            for (unsigned k = 0; k < keyCount; ++k)
            {
                const sKeyCombo combo{static_cast<eKey>(keys[2 * k]), static_cast<eModifier>(keys[2 * k + 1])};
                if (!IsValidKeyCombo(combo))
                {
                    return Fail(errorMessage, "Invalid key for action: ", actionName);
                }
                if (std::find(action->keys.begin(), action->keys.end(), combo) != action->keys.end())
                {
                    return Fail(errorMessage, "Duplicate key for action: ", actionName);
                }
                action->keys.push_back(combo);
            }
            cursor += kBindingsRecordHeadSize + bodySize;
        }

        if (cursor != size)
        {
            return Fail(errorMessage, "Unexpected trailing data in input asset");
        }
        return Results::Success;
    }
}

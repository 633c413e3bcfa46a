#pragma once

#include <Input/cKeyBindings.h>
#include <Platform/FileContents.h>
#include <Tools/LittleEndian.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tevrak::test
{
    // Key states and presses set by the test; counts the queries the bindings make.
    class cFakeKeyStates final : public Input::iKeyStateSource
    {
    public:
        bool IsKeyDown(Input::eKey key) const override
        {
            // Counted in a const method, which is why queryCount is mutable.
            ++queryCount;
            return isDown[static_cast<uint8_t>(key)];
        }

        Input::sKeyPresses TakePresses() const override { return std::exchange(presses, {}); }

        // One more press of each key, to be taken with the next look.
        void CountPresses(std::initializer_list<Input::eKey> keys)
        {
            for (const auto key : keys)
            {
                ++presses.counts[static_cast<uint8_t>(key)];
            }
        }

        void Set(std::initializer_list<Input::eKey> keys, bool down)
        {
            for (const auto key : keys)
            {
                isDown[static_cast<uint8_t>(key)] = down;
            }
        }
        void Press(std::initializer_list<Input::eKey> keys) { Set(keys, true); }
        void Release(std::initializer_list<Input::eKey> keys) { Set(keys, false); }

        std::array<bool, Input::kKeyCount> isDown = {};
        mutable Input::sKeyPresses presses;
        mutable int queryCount = 0;
    };

    using tEvent = std::pair<int32_t, Input::eEvent>;
    // The game's actions by id, as its key-bindings asset and gamepad mapping name them.
    inline constexpr const char* kGameActionNames[] = {"MoveLeft", "MoveRight",  "LightAttack", "HeavyAttack",
                                                       "Dodge",    "Jump",       "Restart",     "SwapLayout",
                                                       "Quit",     "Pause",      "FrameStep",   "FrameData",
                                                       "StepBack", "SaveState",  "LoadState",   "PreviousStateSlot",
                                                       "NextStateSlot"};

    inline constexpr auto Pressed = Input::eEvent::Pressed;
    inline constexpr auto Released = Input::eEvent::Released;
    inline constexpr auto Held = Input::eEvent::Held;

    // What the file loader of this back end says when it cannot read the file (the system's own words).
    inline std::string FileLoaderMessage(const char* path)
    {
        // Makes the same failing read as the code under test and returns its message, so
        // expectations don't depend on the system's wording. The path must be one that can't be
        // read.
        Platform::sFileContents contents;
        std::string message;
        Platform::ReadFileContents(path, contents, &message);
        contents.Release();
        return message;
    }

    // The events of every callback, in the order they came.
    struct sEventLog
    {
        std::vector<tEvent> events;

        // Static so that it can serve as a plain callback. userData must be the address of an
        // sEventLog, and that log has to stay in place for as long as the bindings may call back.
        static void Record(int32_t id, Input::eEvent event, void* userData)
        {
            static_cast<sEventLog*>(userData)->events.emplace_back(id, event);
        }

        // The events since the last call.
        std::vector<tEvent> Take() { return std::exchange(events, {}); }
    };

    // Registers the game's actions as the game does, by their ids, each event recorded in the log.
    inline void RegisterTheGameActions(Input::cKeyBindings& bindings, sEventLog& log)
    {
        for (int32_t id = 0; id < static_cast<int32_t>(std::size(kGameActionNames)); ++id)
        {
            ASSERT_EQ(bindings.RegisterAction(kGameActionNames[id], id, &sEventLog::Record, &log), Results::Success);
        }
    }

    // The replay's take-over, which the game registers on a fixed key after loading the key bindings and before
    // the gamepad mapping, which binds it too; under an id of its own after the asset's actions.
    inline constexpr int32_t kTakeOverActionId = 100;
    inline void RegisterTheTakeOver(Input::cKeyBindings& bindings, sEventLog& log)
    {
        ASSERT_EQ(bindings.RegisterAction("TakeOver", kTakeOverActionId, &sEventLog::Record, &log), Results::Success);
    }

    // Bytes of a key-bindings asset, built record by record.
    struct sAssetBytes
    {
        std::string bytes;

        // The header is 10 bytes: magic, version, platform, count. The count isn't checked against
        // the records that follow.
        static sAssetBytes WithHeader(uint16_t count, uint16_t version = 2, uint16_t platform = 1,
                                      const char* magic = "INPT")
        {
            sAssetBytes asset;
            asset.bytes.append(magic, 4);
            asset.U16(version).U16(platform).U16(count);
            return asset;
        }

        sAssetBytes& U16(uint16_t value)
        {
            Tools::AppendU16(bytes, value);
            return *this;
        }

        sAssetBytes& Record(const std::string& name, uint8_t eventMask,
                            std::initializer_list<std::pair<uint8_t, uint8_t>> keys)
        {
            // A record starts with name length, key count and event mask, one byte each; then come
            // the name without a terminator and two bytes per key, its code and its modifiers. The
            // lengths are cut to a byte, so they hold at most 255.
            bytes.push_back(static_cast<char>(name.size()));
            bytes.push_back(static_cast<char>(keys.size()));
            bytes.push_back(static_cast<char>(eventMask));
            bytes += name;
            for (const auto& [key, modifiers] : keys)
            {
                bytes.push_back(static_cast<char>(key));
                bytes.push_back(static_cast<char>(modifiers));
            }
            return *this;
        }

        sAssetBytes& Raw(std::initializer_list<uint8_t> raw)
        {
            for (const auto byte : raw)
            {
                bytes.push_back(static_cast<char>(byte));
            }
            return *this;
        }
    };

    inline constexpr uint8_t Code(Input::eKey key) { return static_cast<uint8_t>(key); }
}

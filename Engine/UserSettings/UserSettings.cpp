/*
 * Loads the player's settings once, on first use, and hands them out from memory afterwards. The
 * first getter or save calls LoadIfNeeded, which has the file run and ReadSettings check each
 * global against its row of kSettings and note the outcome in s_readings. A getter returns the
 * load's failure if there was one, otherwise the outcome of its own setting, and it writes to the
 * caller's variable only on success. The table, the readings and eSetting share one index, so
 * their order must match.
 */
#include "UserSettings.h"

#include "SettingsChunk.h"
#include "UserSettings.internal.h"
#include "UserSettings.test.h"

#include <Logging/Logging.h>

#include <lua.hpp>

namespace tevrak::UserSettings
{
    namespace
    {
        enum class eKind : uint8_t
        {
            // An integer from 1 to the row's largest; leaving it out is reported like any other wrong value.
            PositiveInteger,
            // true or false; leaving it out is the usual case and needs no message.
            Switch,
            // An integer from 1 to the row's largest, or nothing at all: leaving it out turns it off unremarked.
            OptionalPositiveInteger,
            // An integer from the row's smallest to its largest, or nothing at all: leaving it out keeps the
            // default unremarked.
            OptionalInteger,
        };

        struct sSetting
        {
            const char* name;         // the global the file assigns
            eKind kind;
            const char* description;  // how the log names it
            // Not to be negative: the messages print it as unsigned, and GetInteger hands values
            // out as uint16_t.
            lua_Integer smallest;     // the integer kinds only
            // At most 65535, the most a uint16_t holds; a larger value would pass the check and be
            // cut when GetInteger hands it out.
            lua_Integer largest;
        };

        // A row per eSetting, in its order. A setting has no default here: a getter leaves the caller's value
        // alone unless the file set this one well.
        constexpr sSetting kSettings[] = {
            {"resolutionWidth", eKind::PositiveInteger, "resolution width", 1, 65535},
            {"resolutionHeight", eKind::PositiveInteger, "resolution height", 1, 65535},
            {"recordReplays", eKind::Switch, "recording of replays", 0, 0},
            {"frameData", eKind::Switch, "frame-data display", 0, 0},
            {"maxFrameRate", eKind::OptionalPositiveInteger, "frame-rate cap", 1, 1000},
            {"sound", eKind::Switch, "sound", 0, 0},
            {"soundVolume", eKind::OptionalInteger, "sound volume", 0, 100},
            {"vsync", eKind::Switch, "vertical sync", 0, 0},
            {"fullscreen", eKind::Switch, "full screen", 0, 0},
        };
        constexpr size_t kSettingCount = sizeof(kSettings) / sizeof(kSettings[0]);
        // Compares only the number of rows: two swapped rows would still compile and give each
        // setting the other's value. A setting added after FullScreen has to take its place here.
        static_assert(static_cast<size_t>(eSetting::FullScreen) + 1 == kSettingCount);

        struct sReading
        {
            // Stays Failure for a setting the file leaves out without remark, so its getter
            // reports failure and the caller keeps its own default.
            cResult result = Results::Failure;
            // A switch is kept as 1 or 0.
            lua_Integer value = 0;
        };

        // Undefined means that the file hasn't been run yet; any other value is final for the run.
        cResult s_loadResult = Results::Undefined;
        sReading s_readings[kSettingCount];
        void ReadInteger(lua_State* const luaState, const sSetting& setting, sReading& reading)
        {
            // True only for a number Lua holds as an integer: 50.0 and "50" are both refused, and
            // so is nil, which is how a missing PositiveInteger comes to be reported.
            if (!lua_isinteger(luaState, -1))
            {
                reading.result = Results::InvalidFile;
                Logging::WriteMessage("The user settings file %s specifies a %s for %s instead of an integer",
                                      kFileName, lua_typename(luaState, lua_type(luaState, -1)), setting.name);
                return;
            }
            const lua_Integer value = lua_tointeger(luaState, -1);
            // Only the wording differs from the next case: a frame-rate cap of 0 is called
            // non-positive, while a sound volume of -5 is called smaller than the minimum of 0.
            if (value < setting.smallest && setting.smallest == 1)
            {
                reading.result = Results::InvalidFile;
                Logging::WriteMessage("The user settings file %s specifies a non-positive %s (%lld)", kFileName,
                                      setting.description, static_cast<long long>(value));
            }
            else if (value < setting.smallest)
            {
                reading.result = Results::InvalidFile;
                Logging::WriteMessage("The user settings file %s specifies a %s (%lld) that is smaller than the "
                                      "minimum (%u)",
                                      kFileName, setting.description, static_cast<long long>(value),
                                      static_cast<unsigned>(setting.smallest));
            }
            else if (value > setting.largest)
            {
                reading.result = Results::InvalidFile;
                Logging::WriteMessage("The user settings file %s specifies a %s (%lld) that is bigger than the "
                                      "maximum (%u)",
                                      kFileName, setting.description, static_cast<long long>(value),
                                      static_cast<unsigned>(setting.largest));
            }
            else
            {
                reading.value = value;
                reading.result = Results::Success;
                Logging::WriteMessage("User settings defined %s of %u", setting.description,
                                      static_cast<unsigned>(value));
            }
        }

        void ReadSwitch(lua_State* const luaState, const sSetting& setting, sReading& reading)
        {
            // The type is checked first because in Lua everything but false and nil counts as
            // true: "sound = 0" would otherwise turn the sound on. For nil the reading is left as
            // it was.
            const int type = lua_type(luaState, -1);
            if (type == LUA_TBOOLEAN)
            {
                const bool isOn = lua_toboolean(luaState, -1) != 0;
                reading.value = isOn ? 1 : 0;
                reading.result = Results::Success;
                Logging::WriteMessage("User settings turned the %s %s", setting.description, isOn ? "on" : "off");
            }
            else if (type != LUA_TNIL)
            {
                reading.result = Results::InvalidFile;
                Logging::WriteMessage("The user settings file %s specifies a %s for %s instead of true or false",
                                      kFileName, lua_typename(luaState, type), setting.name);
            }
        }

        // Succeeds even when some settings are wrong. Each failure stays in its own reading, so a
        // bad sound volume doesn't cost the player the resolution.
        cResult ReadSettings(lua_State* const luaState)
        {
            // One slot is enough: lua_gettable puts the value where the name was, and the pop at
            // the end of each round frees it.
            if (!lua_checkstack(luaState, 1))
            {
                Logging::WriteError("Lua can't allocate enough stack space to read each user setting");
                return Results::OutOfMemory;
            }
            for (size_t i = 0; i < kSettingCount; ++i)
            {
                const sSetting& setting = kSettings[i];
                lua_pushstring(luaState, setting.name);
                // The table is at -2 now that the name lies on top of it. The pop below brings it
                // back to the top, which the next round relies on.
                lua_gettable(luaState, -2);
                switch (setting.kind)
                {
                case eKind::PositiveInteger:
                    ReadInteger(luaState, setting, s_readings[i]);
                    break;
                case eKind::Switch:
                    ReadSwitch(luaState, setting, s_readings[i]);
                    break;
                case eKind::OptionalPositiveInteger:
                case eKind::OptionalInteger:
                    if (!lua_isnil(luaState, -1))
                    {
                        ReadInteger(luaState, setting, s_readings[i]);
                    }
                    break;
                }
                lua_pop(luaState, 1);
            }
            return Results::Success;
        }

        cResult LoadIfNeeded()
        {
            // A failure is kept like a success, so a missing or broken file is tried, and its
            // failure logged, only once.
            if (s_loadResult == Results::Undefined)
            {
                s_loadResult = RunSettingsFile(&ReadSettings);
            }
            return s_loadResult;
        }

        // The load's failure, or the setting's own result; on success the value is handed out.
        template <typename tValue>
        cResult GetValue(const eSetting setting, tValue& value)
        {
            const cResult loadResult = LoadIfNeeded();
            if (loadResult.IsFailure())
            {
                return loadResult;
            }
            const sReading& reading = s_readings[static_cast<size_t>(setting)];
            if (reading.result.IsSuccess())
            {
                value = static_cast<tValue>(reading.value);
            }
            return reading.result;
        }
    }

    namespace Internal
    {
        cResult GetLoadResult()
        {
            return LoadIfNeeded();
        }

        const char* GetName(const eSetting setting)
        {
            // The name is a literal in a constant table, so views of it stay valid for the whole
            // run.
            return kSettings[static_cast<size_t>(setting)].name;
        }

        // Writes a value so that the next load accepts it. A frame-rate cap of 0 has to become
        // "nil", since ReadInteger would refuse the 0 as below the smallest value, whereas a sound
        // volume of 0 is within its range and stays "0".
        std::string FormatValue(const eSetting setting, const uint16_t value)
        {
            switch (kSettings[static_cast<size_t>(setting)].kind)
            {
            case eKind::Switch:
                return value != 0 ? "true" : "false";
            case eKind::OptionalPositiveInteger:
                // Left out, the setting is off.
                return value == 0 ? "nil" : std::to_string(value);
            default:
                return std::to_string(value);
            }
        }
    }

    cResult GetInteger(const eSetting setting, uint16_t& value)
    {
        return GetValue(setting, value);
    }

    cResult GetSwitch(const eSetting setting, bool& isOn)
    {
        return GetValue(setting, isOn);
    }

    namespace Internal
    {
        // Makes the next getter run the file again. The readings must be cleared too: a setting
        // that the next file leaves out isn't written by the load, so it would keep the value from
        // the file before.
        void ResetForTests()
        {
            s_loadResult = Results::Undefined;
            for (sReading& reading : s_readings)
            {
                reading = {};
            }
        }
    }
}

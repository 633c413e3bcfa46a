/*
 * Runs a Lua source in a fresh state and turns the table it returns into a checked sound
 * description. Unknown keys are refused first, then the waveform, the number fields and the seed
 * are read, and last the total length is checked. Optional fields that are absent keep the value
 * the description came with. Values are stored as they pass, so after a failure the description
 * may be partly filled and must not be used.
 */
#include "SoundDescription.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>

namespace tevrak::SoundBuilder
{
    namespace
    {
        // In the order of eWaveform: the index of the matching name is cast to the enum, so both
        // must change together.
        constexpr const char* kWaveformNames[] = {"sine", "square", "triangle", "saw", "noise"};
        constexpr double kLongestSound = 5.0;

        // One optional number: its key in Lua, the member it fills and its inclusive range. A row
        // in the table below is enough for a new field to be recognised, checked and stored.
        struct sNumberField
        {
            const char* name;
            double sSoundDescription::*value;
            double lowest;
            double highest;
        };

        constexpr sNumberField kNumberFields[] = {
            {"frequency", &sSoundDescription::frequency, 20.0, 20000.0},
            {"slide", &sSoundDescription::slide, -100000.0, 100000.0},
            {"noise", &sSoundDescription::noise, 0.0, 1.0},
            {"lowpass", &sSoundDescription::lowpass, 20.0, 24000.0},
            {"attack", &sSoundDescription::attack, 0.0, kLongestSound},
            {"hold", &sSoundDescription::hold, 0.0, kLongestSound},
            {"release", &sSoundDescription::release, 0.0, kLongestSound},
            {"volume", &sSoundDescription::volume, 0.0, 1.0},
        };

        std::string Describe(const double value)
        {
            // %g keeps the limits short in messages: 20000.0 prints as 20000 and 0.0 as 0.
            char text[32];
            std::snprintf(text, sizeof(text), "%g", value);
            return text;
        }

        // Reads the returned table at the top of the stack; leaves the stack as it found it.
        bool ReadFields(lua_State* lua, sSoundDescription& description, std::string& error)
        {
            // Every key must be known: a misspelt one would otherwise leave its default without a word.
            lua_pushnil(lua);
            while (lua_next(lua, -2) != 0)
            {
                // Drops the value and leaves the key on top, which lua_next needs to find the
                // following pair.
                lua_pop(lua, 1);
                // The type is tested first because lua_tostring would turn a number key into a
                // string in place and confuse lua_next.
                const char* const key = lua_type(lua, -1) == LUA_TSTRING ? lua_tostring(lua, -1) : nullptr;
                bool isKnown = key != nullptr && (std::strcmp(key, "waveform") == 0 || std::strcmp(key, "seed") == 0);
                for (const sNumberField& field : kNumberFields)
                {
                    isKnown = isKnown || (key != nullptr && std::strcmp(key, field.name) == 0);
                }
                if (!isKnown)
                {
                    // Leaving the loop early, the key is still on the stack and must be popped to
                    // restore it.
                    lua_pop(lua, 1);
                    error = key != nullptr ? "'" + std::string(key) + "' is not a field of a sound"
                                           : "the table's keys must be field names";
                    return false;
                }
            }

            lua_getfield(lua, -1, "waveform");
            const char* const waveform = lua_type(lua, -1) == LUA_TSTRING ? lua_tostring(lua, -1) : "";
            bool isWaveform = false;
            for (size_t i = 0; i < std::size(kWaveformNames); ++i)
            {
                if (std::strcmp(waveform, kWaveformNames[i]) == 0)
                {
                    description.waveform = static_cast<eWaveform>(i);
                    isWaveform = true;
                }
            }
            // Popped only after the comparisons, because Lua owns the text and may free it once it
            // is off the stack.
            lua_pop(lua, 1);
            if (!isWaveform)
            {
                error = "'waveform' must be one of \"sine\", \"square\", \"triangle\", \"saw\" and \"noise\"";
                return false;
            }

            for (const sNumberField& field : kNumberFields)
            {
                lua_getfield(lua, -1, field.name);
                const int type = lua_type(lua, -1);
                // lua_tonumber also converts text such as "440", so the type taken before it
                // decides whether the value counts.
                const double value = lua_tonumber(lua, -1);
                lua_pop(lua, 1);
                if (type == LUA_TNIL)
                {
                    continue;
                }
                // NaN would pass both range comparisons, as each is false for it; isfinite catches
                // it.
                if (type != LUA_TNUMBER || !std::isfinite(value) || value < field.lowest || value > field.highest)
                {
                    error = "'" + std::string(field.name) + "' must be a number from " + Describe(field.lowest) +
                            " to " + Describe(field.highest);
                    return false;
                }
                description.*field.value = value;
            }

            lua_getfield(lua, -1, "seed");
            const int seedType = lua_type(lua, -1);
            // Tests for Lua's integer subtype, so 7 is accepted but 7.0 is not.
            const bool isSeed = lua_isinteger(lua, -1) != 0;
            const lua_Integer seed = isSeed ? lua_tointeger(lua, -1) : 0;
            lua_pop(lua, 1);
            if (seedType != LUA_TNIL)
            {
                // Zero is refused because the xorshift noise generator would never leave it.
                if (!isSeed || seed < 1 || seed > 0xFFFFFFFF)
                {
                    error = "'seed' must be a whole number from 1 to 4294967295";
                    return false;
                }
                description.seed = static_cast<uint32_t>(seed);
            }

            // Each part may be up to 5 seconds alone, so three of them could reach 15; only the
            // sum bounds the sound. The shortest, 0.001 seconds, is 48 samples.
            const double length = description.attack + description.hold + description.release;
            if (length < 0.001 || length > kLongestSound)
            {
                error = "'attack', 'hold' and 'release' must add up to 0.001 to 5 seconds";
                return false;
            }
            return true;
        }
    }

    bool ReadSoundSource(const char* const path, sSoundDescription& description, std::string& error)
    {
        lua_State* const lua = luaL_newstate();
        if (lua == nullptr)
        {
            error = "there is not enough memory to run Lua";
            return false;
        }
        // The project's own build-time sources: the standard libraries are theirs to use.
        luaL_openlibs(lua);
        bool isRead = false;
        // "t" accepts source text only, not precompiled chunks. One result is asked for, so a
        // source that returns nothing leaves nil and fails the table test.
        if (luaL_loadfilex(lua, path, "t") != LUA_OK || lua_pcall(lua, 0, 1, 0) != LUA_OK)
        {
            // An error value may be something other than text, such as a table, for which
            // lua_tostring gives null.
            const char* const message = lua_tostring(lua, -1);
            error = message != nullptr ? message : "the source couldn't be run";
        }
        else if (!lua_istable(lua, -1))
        {
            error = "the source must return a table that describes the sound";
        }
        else
        {
            isRead = ReadFields(lua, description, error);
        }
        // Frees the message's text too, which error has already copied.
        lua_close(lua);
        return isRead;
    }
}

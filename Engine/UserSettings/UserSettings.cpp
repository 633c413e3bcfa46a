#include "UserSettings.h"

#include "UserSettings.internal.h"
#include "UserSettings.test.h"

#include <Logging/Logging.h>

#include <lua.hpp>

#include <chrono>
#include <csetjmp>
#include <cstdlib>

namespace tevrak::UserSettings
{
    namespace
    {
        // A settings file runs a few dozen instructions; an endless loop reaches this in well under a second.
        constexpr int kInstructionBudget = 10'000'000;
        // Some single instructions do much work (joining texts of many megabytes), so time is bounded too; the
        // clock is read at every check. The instruction budget is met well within this time even in a slow
        // debug build, so a plain endless loop is always reported as such.
        constexpr int kInstructionsBetweenChecks = 100;
        constexpr int kSecondsBudget = 3;
        constexpr lua_Integer kLargestResolution = 65535;
        // A settings file needs a few kilobytes; a chunk that builds ever larger strings or tables meets this
        // limit as a Lua memory error long before it could exhaust the machine.
        constexpr size_t kMemoryLimitInBytes = 64u * 1024u * 1024u;

        cResult s_loadResult = Results::Undefined;
        cResult s_widthResult = Results::Failure;
        cResult s_heightResult = Results::Failure;
        uint16_t s_width = 0;
        uint16_t s_height = 0;
        cResult s_recordReplaysResult = Results::Failure;
        bool s_recordReplays = true;
        std::jmp_buf s_jumpPoint;
        int s_checksLeft = 0;
        std::chrono::steady_clock::time_point s_deadline;

        // Lua calls this for an error outside any protected call and aborts if it returns, so it jumps back into
        // LoadIfNeeded instead. No frame between here and there may own anything with a destructor.
        int OnLuaPanic(lua_State* const luaState)
        {
            if (lua_isstring(luaState, -1))
            {
                Logging::WriteError("Lua is panicking when processing User Settings: %s", lua_tostring(luaState, -1));
            }
            else
            {
                Logging::WriteError("Lua is panicking for an unknown reason when processing User Settings");
            }
            std::longjmp(s_jumpPoint, -1);
        }

        // Lua's allocator contract: a size of zero frees; when the block is new, oldSize names the kind of
        // object instead of a size.
        void* AllocateWithinLimit(void* const userData, void* const block, const size_t oldSize, const size_t newSize)
        {
            size_t& bytesInUse = *static_cast<size_t*>(userData);
            const size_t bytesBefore = block != nullptr ? oldSize : 0;
            if (newSize == 0)
            {
                std::free(block);
                bytesInUse -= bytesBefore;
                return nullptr;
            }
            if (newSize > bytesBefore && newSize - bytesBefore > kMemoryLimitInBytes - bytesInUse)
            {
                return nullptr;
            }
            void* const resized = std::realloc(block, newSize);
            if (resized != nullptr)
            {
                bytesInUse = bytesInUse - bytesBefore + newSize;
            }
            return resized;
        }

        void StopEndlessChunk(lua_State* const luaState, lua_Debug*)
        {
            const bool isOverInstructionBudget = --s_checksLeft <= 0;
            if (!isOverInstructionBudget && std::chrono::steady_clock::now() < s_deadline)
            {
                return;
            }
            // Level 0 inside a hook is the chunk itself, so the message names the line it had reached.
            luaL_where(luaState, 0);
            if (isOverInstructionBudget)
            {
                lua_pushfstring(luaState, "the file ran for more than %d instructions without finishing",
                                kInstructionBudget);
            }
            else
            {
                lua_pushfstring(luaState, "the file ran for more than %d seconds without finishing", kSecondsBudget);
            }
            lua_concat(luaState, 2);
            lua_error(luaState);
        }

        const char* ErrorText(lua_State* const luaState)
        {
            const char* const text = lua_tostring(luaState, -1);
            return text != nullptr ? text : "(the error is not a text)";
        }

        cResult LoadAndRunFile(lua_State* const luaState)
        {
            if (!Internal::DoesFileExist(kFileName))
            {
                Logging::WriteMessage("The user settings file \"%s\" doesn't exist. Using default settings instead.",
                                      kFileName);
                return Results::FileDoesntExist;
            }
            // Lua would wait for ever on a pipe that nobody writes to.
            if (!Internal::IsRegularFile(kFileName))
            {
                Logging::WriteError("Error opening or reading the user settings file \"%s\" even though it exists: "
                                    "it is not a regular file",
                                    kFileName);
                return Results::InvalidFile;
            }
            if (!lua_checkstack(luaState, 2))
            {
                Logging::WriteError("Lua can't allocate enough stack space to load the user settings file \"%s\"",
                                    kFileName);
                return Results::OutOfMemory;
            }

            // Source text only: Lua does not verify precompiled chunks, and a crafted one can break out of the VM.
            const int loadStatus = luaL_loadfilex(luaState, kFileName, "t");
            if (loadStatus != LUA_OK)
            {
                const char* const text = ErrorText(luaState);
                if (loadStatus == LUA_ERRFILE)
                {
                    Logging::WriteError(
                        "Error opening or reading the user settings file \"%s\" even though it exists: %s",
                        kFileName, text);
                }
                else if (loadStatus == LUA_ERRSYNTAX)
                {
                    Logging::WriteError("Syntax error in the user settings file \"%s\": %s", kFileName, text);
                }
                else
                {
                    Logging::WriteError("Error loading the user settings file \"%s\": %s", kFileName, text);
                }
                lua_pop(luaState, 1);
                return Results::InvalidFile;
            }

            lua_pushvalue(luaState, -2);
            if (lua_setupvalue(luaState, -2, 1) == nullptr)
            {
                Logging::WriteError("Internal error setting the Lua environment for the user settings file \"%s\"! "
                                    "This should never happen",
                                    kFileName);
                lua_pop(luaState, 2);
                return Results::Failure;
            }

            // A file that never finishes would otherwise hang start-up.
            s_checksLeft = kInstructionBudget / kInstructionsBetweenChecks;
            s_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsBudget);
            lua_sethook(luaState, &StopEndlessChunk, LUA_MASKCOUNT, kInstructionsBetweenChecks);
            const int runStatus = lua_pcall(luaState, 0, 0, 0);
            lua_sethook(luaState, nullptr, 0, 0);
            if (runStatus != LUA_OK)
            {
                const char* const text = ErrorText(luaState);
                if (runStatus == LUA_ERRRUN)
                {
                    Logging::WriteError("Error in the user settings file \"%s\": %s", kFileName, text);
                }
                else
                {
                    Logging::WriteError("Error processing the user settings file \"%s\": %s", kFileName, text);
                }
                lua_pop(luaState, 1);
                return Results::InvalidFile;
            }
            return Results::Success;
        }

        void ReadSetting(lua_State* const luaState, const char* const key, const bool isWidth, cResult& result,
                         uint16_t& value)
        {
            lua_pushstring(luaState, key);
            lua_gettable(luaState, -2);
            if (!lua_isinteger(luaState, -1))
            {
                result = Results::InvalidFile;
                Logging::WriteMessage("The user settings file %s specifies a %s for %s instead of an integer",
                                      kFileName, lua_typename(luaState, lua_type(luaState, -1)), key);
            }
            else
            {
                const lua_Integer setting = lua_tointeger(luaState, -1);
                if (setting <= 0)
                {
                    result = Results::InvalidFile;
                    Logging::WriteMessage(
                        isWidth ? "The user settings file %s specifies a non-positive resolution width (%lld)"
                                : "The user settings file %s specifies a non-positive resolution height (%lld)",
                        kFileName, static_cast<long long>(setting));
                }
                else if (setting > kLargestResolution)
                {
                    result = Results::InvalidFile;
                    Logging::WriteMessage(isWidth ? "The user settings file %s specifies a resolution width (%lld) "
                                                    "that is bigger than the maximum (%u)"
                                                  : "The user settings file %s specifies a resolution height (%lld) "
                                                    "that is bigger than the maximum (%u)",
                                          kFileName, static_cast<long long>(setting),
                                          static_cast<unsigned>(kLargestResolution));
                }
                else
                {
                    value = static_cast<uint16_t>(setting);
                    result = Results::Success;
                    Logging::WriteMessage(isWidth ? "User settings defined resolution width of %u"
                                                  : "User settings defined resolution height of %u",
                                          static_cast<unsigned>(value));
                }
            }
            lua_pop(luaState, 1);
        }

        // Unlike the resolution, leaving it out is the usual case and needs no message.
        void ReadRecordReplays(lua_State* const luaState)
        {
            constexpr const char* kKey = "recordReplays";
            lua_pushstring(luaState, kKey);
            lua_gettable(luaState, -2);
            const int type = lua_type(luaState, -1);
            if (type == LUA_TBOOLEAN)
            {
                s_recordReplays = lua_toboolean(luaState, -1) != 0;
                s_recordReplaysResult = Results::Success;
                Logging::WriteMessage("User settings turned the recording of replays %s", s_recordReplays ? "on" : "off");
            }
            else if (type != LUA_TNIL)
            {
                s_recordReplaysResult = Results::InvalidFile;
                Logging::WriteMessage("The user settings file %s specifies a %s for %s instead of true or false",
                                      kFileName, lua_typename(luaState, type), kKey);
            }
            lua_pop(luaState, 1);
        }

        cResult ReadSettings(lua_State* const luaState)
        {
            if (!lua_checkstack(luaState, 1))
            {
                Logging::WriteError("Lua can't allocate enough stack space to read each user setting");
                return Results::OutOfMemory;
            }
            ReadSetting(luaState, "resolutionWidth", true, s_widthResult, s_width);
            ReadSetting(luaState, "resolutionHeight", false, s_heightResult, s_height);
            ReadRecordReplays(luaState);
            return Results::Success;
        }

        cResult LoadInState(lua_State* const luaState)
        {
            if (!lua_checkstack(luaState, 1))
            {
                Logging::WriteError(
                    "User settings files can't be processed because Lua can't increase its stack for a new table");
                return Results::OutOfMemory;
            }
            // The chunk's environment: what it assigns lands here and nowhere else.
            lua_newtable(luaState);
            cResult result = LoadAndRunFile(luaState);
            if (result.IsSuccess())
            {
                result = ReadSettings(luaState);
            }
            lua_pop(luaState, 1);
            return result;
        }

        cResult LoadProtectedFromPanic(lua_State* const luaState)
        {
            lua_atpanic(luaState, &OnLuaPanic);
            if (setjmp(s_jumpPoint) != 0)
            {
                Logging::WriteError("User settings files can't be processed because of an unhandled Lua error");
                return Results::Failure;
            }
            return LoadInState(luaState);
        }

        cResult LoadIfNeeded()
        {
            if (s_loadResult != Results::Undefined)
            {
                return s_loadResult;
            }
            size_t bytesInUse = 0;
            lua_State* const luaState = lua_newstate(&AllocateWithinLimit, &bytesInUse);
            if (luaState == nullptr)
            {
                Logging::WriteError("Failed to create a new Lua state for the user settings");
                s_loadResult = Results::OutOfMemory;
                return s_loadResult;
            }
            s_loadResult = LoadProtectedFromPanic(luaState);
            lua_close(luaState);
            return s_loadResult;
        }
    }

    cResult GetResolutionWidth(uint16_t& width)
    {
        const cResult loadResult = LoadIfNeeded();
        if (loadResult.IsFailure())
        {
            return loadResult;
        }
        if (s_widthResult.IsSuccess())
        {
            width = s_width;
        }
        return s_widthResult;
    }

    cResult GetResolutionHeight(uint16_t& height)
    {
        const cResult loadResult = LoadIfNeeded();
        if (loadResult.IsFailure())
        {
            return loadResult;
        }
        if (s_heightResult.IsSuccess())
        {
            height = s_height;
        }
        return s_heightResult;
    }

    cResult GetRecordReplays(bool& isOn)
    {
        const cResult loadResult = LoadIfNeeded();
        if (loadResult.IsFailure())
        {
            return loadResult;
        }
        if (s_recordReplaysResult.IsSuccess())
        {
            isOn = s_recordReplays;
        }
        return s_recordReplaysResult;
    }

    namespace Internal
    {
        void ResetForTests()
        {
            s_recordReplaysResult = Results::Failure;
            s_recordReplays = true;
            s_loadResult = Results::Undefined;
            s_widthResult = Results::Failure;
            s_heightResult = Results::Failure;
            s_width = 0;
            s_height = 0;
        }
    }
}

#include "SettingsChunk.h"

#include "UserSettings.h"

#include <Logging/Logging.h>
#include <Platform/FileContents.h>

#include <lua.hpp>

#include <chrono>
#include <csetjmp>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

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
        // A settings file needs a few kilobytes; a chunk that builds ever larger strings or tables meets this
        // limit as a Lua memory error long before it could exhaust the machine.
        constexpr size_t kMemoryLimitInBytes = 64u * 1024u * 1024u;
        // Lua names the chunk in its messages ("settings.ini:2: ...") by this.
        constexpr const char* kChunkName = "@settings.ini";

        std::jmp_buf s_jumpPoint;
        int s_checksLeft = 0;
        std::chrono::steady_clock::time_point s_deadline;

        // Lua calls this for an error outside any protected call and aborts if it returns, so it jumps back into
        // RunSettingsFile instead. No frame between here and there may own anything with a destructor.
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

        // Logs the error Lua left on the stack as "<what> the user settings file "settings.ini": <its text>" and
        // takes it off.
        cResult LogLuaError(lua_State* const luaState, const char* const what)
        {
            const char* const text = lua_tostring(luaState, -1);
            Logging::WriteError("%s the user settings file \"%s\": %s", what, kFileName,
                                text != nullptr ? text : "(the error is not a text)");
            lua_pop(luaState, 1);
            return Results::InvalidFile;
        }

        enum class eFileKind : uint8_t
        {
            Unknown,  // nothing of that name can be looked at
            Regular,
            Other,    // a folder, a pipe, a device
        };

        eFileKind FindFileKind(const char* const path)
        {
            try
            {
                std::error_code error;
                const std::filesystem::file_status status = std::filesystem::status(path, error);
                if (error || !std::filesystem::exists(status))
                {
                    return eFileKind::Unknown;
                }
                return std::filesystem::is_regular_file(status) ? eFileKind::Regular : eFileKind::Other;
            }
            catch (const std::bad_alloc&)
            {
                return eFileKind::Regular;
            }
        }

        // Worded as Lua words a file it can't read ("cannot open settings.ini: Permission denied"): the system's
        // reason ends the first line of the reader's message.
        void LogUnreadableFile(const std::string& readerMessage)
        {
            const std::string_view firstLine = std::string_view(readerMessage).substr(0, readerMessage.find('\n'));
            const bool isOpening = firstLine.find(" failed to open ") != std::string_view::npos;
            const size_t reasonAt = firstLine.rfind(": ");
            const std::string_view reason =
                reasonAt != std::string_view::npos ? firstLine.substr(reasonAt) : std::string_view();
            Logging::WriteError(
                "Error opening or reading the user settings file \"%s\" even though it exists: cannot %s %s%.*s",
                kFileName, isOpening ? "open" : "read", kFileName, static_cast<int>(reason.size()), reason.data());
        }

        // What Lua's own file loader hands the parser: a UTF-8 byte order mark and a first line starting with
        // '#' (a Unix interpreter line) are skipped, the line's end kept so that line numbers stay right.
        std::string_view SkipFilePreamble(std::string_view text)
        {
            constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
            if (text.starts_with(kByteOrderMark))
            {
                text.remove_prefix(kByteOrderMark.size());
            }
            if (text.starts_with('#'))
            {
                const size_t lineEnd = text.find('\n');
                text.remove_prefix(lineEnd != std::string_view::npos ? lineEnd : text.size());
                // A precompiled chunk after that line is still seen as one.
                if (text.size() > 1 && text[1] == LUA_SIGNATURE[0])
                {
                    text.remove_prefix(1);
                }
            }
            return text;
        }

        cResult LoadChunk(lua_State* const luaState, const Platform::sFileContents& file)
        {
            // Source text only: Lua does not verify precompiled chunks, and a crafted one can break out of the VM.
            const std::string_view text =
                SkipFilePreamble(std::string_view(static_cast<const char*>(file.data), file.size));
            const int loadStatus = luaL_loadbufferx(luaState, text.data(), text.size(), kChunkName, "t");
            if (loadStatus == LUA_OK)
            {
                return Results::Success;
            }
            return LogLuaError(luaState, loadStatus == LUA_ERRSYNTAX ? "Syntax error in" : "Error loading");
        }

        cResult LoadFile(lua_State* const luaState)
        {
            Platform::sFileContents file;
            std::string readerMessage;
            const cResult readResult = Platform::ReadFileContents(kFileName, file, &readerMessage);
            // Whatever stopped the reader, only a file that can be looked at counts as existing.
            const eFileKind kind = readResult.IsFailure() && readResult != Results::OutOfMemory
                                       ? FindFileKind(kFileName)
                                       : eFileKind::Regular;
            if (readResult == Results::FileDoesntExist || kind == eFileKind::Unknown)
            {
                Logging::WriteMessage("The user settings file \"%s\" doesn't exist. Using default settings instead.",
                                      kFileName);
                return Results::FileDoesntExist;
            }
            if (readResult == Results::OutOfMemory)
            {
                Logging::WriteError("Error loading the user settings file \"%s\": not enough memory", kFileName);
                return Results::InvalidFile;
            }
            if (readResult.IsFailure())
            {
                if (kind == eFileKind::Other)
                {
                    Logging::WriteError("Error opening or reading the user settings file \"%s\" even though it "
                                        "exists: it is not a regular file",
                                        kFileName);
                }
                else
                {
                    LogUnreadableFile(readerMessage);
                }
                return Results::InvalidFile;
            }
            if (!lua_checkstack(luaState, 2))
            {
                Logging::WriteError("Lua can't allocate enough stack space to load the user settings file \"%s\"",
                                    kFileName);
                file.Release();
                return Results::OutOfMemory;
            }
            const cResult result = LoadChunk(luaState, file);
            file.Release();
            return result;
        }

        cResult LoadAndRunFile(lua_State* const luaState)
        {
            if (const cResult result = LoadFile(luaState); result.IsFailure())
            {
                return result;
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
                return LogLuaError(luaState, runStatus == LUA_ERRRUN ? "Error in" : "Error processing");
            }
            return Results::Success;
        }

        cResult LoadInState(lua_State* const luaState, const ReadGlobals readGlobals)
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
                result = readGlobals(luaState);
            }
            lua_pop(luaState, 1);
            return result;
        }

        cResult LoadProtectedFromPanic(lua_State* const luaState, const ReadGlobals readGlobals)
        {
            lua_atpanic(luaState, &OnLuaPanic);
            if (setjmp(s_jumpPoint) != 0)
            {
                Logging::WriteError("User settings files can't be processed because of an unhandled Lua error");
                return Results::Failure;
            }
            return LoadInState(luaState, readGlobals);
        }
    }

    cResult RunSettingsFile(const ReadGlobals readGlobals)
    {
        size_t bytesInUse = 0;
        lua_State* const luaState = lua_newstate(&AllocateWithinLimit, &bytesInUse);
        if (luaState == nullptr)
        {
            Logging::WriteError("Failed to create a new Lua state for the user settings");
            return Results::OutOfMemory;
        }
        const cResult result = LoadProtectedFromPanic(luaState, readGlobals);
        lua_close(luaState);
        return result;
    }
}

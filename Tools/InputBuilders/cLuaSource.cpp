/*
 * Runs a Lua file, hands its table to a builder field by field with every value checked, and
 * writes the bytes the builder makes. RunBuilder drives the order: Run leaves the returned table
 * on the Lua stack, the build callback reads from it, and WriteFileWhole stores the result only if
 * both succeeded. The readers share that stack and address tables by their place on it, so each
 * push needs its matching pop. Problems travel as a false, empty or zero result, with the text
 * kept in m_error until RunBuilder prints it.
 */
#include "cLuaSource.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tevrak::Tools
{
    cLuaSource::cLuaSource(const char* path) : m_path(path) {}

    // The state is still null if Run was not called or could not create it.
    cLuaSource::~cLuaSource()
    {
        if (m_state != nullptr)
        {
            lua_close(m_state);
        }
    }

    // Call it once, before any reader: the readers use m_state without checking it, and a second
    // call would replace the state that the destructor has to close.
    bool cLuaSource::Run()
    {
        m_state = luaL_newstate();
        if (m_state == nullptr)
        {
            return Fail("out of memory starting Lua");
        }
        // The project's own source files, run at build time: the standard libraries are there for
        // convenience (string.format, math).
        luaL_openlibs(m_state);
        // "t" accepts source text and refuses precompiled chunks. The call happens only after a
        // successful load, and a failure of either leaves one error value on top. Asking for
        // exactly one result means that a file returning nothing yields nil, which the table check
        // below reports.
        if (luaL_loadfilex(m_state, m_path.c_str(), "t") != LUA_OK || lua_pcall(m_state, 0, 1, 0) != LUA_OK)
        {
            // Lua's message already names the file (and the line, for a syntax or run-time error).
            const char* message = lua_tostring(m_state, -1);
            // The error value is null here when the script raised something that has no text, such
            // as a table.
            m_error = message != nullptr ? message : m_path + ": the file could not be run";
            return false;
        }
        if (lua_type(m_state, -1) != LUA_TTABLE)
        {
            return Fail(std::string("the file must return a table, not ") + luaL_typename(m_state, -1));
        }
        return true;
    }

    // An empty m_error means no problem so far, so a general message added later can't hide the
    // specific one. The constant false lets callers write "return Fail(...)".
    bool cLuaSource::Fail(const std::string& what)
    {
        if (m_error.empty())
        {
            m_error = m_path + ": " + what;
        }
        return false;
    }

    // Walks all keys of the table, which catches misspelled fields that the readers would not
    // notice. It checks neither that the allowed fields exist nor what they hold; the Get methods
    // do that. The stack ends as it began on every path.
    bool cLuaSource::HasOnlyFields(int table, std::initializer_list<const char*> allowed, const std::string& where)
    {
        // The index must be made absolute first: -1 would mean the nil key once that is pushed.
        table = lua_absindex(m_state, table);
        lua_pushnil(m_state);
        while (lua_next(m_state, table) != 0)
        {
            // Drops the value and keeps the key, which lua_next needs on top to find the next
            // entry.
            lua_pop(m_state, 1);
            bool isAllowed = false;
            // The type is tested before lua_tostring because that call turns a number key into a
            // string in place, which would confuse lua_next.
            if (lua_type(m_state, -1) == LUA_TSTRING)
            {
                const char* key = lua_tostring(m_state, -1);
                for (const char* name : allowed)
                {
                    isAllowed = isAllowed || std::strcmp(name, key) == 0;
                }
                if (!isAllowed)
                {
                    // Copied before the pop, since Lua may free the string once it is off the
                    // stack.
                    const std::string unknown = key;
                    lua_pop(m_state, 1);
                    return Fail(where + " has an unknown field \"" + unknown + "\"");
                }
            }
            else
            {
                lua_pop(m_state, 1);
                return Fail(where + " may only have named fields");
            }
        }
        return true;
    }

    // The common first step of the Get methods. On success the value is left on top for the caller
    // to pop; on failure nothing is left and the problem is recorded. The type must match exactly,
    // so the string "4" is not taken as a number.
    bool cLuaSource::PushField(int table, const char* field, int type, const char* typeName, const std::string& where)
    {
        table = lua_absindex(m_state, table);
        lua_pushstring(m_state, field);
        lua_rawget(m_state, table);
        if (lua_type(m_state, -1) == type)
        {
            return true;
        }
        // A missing field and one of the wrong type get different messages; false counts as
        // present, because only nil means missing.
        const bool isMissing = lua_isnil(m_state, -1);
        const std::string actual = luaL_typename(m_state, -1);
        lua_pop(m_state, 1);
        if (isMissing)
        {
            return Fail(where + " needs the field \"" + field + "\" (" + typeName + ")");
        }
        return Fail(where + "." + field + " must be " + typeName + ", not " + actual);
    }

    std::optional<int64_t> cLuaSource::GetInteger(int table, const char* field, const std::string& where, int64_t min,
                                                  int64_t max)
    {
        if (!PushField(table, field, LUA_TNUMBER, "an integer", where))
        {
            return std::nullopt;
        }
        // A float with a whole value is accepted, so 4.0 reads as 4, while 4.5 clears isInteger
        // and fails.
        int isInteger = 0;
        const lua_Integer value = lua_tointegerx(m_state, -1, &isInteger);
        lua_pop(m_state, 1);
        if (!isInteger || value < min || value > max)
        {
            Fail(where + "." + field + " must be an integer from " + std::to_string(min) + " to " +
                 std::to_string(max));
            return std::nullopt;
        }
        return value;
    }

    // Takes integers as well as floats. Infinity and NaN pass through, so range checks are left to
    // the caller.
    std::optional<double> cLuaSource::GetNumber(int table, const char* field, const std::string& where)
    {
        if (!PushField(table, field, LUA_TNUMBER, "a number", where))
        {
            return std::nullopt;
        }
        const double value = static_cast<double>(lua_tonumber(m_state, -1));
        lua_pop(m_state, 1);
        return value;
    }

    std::optional<bool> cLuaSource::GetBoolean(int table, const char* field, const std::string& where)
    {
        if (!PushField(table, field, LUA_TBOOLEAN, "a boolean", where))
        {
            return std::nullopt;
        }
        const bool value = lua_toboolean(m_state, -1) != 0;
        lua_pop(m_state, 1);
        return value;
    }

    std::optional<std::string> cLuaSource::GetString(int table, const char* field, const std::string& where)
    {
        if (!PushField(table, field, LUA_TSTRING, "a string", where))
        {
            return std::nullopt;
        }
        // The length comes from Lua, not from a search for the end, so zero bytes inside the
        // string survive for later checks to find.
        size_t length = 0;
        const char* text = lua_tolstring(m_state, -1, &length);
        std::string value(text, length);
        lua_pop(m_state, 1);
        return value;
    }

    std::optional<std::vector<std::string>> cLuaSource::GetStrings(int table, const char* field,
                                                                   const std::string& where, size_t maxCount)
    {
        if (!PushField(table, field, LUA_TTABLE, "a list of strings", where))
        {
            return std::nullopt;
        }
        // The length sees just the numbered part, so all entries are counted as well: {"A", "B", x
        // = "C"} has length 2 but 3 entries and is refused.
        const size_t count = lua_rawlen(m_state, -1);
        size_t entries = 0;
        lua_pushnil(m_state);
        while (lua_next(m_state, -2) != 0)
        {
            lua_pop(m_state, 1);
            ++entries;
        }
        std::vector<std::string> values;
        bool isValid = count >= 1 && count <= maxCount && entries == count;
        // Reads by number, not with lua_next, because lua_next promises no order.
        for (size_t i = 1; isValid && i <= count; ++i)
        {
            lua_rawgeti(m_state, -1, static_cast<lua_Integer>(i));
            if (lua_type(m_state, -1) == LUA_TSTRING)
            {
                size_t length = 0;
                const char* text = lua_tolstring(m_state, -1, &length);
                values.emplace_back(text, length);
            }
            else
            {
                isValid = false;
            }
            lua_pop(m_state, 1);
        }
        lua_pop(m_state, 1);
        if (!isValid)
        {
            Fail(where + "." + field + " must be a list of 1 to " + std::to_string(maxCount) + " strings");
            return std::nullopt;
        }
        return values;
    }

    // Unlike the Get methods, it leaves the list on the stack on success, for PushElement to read
    // from. Zero can serve as the failure result because an empty list is itself refused.
    size_t cLuaSource::PushSequenceOfTables(int table, const char* field, const std::string& where, size_t maxCount)
    {
        if (field != nullptr)
        {
            if (!PushField(table, field, LUA_TTABLE, "a list of tables", where))
            {
                return 0;
            }
        }
        else
        {
            lua_pushvalue(m_state, table);
        }
        const std::string name = field != nullptr ? where + "." + field : where;
        const size_t count = lua_rawlen(m_state, -1);
        size_t entries = 0;
        bool areTables = true;
        lua_pushnil(m_state);
        while (lua_next(m_state, -2) != 0)
        {
            areTables = areTables && lua_type(m_state, -1) == LUA_TTABLE;
            lua_pop(m_state, 1);
            ++entries;
        }
        if (count < 1 || count > maxCount || entries != count || !areTables)
        {
            lua_pop(m_state, 1);
            Fail(name + " must be a list of 1 to " + std::to_string(maxCount) + " tables");
            return 0;
        }
        return count;
    }

    // Relies on the list being on top, so the previous element must have been popped.
    void cLuaSource::PushElement(size_t i) { lua_rawgeti(m_state, -1, static_cast<lua_Integer>(i)); }

    void cLuaSource::Pop() { lua_pop(m_state, 1); }

    bool TakeActionName(cLuaSource& source, const std::string& name, std::string& where,
                        std::vector<std::string>& actions)
    {
        // The builders store the name's length in one byte, hence 255.
        if (name.empty() || name.size() > 255 || name.find('\0') != std::string::npos)
        {
            return source.Fail(where + ": the action name must be 1 to 255 bytes without zero bytes");
        }
        where += " (\"" + name + "\")";
        for (const auto& earlier : actions)
        {
            if (earlier == name)
            {
                return source.Fail(where + " is listed twice");
            }
        }
        actions.push_back(name);
        return true;
    }

    bool WriteFileWhole(const char* path, const std::vector<uint8_t>& bytes, std::string& error)
    {
        const std::string temporaryPath = std::string(path) + ".partial";
        // The output's own path is not touched until the rename, so an earlier output survives a
        // failed write.
        FILE* file = std::fopen(temporaryPath.c_str(), "wb");
        if (file == nullptr)
        {
            error = "The system failed to open the file \"" + temporaryPath + "\" for writing: " + std::strerror(errno);
            return false;
        }
        const bool isWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // Closing flushes buffered data, so a full disk may show up only here. It runs even after
        // a short write, to release the file.
        const bool isClosed = std::fclose(file) == 0;
        std::error_code renameError;
        if (isWritten && isClosed)
        {
            std::filesystem::rename(temporaryPath, path, renameError);
            if (!renameError)
            {
                return true;
            }
        }
        error = "The system failed to write the file \"" + std::string(path) + "\"" +
                (renameError ? ": " + renameError.message() : std::string());
        // Reached after a failed write, close or rename, so no partial file stays behind.
        std::remove(temporaryPath.c_str());
        return false;
    }

    // Returns 2 for wrong arguments, 1 for a source or output problem and 0 on success, so a build
    // script can tell them apart.
    int RunBuilder(int argc, char** argv, const char* usage,
                   bool (*build)(cLuaSource& source, std::vector<uint8_t>& bytes))
    {
        if (argc != 3)
        {
            std::fprintf(stderr, "usage: %s %s\n", argc > 0 ? argv[0] : "builder", usage);
            return 2;
        }
        cLuaSource source(argv[1]);
        std::vector<uint8_t> bytes;
        if (!source.Run() || !build(source, bytes))
        {
            std::fprintf(stderr, "%s\n", source.GetError().c_str());
            return 1;
        }
        std::string error;
        if (!WriteFileWhole(argv[2], bytes, error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
}

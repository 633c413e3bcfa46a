#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

struct lua_State;

namespace tevrak::Tools
{
    // A designer's source file: a Lua chunk that returns one table. Reads its fields without running any
    // metamethod and remembers the first problem as a message that names the file and the field.
    class cLuaSource
    {
    public:
        explicit cLuaSource(const char* path);
        ~cLuaSource();
        cLuaSource(const cLuaSource&) = delete;
        cLuaSource& operator=(const cLuaSource&) = delete;

        // Runs the file; on success the returned table is on top of the stack.
        bool Run();

        // Each works on the table at the given stack index; `where` names the table in messages
        // ("inputs[2]"). A field that is absent fails unless it is optional.
        bool HasOnlyFields(int table, std::initializer_list<const char*> allowed, const std::string& where);
        std::optional<int64_t> GetInteger(int table, const char* field, const std::string& where, int64_t min,
                                          int64_t max);
        std::optional<double> GetNumber(int table, const char* field, const std::string& where);
        std::optional<bool> GetBoolean(int table, const char* field, const std::string& where);
        std::optional<std::string> GetString(int table, const char* field, const std::string& where);
        // A sequence of strings (1 to maxCount of them, nothing else in the table).
        std::optional<std::vector<std::string>> GetStrings(int table, const char* field, const std::string& where,
                                                           size_t maxCount);
        // Pushes the field's table; the caller pops it. Also checks that it is a sequence of 1 to maxCount
        // tables and returns its length; 0 on failure (nothing pushed).
        size_t PushSequenceOfTables(int table, const char* field, const std::string& where, size_t maxCount);
        // Pushes element i (from 1) of the table on top.
        void PushElement(size_t i);
        void Pop();

        // Records a problem (the first one wins) and returns false.
        bool Fail(const std::string& what);
        const std::string& GetError() const { return m_error; }

    private:
        bool PushField(int table, const char* field, int type, const char* typeName, const std::string& where);

        std::string m_path;
        lua_State* m_state = nullptr;
        std::string m_error;
    };

    // Checks an action's name (1 to 255 bytes, no zero bytes, not one of the earlier actions), then adds it to
    // `where` for later messages and to `actions`; false, with the problem recorded in the source, otherwise.
    bool TakeActionName(cLuaSource& source, const std::string& name, std::string& where,
                        std::vector<std::string>& actions);

    // Writes the bytes beside the output, then renames them into place, so a failure leaves no output.
    bool WriteFileWhole(const char* path, const std::vector<uint8_t>& bytes, std::string& error);

    // The builders' shared main: "<tool> <source.lua> <output>"; prints the problem to stderr and returns 1
    // on failure, having written nothing.
    int RunBuilder(int argc, char** argv, const char* usage,
                   bool (*build)(cLuaSource& source, std::vector<uint8_t>& bytes));
}

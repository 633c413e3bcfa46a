/*
 * Writes a duel's state as one line of JSON, handing it to the caller's sink in small pieces built
 * in stack buffers. A constant table pairs a dotted name with a function that writes the value,
 * and WriteDuelState walks it in order, turning the part before a dot into a nested object. Checks
 * at build time hold the table to the limits that the reader of such lines keeps, so the table's
 * names, its field count and its nesting change together with those limits.
 */
#include "DuelState.h"

#include "cDuel.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <type_traits>

namespace tevrak
{
    namespace
    {
        // The sink's function pointer is called without a null test, so it has to be set before
        // anything is written. The size travels with the text, which lets callers pass single
        // characters and unterminated views.
        void Write(const sTextSink& sink, const char* const text, const size_t size)
        {
            sink.write(sink.context, text, size);
        }

        // Input names come from a data file: escape them so every line stays valid JSON.
        void WriteJsonString(const sTextSink& sink, const char* text)
        {
            Write(sink, "\"", 1);
            for (const char* c = text; *c != '\0'; ++c)
            {
                // Plain char may be signed; without the cast a byte such as 0xC3 of a UTF-8 name
                // would be negative and be taken for a control character below 0x20.
                const auto byte = static_cast<unsigned char>(*c);
                if (byte == '"' || byte == '\\')
                {
                    const char escaped[2] = {'\\', static_cast<char>(byte)};
                    Write(sink, escaped, 2);
                }
                else if (byte < 0x20)
                {
                    char escaped[8];
                    const int length = std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
                    Write(sink, escaped, static_cast<size_t>(length));
                }
                else
                {
                    Write(sink, c, 1);
                }
            }
            Write(sink, "\"", 1);
        }

        // Writes separator and "key": (a key of ours needs no escapes).
        void WriteKey(const sTextSink& sink, const char separator, const std::string_view key)
        {
            // The separator goes first: '{' when this key is the first of its object, ',' when it
            // follows another. That way no comma has to be taken back after the last field.
            Write(sink, &separator, 1);
            Write(sink, "\"", 1);
            Write(sink, key.data(), key.size());
            Write(sink, "\":", 2);
        }

        // Floats with 9 significant digits, enough to tell every f32 apart.
        void WriteValue(const sTextSink& sink, const float value)
        {
            // The longest results look like -1.17549435e-38, 15 characters, so the returned length
            // is always below the buffer's size. The value 0.1f is written as 0.100000001.
            char text[32];
            const int length = std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
            Write(sink, text, static_cast<size_t>(length));
        }

        void WriteValue(const sTextSink& sink, const int32_t value)
        {
            // -2147483648 needs 11 characters and a terminator.
            char text[16];
            const int length = std::snprintf(text, sizeof(text), "%" PRId32, value);
            Write(sink, text, static_cast<size_t>(length));
        }

        void WriteValue(const sTextSink& sink, const uint32_t value)
        {
            char text[16];
            const int length = std::snprintf(text, sizeof(text), "%" PRIu32, value);
            Write(sink, text, static_cast<size_t>(length));
        }

        void WriteValue(const sTextSink& sink, const bool value)
        {
            // Without this overload a bool would be promoted to int and come out as 0 or 1. The
            // sizes are the lengths of the two words.
            Write(sink, value ? "true" : "false", value ? 4 : 5);
        }

        template <typename tState>
            requires std::is_same_v<tState, ePlayerState> || std::is_same_v<tState, eEnemyState>
        void WriteValue(const sTextSink& sink, const tState state)
        {
            // States go out as quoted names, not numbers, so renaming a state changes the line and
            // makes it differ from lines written before.
            WriteJsonString(sink, GetStateName(state));
        }

        // One field of the line: its name, "object.key" for a field of a nested object, and how its value is
        // written. Fields of one nested object stand together.
        struct sStateField
        {
            const char* name;
            // One signature serves all entries, so a writer gets the step and the inputs even when
            // it needs only the state.
            void (*write)(const sTextSink& sink, uint64_t step, const sDuelState& state,
                          const Input::cInputBuffer& inputs);
        };

        // A field of the duel reached through the given members, written as its type is.
        template <auto... tMembers>
        constexpr sStateField Field(const char* const name)
        {
            // The fold applies the members from left to right: player and x give
            // (state.*player).*x, and a single member gives state.*member. The lambda captures
            // nothing, so it converts to the plain function pointer the table stores.
            return {name, [](const sTextSink& sink, uint64_t, const sDuelState& state, const Input::cInputBuffer&) {
                        WriteValue(sink, (state .* ... .* tMembers));
                    }};
        }

        void WriteStep(const sTextSink& sink, const uint64_t step, const sDuelState&, const Input::cInputBuffer&)
        {
            // The largest 64-bit value has 20 digits, which leaves room for the terminator.
            char text[24];
            const int length = std::snprintf(text, sizeof(text), "%" PRIu64, step);
            Write(sink, text, static_cast<size_t>(length));
        }

        // The queued inputs by name, oldest first.
        void WriteQueue(const sTextSink& sink, uint64_t, const sDuelState& state, const Input::cInputBuffer& inputs)
        {
            // An empty queue gives [], which the reader accepts. The comma is written before each
            // entry but the first.
            Write(sink, "[", 1);
            bool isFirst = true;
            for (const Input::sInputEntry& entry : state.queue)
            {
                if (!isFirst)
                {
                    Write(sink, ",", 1);
                }
                isFirst = false;
                WriteJsonString(sink, inputs.GetInputName(entry.input));
            }
            Write(sink, "]", 1);
        }

        // The state line, field by field in the order written. Reading and comparing (DuelStateReading.cpp) go
        // by the names a line holds, so a field added here is read and compared as it is.
        constexpr sStateField kStateFields[] = {
            {"step", &WriteStep},
            Field<&sDuelState::player, &sPlayerFighter::state>("player.state"),
            Field<&sDuelState::player, &sPlayerFighter::stateTime>("player.stateTime"),
            Field<&sDuelState::player, &sPlayerFighter::x>("player.x"),
            Field<&sDuelState::player, &sPlayerFighter::jumpHeight>("player.jumpHeight"),
            Field<&sDuelState::player, &sPlayerFighter::lunge>("player.lunge"),
            Field<&sDuelState::player, &sPlayerFighter::health>("player.health"),
            Field<&sDuelState::player, &sPlayerFighter::hurtFlashTime>("player.hurtFlashTime"),
            Field<&sDuelState::enemy, &sEnemyFighter::state>("enemy.state"),
            Field<&sDuelState::enemy, &sEnemyFighter::stateTime>("enemy.stateTime"),
            Field<&sDuelState::enemy, &sEnemyFighter::x>("enemy.x"),
            Field<&sDuelState::enemy, &sEnemyFighter::lunge>("enemy.lunge"),
            Field<&sDuelState::enemy, &sEnemyFighter::decisionTime>("enemy.decisionTime"),
            Field<&sDuelState::enemy, &sEnemyFighter::windupDuration>("enemy.windupDuration"),
            Field<&sDuelState::enemy, &sEnemyFighter::health>("enemy.health"),
            Field<&sDuelState::enemy, &sEnemyFighter::stateFlag>("enemy.stateFlag"),
            Field<&sDuelState::enemy, &sEnemyFighter::strikeCount>("enemy.strikeCount"),
            Field<&sDuelState::enemy, &sEnemyFighter::hurtFlashTime>("enemy.hurtFlashTime"),
            Field<&sDuelState::hitStopTime>("hitStopTime"),
            Field<&sDuelState::sparkTime>("sparkTime"),
            Field<&sDuelState::playerRoundWins>("playerRoundWins"),
            Field<&sDuelState::enemyRoundWins>("enemyRoundWins"),
            {"queue", &WriteQueue},
        };

        // Every line written must read back: each name fits the reader's, and the fields fit its count and depth.
        constexpr bool IsReadable(const sStateField& field)
        {
            // WriteDuelState splits a name at its first dot and opens one nested object at most,
            // so "player.x" passes and a name with two dots is refused. The size must stay below
            // the reader's buffer to leave room for the terminator.
            const std::string_view name = field.name;
            const size_t dot = name.find('.');
            return !name.empty() && name.size() < sizeof(sStateDifference::field) &&
                   (dot == std::string_view::npos || name.find('.', dot + 1) == std::string_view::npos);
        }
        static_assert(std::size(kStateFields) <= kMostStateLineFields);
        // Two levels are used: the line's own object and a fighter's object within it.
        static_assert(kDeepestStateLine >= 2);
        static_assert(std::ranges::all_of(kStateFields, IsReadable));
    }

    void WriteDuelState(const sTextSink& sink, const uint64_t step, const cDuel& duel)
    {
        WriteDuelState(sink, step, duel.state, duel.inputBuffer);
    }

    void WriteDuelState(const sTextSink& sink, const uint64_t step, const sDuelState& state,
                        const Input::cInputBuffer& inputs)
    {
        std::string_view object;  // the nested object open, "" at the top level
        // Holds '{' until the first key of the object being written is out. The opening brace is
        // therefore written by WriteKey, together with that key.
        char separator = '{';
        for (const sStateField& field : kStateFields)
        {
            const std::string_view name = field.name;
            const size_t dot = name.find('.');
            const std::string_view fieldObject = dot == std::string_view::npos ? "" : name.substr(0, dot);
            const std::string_view key = dot == std::string_view::npos ? name : name.substr(dot + 1);
            // Going from "player.hurtFlashTime" to "enemy.state" writes } and then
            // ,"enemy":{"state": in its place. Only neighbouring fields are compared, so fields of
            // one object placed apart in the table would open it twice under the same key.
            if (fieldObject != object)
            {
                if (!object.empty())
                {
                    Write(sink, "}", 1);
                    separator = ',';
                }
                if (!fieldObject.empty())
                {
                    WriteKey(sink, separator, fieldObject);
                    separator = '{';
                }
                object = fieldObject;
            }
            WriteKey(sink, separator, key);
            field.write(sink, step, state, inputs);
            separator = ',';
        }
        // Needed when the table ends with a nested field; with "queue" last, the object has been
        // closed by then.
        if (!object.empty())
        {
            Write(sink, "}", 1);
        }
        Write(sink, "}\n", 2);
    }

}

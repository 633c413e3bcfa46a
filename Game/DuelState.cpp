#include "DuelState.h"

#include "cDuel.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>

namespace tevrak
{
    namespace
    {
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
            Write(sink, &separator, 1);
            Write(sink, "\"", 1);
            Write(sink, key.data(), key.size());
            Write(sink, "\":", 2);
        }

        // Floats with 9 significant digits, enough to tell every f32 apart.
        void WriteValue(const sTextSink& sink, const float value)
        {
            char text[32];
            const int length = std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
            Write(sink, text, static_cast<size_t>(length));
        }

        void WriteValue(const sTextSink& sink, const int32_t value)
        {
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
            Write(sink, value ? "true" : "false", value ? 4 : 5);
        }

        template <typename tState>
            requires std::is_same_v<tState, ePlayerState> || std::is_same_v<tState, eEnemyState>
        void WriteValue(const sTextSink& sink, const tState state)
        {
            WriteJsonString(sink, GetStateName(state));
        }

        // One field of the line: its name, "object.key" for a field of a nested object, and how its value is
        // written. Fields of one nested object stand together.
        struct sStateField
        {
            const char* name;
            void (*write)(const sTextSink& sink, uint64_t step, const sDuelState& state, const Input::cInputBuffer& inputs);
        };

        // A field of the duel reached through the given members, written as its type is.
        template <auto... tMembers>
        constexpr sStateField Field(const char* const name)
        {
            return {name, [](const sTextSink& sink, uint64_t, const sDuelState& state, const Input::cInputBuffer&) {
                        WriteValue(sink, (state .* ... .* tMembers));
                    }};
        }

        void WriteStep(const sTextSink& sink, const uint64_t step, const sDuelState&, const Input::cInputBuffer&)
        {
            char text[24];
            const int length = std::snprintf(text, sizeof(text), "%" PRIu64, step);
            Write(sink, text, static_cast<size_t>(length));
        }

        // The queued inputs by name, oldest first.
        void WriteQueue(const sTextSink& sink, uint64_t, const sDuelState& state, const Input::cInputBuffer& inputs)
        {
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

        // The state line, field by field in the order written. Reading and comparing go by the names a line
        // holds, so a field added here is read and compared as it is.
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

        // A duel-state line taken apart into its fields, nested names joined with dots. Its few fixed
        // fields fit easily; a line with more is not one of ours.
        struct sFlatState
        {
            static constexpr size_t kMostFields = 48;
            static constexpr int kDeepest = 3;

            struct sField
            {
                char name[64] = {};
                std::string_view value;
            };

            sField fields[kMostFields];
            size_t count = 0;
        };

        // Every line written must read back: each name fits the reader's, and the fields fit its count and depth.
        constexpr bool IsReadable(const sStateField& field)
        {
            const std::string_view name = field.name;
            const size_t dot = name.find('.');
            return !name.empty() && name.size() < sizeof(sFlatState::sField::name) &&
                   (dot == std::string_view::npos || name.find('.', dot + 1) == std::string_view::npos);
        }
        static_assert(std::size(kStateFields) <= sFlatState::kMostFields);
        static_assert(sFlatState::kDeepest >= 2);
        static_assert(std::ranges::all_of(kStateFields, IsReadable));

        class cStateReader
        {
        public:
            cStateReader(const std::string_view text, sFlatState& state) : m_text(text), m_state(state) {}

            bool Read()
            {
                while (!m_text.empty() && (m_text.back() == '\n' || m_text.back() == '\r'))
                {
                    m_text.remove_suffix(1);
                }
                char prefix[sizeof(sFlatState::sField::name)] = {};
                return ReadObject(prefix, 0, 0) && m_position == m_text.size();
            }

        private:
            bool Take(const char c)
            {
                if (m_position < m_text.size() && m_text[m_position] == c)
                {
                    ++m_position;
                    return true;
                }
                return false;
            }

            bool IsAt(const char c) const { return m_position < m_text.size() && m_text[m_position] == c; }

            // A JSON text with its quotes; escapes are checked, not decoded.
            bool ReadString(std::string_view& text)
            {
                const size_t start = m_position;
                if (!Take('"'))
                {
                    return false;
                }
                while (m_position < m_text.size())
                {
                    const auto c = static_cast<unsigned char>(m_text[m_position++]);
                    if (c == '"')
                    {
                        text = m_text.substr(start, m_position - start);
                        return true;
                    }
                    if (c < 0x20)
                    {
                        return false;
                    }
                    if (c == '\\')
                    {
                        if (m_position >= m_text.size())
                        {
                            return false;
                        }
                        const char escaped = m_text[m_position++];
                        if (escaped == 'u')
                        {
                            for (int i = 0; i < 4; ++i, ++m_position)
                            {
                                if (m_position >= m_text.size() || std::strchr("0123456789abcdefABCDEF",
                                                                               m_text[m_position]) == nullptr)
                                {
                                    return false;
                                }
                            }
                        }
                        else if (std::strchr("\"\\/bfnrt", escaped) == nullptr || escaped == '\0')
                        {
                            return false;
                        }
                    }
                }
                return false;
            }

            // A number, true or false as printed (also "nan" and "inf", which %g may print).
            bool ReadWord(std::string_view& word)
            {
                const size_t start = m_position;
                while (m_position < m_text.size() &&
                       (std::strchr("+-.0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                    m_text[m_position]) != nullptr && m_text[m_position] != '\0'))
                {
                    ++m_position;
                }
                word = m_text.substr(start, m_position - start);
                return !word.empty();
            }

            // An array of texts, kept whole.
            bool ReadArray(std::string_view& array)
            {
                const size_t start = m_position;
                if (!Take('['))
                {
                    return false;
                }
                if (!Take(']'))
                {
                    do
                    {
                        std::string_view item;
                        if (!ReadString(item))
                        {
                            return false;
                        }
                    } while (Take(','));
                    if (!Take(']'))
                    {
                        return false;
                    }
                }
                array = m_text.substr(start, m_position - start);
                return true;
            }

            bool ReadObject(char* const prefix, const size_t prefixLength, const int depth)
            {
                if (depth >= sFlatState::kDeepest || !Take('{'))
                {
                    return false;
                }
                if (Take('}'))
                {
                    return true;
                }
                do
                {
                    std::string_view key;
                    if (!ReadString(key) || !Take(':'))
                    {
                        return false;
                    }
                    key = key.substr(1, key.size() - 2);
                    // The name with its prefix and a dot must fit, and names of ours need no escapes.
                    if (key.empty() || key.find('\\') != std::string_view::npos ||
                        prefixLength + key.size() + 2 > sizeof(sFlatState::sField::name))
                    {
                        return false;
                    }
                    std::memcpy(prefix + prefixLength, key.data(), key.size());
                    const size_t nameLength = prefixLength + key.size();
                    prefix[nameLength] = '\0';
                    if (IsAt('{'))
                    {
                        prefix[nameLength] = '.';
                        prefix[nameLength + 1] = '\0';
                        if (!ReadObject(prefix, nameLength + 1, depth + 1))
                        {
                            return false;
                        }
                    }
                    else
                    {
                        std::string_view value;
                        const bool isRead = IsAt('"') ? ReadString(value) : IsAt('[') ? ReadArray(value)
                                                                                      : ReadWord(value);
                        if (!isRead || m_state.count == sFlatState::kMostFields)
                        {
                            return false;
                        }
                        sFlatState::sField& field = m_state.fields[m_state.count++];
                        std::memcpy(field.name, prefix, nameLength + 1);
                        field.value = value;
                    }
                    prefix[prefixLength] = '\0';
                } while (Take(','));
                return Take('}');
            }

            std::string_view m_text;
            sFlatState& m_state;
            size_t m_position = 0;
        };

        void SetDifference(sStateDifference& difference, const char* const field, const std::string_view expected,
                           const std::string_view actual)
        {
            std::snprintf(difference.field, sizeof(difference.field), "%s", field);
            difference.expected = expected;
            difference.actual = actual;
        }
    }

    void WriteDuelState(const sTextSink& sink, const uint64_t step, const cDuel& duel)
    {
        WriteDuelState(sink, step, duel.state, duel.inputBuffer);
    }

    void WriteDuelState(const sTextSink& sink, const uint64_t step, const sDuelState& state,
                        const Input::cInputBuffer& inputs)
    {
        std::string_view object;  // the nested object open, "" at the top level
        char separator = '{';
        for (const sStateField& field : kStateFields)
        {
            const std::string_view name = field.name;
            const size_t dot = name.find('.');
            const std::string_view fieldObject = dot == std::string_view::npos ? "" : name.substr(0, dot);
            const std::string_view key = dot == std::string_view::npos ? name : name.substr(dot + 1);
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
        if (!object.empty())
        {
            Write(sink, "}", 1);
        }
        Write(sink, "}\n", 2);
    }

    bool IsDuelStateLine(const std::string_view text)
    {
        sFlatState state;
        return cStateReader(text, state).Read();
    }

    bool CompareDuelStates(const std::string_view expected, const std::string_view actual,
                           sStateDifference& difference)
    {
        sFlatState expectedState;
        sFlatState actualState;
        if (!cStateReader(expected, expectedState).Read() || !cStateReader(actual, actualState).Read())
        {
            return false;
        }
        difference = {};
        for (size_t i = 0; i < expectedState.count || i < actualState.count; ++i)
        {
            if (i == expectedState.count)
            {
                SetDifference(difference, actualState.fields[i].name, "(none)", actualState.fields[i].value);
                return true;
            }
            const sFlatState::sField& field = expectedState.fields[i];
            if (i == actualState.count || std::strcmp(field.name, actualState.fields[i].name) != 0)
            {
                SetDifference(difference, field.name, field.value, "(none)");
                return true;
            }
            if (field.value != actualState.fields[i].value)
            {
                SetDifference(difference, field.name, field.value, actualState.fields[i].value);
                return true;
            }
        }
        return true;
    }
}

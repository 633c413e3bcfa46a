/*
 * Takes duel-state lines apart and finds the first field in which two of them differ. A small
 * recursive reader walks the JSON once and fills a fixed array with dotted names and the raw text
 * of their values, without decoding either. The comparison then goes through two such arrays side
 * by side, by position. Values remain views into the caller's text, so that text must outlive the
 * result.
 */
#include "DuelState.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace tevrak
{
    namespace
    {
        // A duel-state line taken apart into its fields, nested names joined with dots. Its few fixed
        // fields fit easily; a line with more is not one of ours.
        struct sFlatState
        {
            static constexpr size_t kMostFields = kMostStateLineFields;
            static constexpr int kDeepest = kDeepestStateLine;

            struct sField
            {
                // The name is copied because the reader keeps reusing its one buffer to build
                // names; the value just points into the line that was read.
                char name[sizeof(sStateDifference::field)] = {};
                std::string_view value;
            };

            sField fields[kMostFields];
            // Only the first count entries are filled. After a failed read they hold whatever was
            // found before the failure and are not to be used.
            size_t count = 0;
        };

        // A reader serves one text and one Read call: the position only moves forward and is not
        // put back on failure. The state is held by reference and must outlive the reader.
        class cStateReader
        {
        public:
            cStateReader(const std::string_view text, sFlatState& state) : m_text(text), m_state(state) {}

            bool Read()
            {
                // Strips both characters in any number, so a line ending in \r\n reads the same as
                // one ending in \n or in nothing.
                while (!m_text.empty() && (m_text.back() == '\n' || m_text.back() == '\r'))
                {
                    m_text.remove_suffix(1);
                }
                // One buffer is shared by all levels of ReadObject; each level appends its keys
                // after the prefix it was given.
                char prefix[sizeof(sFlatState::sField::name)] = {};
                // Text left over after the closing brace, even a space or a second object, makes
                // the line invalid.
                return ReadObject(prefix, 0, 0) && m_position == m_text.size();
            }

        private:
            bool Take(const char c)
            {
                // The position moves only on a match, so callers can use this both to demand a
                // character and to try for an optional one.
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
                        // The quotes stay part of the result, which keeps the text "true" distinct
                        // from the bare word true when values are compared.
                        text = m_text.substr(start, m_position - start);
                        return true;
                    }
                    // A raw control character is not allowed inside a JSON text; the writer turns
                    // them into escapes. The unsigned cast above lets UTF-8 bytes from 0x80 up
                    // pass.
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
                // The text ended before the closing quote.
                return false;
            }

            // A number, true or false as printed (also "nan" and "inf", which %g may print).
            bool ReadWord(std::string_view& word)
            {
                const size_t start = m_position;
                // strchr also finds the terminator of its list, so a zero byte has to be ruled out
                // on its own. The run stops at the first other character, normally a comma or a
                // brace.
                while (m_position < m_text.size() &&
                       (std::strchr("+-.0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                    m_text[m_position]) != nullptr && m_text[m_position] != '\0'))
                {
                    ++m_position;
                }
                word = m_text.substr(start, m_position - start);
                // An empty word means that nothing usable stood after the colon, so the line is
                // refused.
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
                    // After a comma the loop demands another text, so ["a",] is refused; the empty
                    // array was handled before it.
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

            // The prefix is the dotted path of this object including its final dot, "" at the top,
            // and prefixLength is where its keys are written. Each key that holds a plain value
            // becomes one entry of the state, in the order of the text.
            bool ReadObject(char* const prefix, const size_t prefixLength, const int depth)
            {
                // Depths 0 to 2 are accepted with the limit of 3. The test comes before anything
                // is read, so deeply nested input cannot drive the recursion further.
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
                    // A text that was read has at least its two quotes, so the subtraction cannot
                    // wrap. Below "player." (7 characters) a key may have up to 55: 7 + 55 + 2 is
                    // the full 64.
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
                        // "player" becomes "player." and the nested call writes its keys from
                        // index 7. The size check above kept room for this dot and the terminator.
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
                        // The count is tested before the entry is taken, so a line with one field
                        // too many fails instead of writing past the array.
                        if (!isRead || m_state.count == sFlatState::kMostFields)
                        {
                            return false;
                        }
                        sFlatState::sField& field = m_state.fields[m_state.count++];
                        std::memcpy(field.name, prefix, nameLength + 1);
                        field.value = value;
                    }
                    // Cuts the name back to this object's prefix, dropping the key and whatever a
                    // nested call added.
                    prefix[prefixLength] = '\0';
                } while (Take(','));
                return Take('}');
            }

            std::string_view m_text;
            sFlatState& m_state;
            size_t m_position = 0;
        };

        // The name is copied because the arrays it comes from are locals of CompareDuelStates. The
        // values stay views, either into the compared lines or of the literal "(none)".
        void SetDifference(sStateDifference& difference, const char* const field, const std::string_view expected,
                           const std::string_view actual)
        {
            std::snprintf(difference.field, sizeof(difference.field), "%s", field);
            difference.expected = expected;
            difference.actual = actual;
        }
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
        // Both lines must be read before the result is touched, which is what leaves it alone on
        // failure.
        if (!cStateReader(expected, expectedState).Read() || !cStateReader(actual, actualState).Read())
        {
            return false;
        }
        difference = {};
        // Runs to the end of the longer line, so a field that only one of them has at its end is
        // reported too.
        for (size_t i = 0; i < expectedState.count || i < actualState.count; ++i)
        {
            if (i == expectedState.count)
            {
                SetDifference(difference, actualState.fields[i].name, "(none)", actualState.fields[i].value);
                return true;
            }
            const sFlatState::sField& field = expectedState.fields[i];
            // Fields are matched by position, not searched for. If the names at one place differ,
            // the expected field is reported with "(none)" as its actual value and the comparison
            // ends.
            if (i == actualState.count || std::strcmp(field.name, actualState.fields[i].name) != 0)
            {
                SetDifference(difference, field.name, field.value, "(none)");
                return true;
            }
            // Values are compared as text, so 1 and 1.0 would differ, while nan equals nan. This
            // suits lines whose numbers were printed by the same writer.
            if (field.value != actualState.fields[i].value)
            {
                SetDifference(difference, field.name, field.value, actualState.fields[i].value);
                return true;
            }
        }
        return true;
    }
}

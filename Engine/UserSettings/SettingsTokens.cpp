/*
 * Cuts Lua source text into tokens in a single pass and answers a few questions about single
 * tokens, so that an editor can find statements without a full parser. cTokenizer keeps a position
 * and a line number that move together through Advance. Its Run alternates between skipping space
 * and comments and reading one token, then works out keywords, line starts and nesting depth from
 * the token and those before it. The tokens hold offsets, not text, so the functions that take one
 * need the same text it was cut from.
 */
#include "SettingsTokens.h"

#include <algorithm>
#include <cctype>

namespace tevrak::UserSettings
{
    namespace
    {
        // Lua's reserved words. A word that opens or closes a block must be in this list as well
        // as in its own below, because a word that stays a Name never moves the depth.
        constexpr std::string_view kKeywords[] = {
            "and",   "break", "do",  "else", "elseif", "end",    "false", "for",  "function", "goto", "if",
            "in",    "local", "nil", "not",  "or",     "repeat", "return", "then", "true",    "until", "while",
        };
        // "while" and "for" are left out because the "do" that follows them opens their block;
        // counting both would leave the depth one too high after the single "end". "then", "else"
        // and "elseif" are left out likewise, "if" having opened the block already.
        constexpr std::string_view kOpeners[] = {"function", "do", "if", "repeat", "(", "[", "{"};
        constexpr std::string_view kClosers[] = {"end", "until", ")", "]", "}"};
        // The first match is taken, so "..." has to come before "..", or it would be cut into ".."
        // and ".".
        constexpr std::string_view kLongSymbols[] = {"...", "==", "~=", "<=", ">=", "//", "..", "::", "<<", ">>"};

        template <size_t tCount>
        bool IsOneOf(const std::string_view word, const std::string_view (&words)[tCount])
        {
            return std::find(std::begin(words), std::end(words), word) != std::end(words);
        }

        bool IsNameStart(const char c)
        {
            // The cast matters for bytes above 127, as in UTF-8 text: where char is signed they
            // are negative, and passing such a value to isalpha is undefined.
            return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
        }

        bool IsNamePart(const char c)
        {
            return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
        }

        class cTokenizer
        {
        public:
            explicit cTokenizer(const std::string_view text) : m_text(text) {}

            std::vector<sToken> Run()
            {
                SkipPreamble();
                std::vector<sToken> tokens;
                uint32_t depth = 0;
                for (;;)
                {
                    // ReadToken takes at least one character whatever it meets, so the loop
                    // reaches the end of any text, even one that isn't valid Lua.
                    SkipSpaceAndComments();
                    if (m_at >= m_text.size())
                    {
                        return tokens;
                    }
                    sToken token;
                    // Taken before ReadToken moves on: a long string may span several lines, and
                    // its token carries the line it begins on.
                    token.begin = m_at;
                    token.line = m_line;
                    token.kind = ReadToken();
                    token.end = m_at;
                    token.startsLine = tokens.empty() || tokens.back().line != token.line;
                    const std::string_view word = token.text(m_text);
                    if (token.kind == eTokenKind::Name && IsOneOf(word, kKeywords))
                    {
                        token.kind = eTokenKind::Keyword;
                    }
                    // Strings are kept out here, so one whose text holds "end" or "{" doesn't
                    // change the depth.
                    const bool isOperator = token.kind == eTokenKind::Keyword || token.kind == eTokenKind::Symbol;
                    // A closer lowers the depth before it is stored and an opener raises it after,
                    // so both carry the depth outside their block: in "t = {sound = 1}" the braces
                    // have depth 0 and "sound" has 1. The check against 0 keeps a stray closer
                    // from wrapping the unsigned counter round.
                    if (isOperator && IsOneOf(word, kClosers) && depth > 0)
                    {
                        --depth;
                    }
                    token.depth = depth;
                    if (isOperator && IsOneOf(word, kOpeners))
                    {
                        ++depth;
                    }
                    tokens.push_back(token);
                }
            }

        private:
            char At(const size_t offset) const
            {
                // Past the end this gives '\0', which matches no character the callers look for,
                // so they can look ahead without checking the length.
                return m_at + offset < m_text.size() ? m_text[m_at + offset] : '\0';
            }

            // Every move through the text goes through here, as this is where lines are counted.
            // It stops at the end of the text, so a count that is too large does no harm.
            void Advance(const size_t count = 1)
            {
                for (size_t i = 0; i < count && m_at < m_text.size(); ++i, ++m_at)
                {
                    m_line += m_text[m_at] == '\n' ? 1 : 0;
                }
            }

            void SkipPreamble()
            {
                // The mark's bytes would otherwise be read as part of the first line, and a
                // setting assigned there would no longer be its first token.
                if (m_text.starts_with("\xEF\xBB\xBF"))
                {
                    Advance(3);
                }
                if (At(0) == '#')
                {
                    // Stops at the newline instead of passing it; it is skipped as space later and
                    // counted then.
                    while (m_at < m_text.size() && At(0) != '\n')
                    {
                        Advance();
                    }
                }
            }

            // The level of a long bracket opening here ("[[" is 0, "[==[" is 2), or -1 when none opens.
            int LongBracketLevel() const
            {
                if (At(0) != '[')
                {
                    return -1;
                }
                size_t level = 0;
                while (At(1 + level) == '=')
                {
                    ++level;
                }
                return At(1 + level) == '[' ? static_cast<int>(level) : -1;
            }

            void SkipLongBracket(const int level)
            {
                // Passes the opening bracket, two characters and its equals signs: 4 for "[==[",
                // which is level 2 and closes with "]==]". With no closing bracket the rest of the
                // text is taken.
                Advance(static_cast<size_t>(level) + 2);
                const std::string close = "]" + std::string(static_cast<size_t>(level), '=') + "]";
                const size_t end = m_text.find(close, m_at);
                Advance(end == std::string_view::npos ? m_text.size() - m_at : end - m_at + close.size());
            }

            void SkipSpaceAndComments()
            {
                for (;;)
                {
                    if (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(At(0))) != 0)
                    {
                        Advance();
                    }
                    else if (At(0) == '-' && At(1) == '-')
                    {
                        Advance(2);
                        // Must come after the two dashes are passed, since the level is read at
                        // the current position. "--[[" opens a comment that may span lines, while
                        // "--[" followed by anything else but a long bracket is an ordinary one.
                        if (const int level = LongBracketLevel(); level >= 0)
                        {
                            SkipLongBracket(level);
                            // Skips the loop below, which would drop the rest of the line: in
                            // "--[[ old ]] sound = true" the assignment is still code.
                            continue;
                        }
                        while (m_at < m_text.size() && At(0) != '\n')
                        {
                            Advance();
                        }
                    }
                    else
                    {
                        return;
                    }
                }
            }

            eTokenKind ReadToken()
            {
                const char c = At(0);
                if (IsNameStart(c))
                {
                    while (IsNamePart(At(0)))
                    {
                        Advance();
                    }
                    return eTokenKind::Name;
                }
                if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
                    (c == '.' && std::isdigit(static_cast<unsigned char>(At(1))) != 0))
                {
                    ReadNumber();
                    return eTokenKind::Number;
                }
                if (c == '"' || c == '\'')
                {
                    ReadShortString(c);
                    return eTokenKind::String;
                }
                // Has to be tried before the symbols, or "[[" would become two opening brackets
                // and the string's content would be cut into tokens.
                if (const int level = LongBracketLevel(); level >= 0)
                {
                    SkipLongBracket(level);
                    return eTokenKind::LongString;
                }
                for (const std::string_view symbol : kLongSymbols)
                {
                    if (m_text.substr(m_at).starts_with(symbol))
                    {
                        Advance(symbol.size());
                        return eTokenKind::Symbol;
                    }
                }
                Advance();
                return eTokenKind::Symbol;
            }

            // Takes letters and digits as far as they go, so "12abc" is one token, not a number
            // and a name. A sign belongs to the number only right after its exponent letter:
            // "1e-5" is one token, whereas "0xE+1" stops before the plus, because in a hexadecimal
            // number E is a digit and the exponent letter is P.
            void ReadNumber()
            {
                const bool isHex = At(0) == '0' && (At(1) == 'x' || At(1) == 'X');
                const std::string_view exponents = isHex ? "Pp" : "Ee";
                for (;;)
                {
                    const char c = At(0);
                    if (exponents.find(c) != std::string_view::npos && (At(1) == '+' || At(1) == '-'))
                    {
                        Advance(2);
                    }
                    else if (IsNamePart(c) || c == '.')
                    {
                        Advance();
                    }
                    else
                    {
                        return;
                    }
                }
            }

            void ReadShortString(const char quote)
            {
                Advance();
                while (m_at < m_text.size() && At(0) != quote && At(0) != '\n')
                {
                    // A backslash takes the character after it along, so an escaped quote doesn't
                    // end the string.
                    Advance(At(0) == '\\' ? 2 : 1);
                }
                Advance();
            }

            std::string_view m_text;
            size_t m_at = 0;
            uint32_t m_line = 1;
        };
    }

    std::vector<sToken> Tokenize(const std::string_view text)
    {
        return cTokenizer(text).Run();
    }

    // Symbols such as "=" or "," and words such as "and" leave something open that the next line
    // continues. A label's closing "::" isn't accepted either, so an assignment right below a
    // label isn't changed in place.
    bool EndsStatement(const sToken& token, const std::string_view text)
    {
        const std::string_view word = token.text(text);
        switch (token.kind)
        {
        case eTokenKind::Name:
        case eTokenKind::Number:
        case eTokenKind::String:
        case eTokenKind::LongString:
            return true;
        case eTokenKind::Keyword:
            return word == "true" || word == "false" || word == "nil" || word == "end" || word == "break";
        case eTokenKind::Symbol:
            return word == ")" || word == "]" || word == "}" || word == ";" || word == "...";
        }
        return false;
    }

    // "(", "{" and strings are refused because at the start of a line Lua may take them as the
    // arguments of a call begun on the line before.
    bool StartsStatement(const sToken& token, const std::string_view text)
    {
        constexpr std::string_view kStatementKeywords[] = {"break", "do",     "else",   "elseif", "end",
                                                           "for",   "function", "goto", "if",     "local",
                                                           "repeat", "return", "until", "while"};
        const std::string_view word = token.text(text);
        switch (token.kind)
        {
        case eTokenKind::Name:
            return true;
        case eTokenKind::Keyword:
            return IsOneOf(word, kStatementKeywords);
        case eTokenKind::Symbol:
            return word == ";" || word == "::";
        default:
            return false;
        }
    }

    bool IsLiteral(const sToken& token, const std::string_view text)
    {
        const std::string_view word = token.text(text);
        // A LongString doesn't count, so a value in long brackets isn't replaced in place.
        return token.kind == eTokenKind::Number || token.kind == eTokenKind::String ||
               (token.kind == eTokenKind::Keyword && (word == "true" || word == "false" || word == "nil"));
    }
}

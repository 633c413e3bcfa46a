#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The settings file's Lua text cut into its tokens, enough to tell a statement at the top of the chunk from one
// inside a block, a table or a string, so that the file can be edited without changing what else it does.
namespace tevrak::UserSettings
{
    enum class eTokenKind : uint8_t
    {
        Name,
        Keyword,
        Number,
        String,  // a short string; a long one is LongString
        LongString,
        Symbol,
    };

    struct sToken
    {
        eTokenKind kind = eTokenKind::Symbol;
        size_t begin = 0;
        size_t end = 0;
        uint32_t line = 0;
        // Blocks and brackets open where the token starts.
        uint32_t depth = 0;
        // The first token of its line.
        bool startsLine = false;

        std::string_view text(const std::string_view source) const { return source.substr(begin, end - begin); }
    };

    // The tokens of text, comments left out, as Lua's own loader sees them (a byte order mark and a first line
    // starting with '#' skipped). Text Lua would refuse is cut as well as it goes.
    std::vector<sToken> Tokenize(std::string_view text);

    // A token after which a new statement may begin on the next line without joining it: a value, a name or a
    // closing bracket, "end", "break" or ";".
    bool EndsStatement(const sToken& token, std::string_view text);
    // A token that can only begin a statement of its own: a name, a statement's keyword, ";" or "::".
    bool StartsStatement(const sToken& token, std::string_view text);
    // A number, a short string, true, false or nil.
    bool IsLiteral(const sToken& token, std::string_view text);
}

/*
 * Works new values into the settings file's Lua text by editing tokens, without running anything.
 * EditSettingsText cuts the text once, finds for each assignment the last token with its name and
 * lets IsPlainAssignment decide whether the literal there can be swapped. What can't be swapped
 * becomes a new line at the end, provided that IsDeclaredLocal finds no local in the way. Swaps
 * come before appended lines, because the places found are offsets into the original text.
 */
#include "SettingsText.h"

#include "SettingsTokens.h"

#include <Platform/TextLines.h>

#include <algorithm>
#include <vector>

namespace tevrak::UserSettings
{
    namespace
    {
        // Where a global's value stands in the text, when it can be replaced there.
        struct sPlace
        {
            // Byte offsets into the text, the end exclusive: in "sound = true" at the start of the
            // file the value is 8 to 12. They are set only when the place is replaceable.
            size_t valueBegin = 0;
            size_t valueEnd = 0;
            bool isReplaceable = false;
            bool isFound = false;
        };

        // "name = literal" alone on its line (a comment may follow), at the top of the chunk, between two
        // complete statements: replacing the literal changes nothing else the chunk does.
        bool IsPlainAssignment(const std::vector<sToken>& tokens, const size_t at, std::string_view text,
                               sPlace& place)
        {
            const sToken& name = tokens[at];
            // Starting a line isn't enough: after a line "a," the name would be one more target of
            // a multiple assignment, and after "x = y +" part of an expression. So the token
            // before it must end a statement.
            if (name.depth != 0 || !name.startsLine || (at > 0 && !EndsStatement(tokens[at - 1], text)))
            {
                return false;
            }
            size_t next = at + 1;
            if (next >= tokens.size() || tokens[next].text(text) != "=" || tokens[next].line != name.line)
            {
                return false;
            }
            ++next;
            const size_t valueBegin = next;
            // The minus is a token of its own, so for "soundVolume = -5" the replaced range has to
            // run from the minus to the end of the 5.
            if (next < tokens.size() && tokens[next].text(text) == "-")
            {
                ++next;
            }
            if (next >= tokens.size() || !IsLiteral(tokens[next], text) || tokens[next].line != name.line ||
                tokens[valueBegin].line != name.line)
            {
                return false;
            }
            const size_t last = next;
            // A value can run on in the next line: with "+ 10" below "soundVolume = 50", swapping
            // the 50 would only change part of a sum. The next token must therefore be on a later
            // line and begin a statement, unless the text ends here.
            if (last + 1 < tokens.size() && (tokens[last + 1].line == name.line || !StartsStatement(tokens[last + 1], text)))
            {
                return false;
            }
            place.valueBegin = tokens[valueBegin].begin;
            place.valueEnd = tokens[last].end;
            return true;
        }

        // A local of the name at the top of the chunk would take an assignment appended after it.
        bool IsDeclaredLocal(const std::vector<sToken>& tokens, const std::string_view name, std::string_view text)
        {
            for (size_t at = 0; at < tokens.size(); ++at)
            {
                // Only depth 0 counts, since a local inside a block is out of scope again by the
                // end of the text, where the new line would go.
                if (tokens[at].depth != 0 || tokens[at].text(text) != "local")
                {
                    continue;
                }
                size_t next = at + 1;
                if (next < tokens.size() && tokens[next].text(text) == "function")
                {
                    ++next;
                }
                // The names a declaration lists, each perhaps with an attribute ("<const>").
                while (next < tokens.size() && tokens[next].kind == eTokenKind::Name)
                {
                    if (tokens[next].text(text) == name)
                    {
                        return true;
                    }
                    ++next;
                    if (next + 2 < tokens.size() && tokens[next].text(text) == "<")
                    {
                        // An attribute is three tokens, "<", its name and ">", so in "local a
                        // <const>, sound" this lands on the comma and the loop goes on to "sound".
                        next += 3;
                    }
                    if (next >= tokens.size() || tokens[next].text(text) != ",")
                    {
                        break;
                    }
                    ++next;
                }
            }
            return false;
        }
    }

    bool EditSettingsText(const std::string_view text, const std::span<const sAssignment> assignments,
                          std::string& edited)
    {
        const std::vector<sToken> tokens = Tokenize(text);
        if (std::any_of(tokens.begin(), tokens.end(),
                        [&](const sToken& token) { return token.depth == 0 && token.text(text) == "return"; }))
        {
            return false;
        }
        std::vector<sPlace> places(assignments.size());
        for (size_t i = 0; i < assignments.size(); ++i)
        {
            // Going backwards, the first hit is the last mention. A mention that merely reads the
            // name, or uses it as a table key, counts as well; it isn't a plain assignment, so the
            // value isn't swapped in place.
            for (size_t at = tokens.size(); at-- > 0;)
            {
                if (tokens[at].kind == eTokenKind::Name && tokens[at].text(text) == assignments[i].name)
                {
                    places[i].isFound = true;
                    places[i].isReplaceable = IsPlainAssignment(tokens, at, text, places[i]);
                    break;
                }
            }
            if (!places[i].isReplaceable && IsDeclaredLocal(tokens, assignments[i].name, text))
            {
                return false;
            }
        }

        std::vector<Platform::sTextReplacement> replacements;
        for (size_t i = 0; i < assignments.size(); ++i)
        {
            if (places[i].isReplaceable)
            {
                replacements.push_back({places[i].valueBegin, places[i].valueEnd, assignments[i].value});
            }
        }
        // With "sound = true -- loud" in the file, setting sound to false and vsync to true gives
        // "sound = false -- loud" here, and the loop below then adds "vsync = true".
        std::string result = Platform::ReplaceTextParts(text, replacements);
        const std::string_view lineEnd = Platform::FindLineEnd(text);
        for (size_t i = 0; i < assignments.size(); ++i)
        {
            if (!places[i].isReplaceable)
            {
                const std::string line = std::string(assignments[i].name) + " = " + std::string(assignments[i].value);
                Platform::AppendLine(result, line, lineEnd);
            }
        }
        // Assigned only now, past the last refusal, so the caller's string never holds a half-made
        // edit.
        edited = std::move(result);
        return true;
    }
}

/*
 * Reads the text of the keys file into the player's controls, one line at a time. Each line is
 * stripped of its comment, matched to an action's row, and parsed into a local set of keys and
 * gamepad controls that is stored only when all of it is good. Two flags for each row, shared by
 * all the lines, remember which actions are set and which have failed, so that repeated actions
 * and keys taken by an earlier line are caught.
 */
#include "KeysFile.h"
#include "KeysFileLines.h"

#include <Input/KeyNames.h>
#include <Logging/Logging.h>

#include <algorithm>

namespace tevrak
{
    namespace
    {
        using Input::eGamepadControl;
        using Input::eKey;

        // Calls take(name) for each comma-separated name of the list; stops at the first false.
        template <typename tTake>
        bool ForEachName(std::string_view list, tTake&& take)
        {
            // An empty list still calls take once, with an empty name, and so does a trailing
            // comma: "J," gives "J" and then "". Without a comma, substr takes the whole rest.
            while (true)
            {
                const size_t comma = list.find(',');
                if (!take(TrimKeysText(list.substr(0, comma))))
                {
                    return false;
                }
                if (comma == std::string_view::npos)
                {
                    return true;
                }
                list.remove_prefix(comma + 1);
            }
        }

        struct sLineReader
        {
            const char* fileName;
            unsigned lineNumber;
            cPlayerControls& controls;
            // References to the arrays in ReadKeysText, so what one line sets is seen by the lines
            // after it.
            bool (&isRowRead)[kBindableActionCount];
            bool (&isRowBad)[kBindableActionCount];

            void Reject(const char* const action, const char* const why, const std::string_view what) const
            {
                Logging::WriteError("%s:%u: %s \"%.*s\"; %s keeps its default keys", fileName, lineNumber, why,
                                    static_cast<int>(what.size()), what.data(), action);
            }

            // Only rows that a line has set count. The default keys of other rows don't block a
            // key here, so a line may take a key that is another action's default.
            bool IsKeyOfAnotherLine(const size_t row, const eKey key) const
            {
                for (size_t other = 0; other < kBindableActionCount; ++other)
                {
                    const auto keys = controls.Get(other).GetKeys();
                    if (other != row && isRowRead[other] &&
                        std::any_of(keys.begin(), keys.end(), [key](const Input::sKeyCombo c) { return c.key == key; }))
                    {
                        return true;
                    }
                }
                return false;
            }

            void Read(const std::string_view line)
            {
                const size_t equals = line.find('=');
                if (equals == std::string_view::npos)
                {
                    Logging::WriteError("%s:%u: not \"Action = keys\": \"%.*s\"", fileName, lineNumber,
                                        static_cast<int>(line.size()), line.data());
                    return;
                }
                const std::string_view actionName = TrimKeysText(line.substr(0, equals));
                const size_t row = FindActionRow(actionName);
                if (row == kNoRow)
                {
                    Logging::WriteError("%s:%u: unknown action \"%.*s\"", fileName, lineNumber,
                                        static_cast<int>(actionName.size()), actionName.data());
                    return;
                }
                const char* const action = GetActionName(kBindableActions[row]);
                // Testing the bad flag as well keeps a third line for the same action from being
                // accepted after the second one has cleared isRowRead.
                if (isRowRead[row] || isRowBad[row])
                {
                    Reject(action, "the action is given again", actionName);
                    Fail(row);
                    return;
                }
                std::string_view rest = line.substr(equals + 1);
                const size_t semicolon = rest.find(';');
                // Starting from the defaults keeps the default gamepad controls for a line without
                // ';'. The keys are dropped, since the line has to name its own.
                sBoundControls bound = controls.GetDefault(row);
                bound.keyCount = 0;
                const bool areKeysRead = ForEachName(rest.substr(0, semicolon), [&](const std::string_view name) {
                    const eKey key = Input::FindKey(name);
                    if (key == eKey::Count)
                    {
                        Reject(action, "unknown key", name);
                        return false;
                    }
                    // A key repeated within this line passes, because a row isn't compared with
                    // itself; the message for a refused Set below covers that case.
                    if (controls.IsReservedKey(key) || IsKeyOfAnotherLine(row, key))
                    {
                        Reject(action, "the key is another action's", name);
                        return false;
                    }
                    if (bound.keyCount + size_t{1} >= kMaxBoundKeys)
                    {
                        Reject(action, "too many keys at", name);
                        return false;
                    }
                    bound.keys[bound.keyCount++] = Input::sKeyCombo{key};
                    return true;
                });
                if (!areKeysRead)
                {
                    Fail(row);
                    return;
                }
                if (semicolon != std::string_view::npos)
                {
                    // The ';' replaces the default controls even when nothing follows it: "J ;"
                    // leaves the action without gamepad controls, while "J" keeps the default
                    // ones. The empty list is accepted before ForEachName, which would otherwise
                    // pass on an empty name to be rejected.
                    bound.gamepadControls = 0;
                    const std::string_view list = TrimKeysText(rest.substr(semicolon + 1));
                    const bool areControlsRead = list.empty() || ForEachName(list, [&](const std::string_view name) {
                        const eGamepadControl control = Input::FindGamepadControl(name);
                        if (control == eGamepadControl::Count || controls.IsReservedGamepadControl(control))
                        {
                            Reject(action, "not a gamepad control of its own", name);
                            return false;
                        }
                        bound.gamepadControls |= Input::GamepadControlBit(control);
                        return true;
                    });
                    if (!areControlsRead)
                    {
                        Fail(row);
                        return;
                    }
                }
                if (!controls.Set(row, bound))
                {
                    Reject(action, "no keys, or one twice, in", TrimKeysText(rest));
                    Fail(row);
                    return;
                }
                // Set only after the controls took the row, so that a rejected line's keys don't
                // count as taken.
                isRowRead[row] = true;
            }

            // Puts the row back to its defaults, which also undoes an earlier good line for the
            // same action. With isRowRead cleared, the keys of that earlier line are free for
            // later lines.
            void Fail(const size_t row)
            {
                isRowBad[row] = true;
                isRowRead[row] = false;
                controls.Set(row, controls.GetDefault(row));
            }
        };
    }

    // The result is a view into the same characters, not a copy; EditKeysText relies on this to
    // find a setting's place in the file. Newlines aren't trimmed.
    std::string_view TrimKeysText(std::string_view text)
    {
        const auto isSpace = [](const char c) { return c == ' ' || c == '\t' || c == '\r'; };
        while (!text.empty() && isSpace(text.front()))
        {
            text.remove_prefix(1);
        }
        while (!text.empty() && isSpace(text.back()))
        {
            text.remove_suffix(1);
        }
        return text;
    }

    size_t FindActionRow(const std::string_view name)
    {
        for (size_t row = 0; row < kBindableActionCount; ++row)
        {
            if (name == GetActionName(kBindableActions[row]))
            {
                return row;
            }
        }
        return kNoRow;
    }

    void ReadKeysText(std::string_view text, const char* const fileName, cPlayerControls& controls)
    {
        bool isRowRead[kBindableActionCount] = {};
        bool isRowBad[kBindableActionCount] = {};
        sLineReader reader{fileName, 0, controls, isRowRead, isRowBad};
        while (!text.empty())
        {
            // Counted before blank and comment lines are skipped, so the logged number is the
            // line's place in the file.
            ++reader.lineNumber;
            const size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            // Takes the newline along with the line; a last line without one uses up the rest,
            // which ends the loop.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            line = GetLineSetting(line);
            if (!line.empty())
            {
                reader.Read(line);
            }
        }
    }
}

/*
 * Turns the player's controls back into the text of the keys file, either whole or as an edit of
 * the existing text. The edit first finds the rows that differ from those last written and
 * prepares their settings, then scans the old text for the lines naming them and collects
 * replacements. These are applied together, and changed actions that had no line are appended
 * last, so the rest of the player's text stays as it was.
 */
#include "KeysFile.h"
#include "KeysFileLines.h"

#include <Input/KeyNames.h>
#include <Platform/TextLines.h>

#include <algorithm>
#include <vector>

namespace tevrak
{
    namespace
    {
        // "LightAttack = MouseLeft, K ; X", as the reader takes it back.
        void AppendSetting(std::string& text, const size_t row, const sBoundControls& bound)
        {
            text += GetActionName(kBindableActions[row]);
            text += " =";
            const char* separator = " ";
            for (const Input::sKeyCombo combo : bound.GetKeys())
            {
                text += separator;
                text += Input::GetKeyName(combo.key);
                separator = ", ";
            }
            // Written even when no gamepad control follows, because the reader takes a missing ';'
            // as a wish for the default controls. An action with only J comes out as "LightAttack
            // = J ;".
            text += " ;";
            separator = " ";
            for (unsigned control = 0; control < Input::kGamepadControlCount; ++control)
            {
                if ((bound.gamepadControls & (uint32_t{1} << control)) != 0)
                {
                    text += separator;
                    text += Input::GetGamepadControlName(static_cast<Input::eGamepadControl>(control));
                    separator = ", ";
                }
            }
        }

        // The order of the keys matters: J, K and K, J count as different. Passing both ends to
        // std::equal makes lists of different lengths unequal.
        bool AreSame(const sBoundControls& left, const sBoundControls& right)
        {
            const auto leftKeys = left.GetKeys();
            const auto rightKeys = right.GetKeys();
            return left.gamepadControls == right.gamepadControls &&
                   std::equal(leftKeys.begin(), leftKeys.end(), rightKeys.begin(), rightKeys.end(),
                              [](const Input::sKeyCombo a, const Input::sKeyCombo b) { return a.key == b.key; });
        }
    }

    std::string WriteKeysText(const cPlayerControls& controls)
    {
        std::string text = "# Vantrel's controls, as its Controls menu keeps them. A line an action:\n"
                           "#   Action = keys and mouse buttons ; gamepad controls\n"
                           "# The names are those of the menu. A bad line leaves its action the default keys.\n";
        for (size_t row = 0; row < kBindableActionCount; ++row)
        {
            AppendSetting(text, row, controls.Get(row));
            text += '\n';
        }
        return text;
    }

    std::string EditKeysText(const std::string_view text, const cPlayerControls& written,
                             const cPlayerControls& controls)
    {
        // Spaces, tabs and carriage returns alone count as empty, but a newline isn't trimmed, so
        // a text of blank lines is edited and gets the changed actions appended.
        if (TrimKeysText(text).empty())
        {
            return WriteKeysText(controls);
        }
        std::string settings[kBindableActionCount];
        bool isChanged[kBindableActionCount] = {};
        for (size_t row = 0; row < kBindableActionCount; ++row)
        {
            isChanged[row] = !AreSame(written.Get(row), controls.Get(row));
            if (isChanged[row])
            {
                AppendSetting(settings[row], row, controls.Get(row));
            }
        }

        // The first line that names a changed action takes its new setting, its comment kept; a later one
        // would make the action given twice, and becomes a comment.
        std::vector<Platform::sTextReplacement> replacements;
        bool isPlaced[kBindableActionCount] = {};
        for (size_t begin = 0; begin < text.size();)
        {
            // Without a newline find gives npos, and min turns it into the end of the text.
            const size_t end = std::min(text.find('\n', begin), text.size());
            const std::string_view line = text.substr(begin, end - begin);
            const std::string_view setting = GetLineSetting(line);
            const size_t equals = setting.find('=');
            const size_t row =
                equals == std::string_view::npos ? kNoRow : FindActionRow(TrimKeysText(setting.substr(0, equals)));
            if (row != kNoRow && isChanged[row])
            {
                // The setting is a view into the line, so the distance between their pointers is
                // its offset. If a line starts at 20 and reads "  LightAttack = J # a", the
                // setting starts at 22 and is 15 long, so 22 to 37 is replaced and the comment
                // stays.
                const size_t settingBegin = begin + static_cast<size_t>(setting.data() - line.data());
                if (isPlaced[row])
                {
                    // An empty range inserts without removing anything, so the old setting stays
                    // readable behind the "# ".
                    replacements.push_back({settingBegin, settingBegin, "# "});
                }
                else
                {
                    replacements.push_back({settingBegin, settingBegin + setting.size(), settings[row]});
                    isPlaced[row] = true;
                }
            }
            // After a last line without a newline this is one past the size, which still ends the
            // loop.
            begin = end + 1;
        }
        // The positions collected above refer to the original text, so new lines are appended only
        // after all replacements are made.
        std::string edited = Platform::ReplaceTextParts(text, replacements);
        const std::string_view lineEnd = Platform::FindLineEnd(text);
        for (size_t row = 0; row < kBindableActionCount; ++row)
        {
            if (isChanged[row] && !isPlaced[row])
            {
                Platform::AppendLine(edited, settings[row], lineEnd);
            }
        }
        return edited;
    }
}

// Builds a key-bindings asset from its Lua source, a list of actions:
//   return {
//       { action = "Quit", events = { "Pressed" }, keys = { "Escape", "Control+Q" } },
//   }
// A key is a key name (Space, A to Z, Digit0 to Digit9, Escape, Enter, Tab, Left, Right, Up, Down, MouseLeft,
// MouseRight, MouseMiddle, Control, Shift, Alt), optionally after modifiers joined with "+"; events are
// "Pressed", "Released" and "Held".
#include "cLuaSource.h"

#include <Input/InputTypes.h>
#include <Input/KeyNames.h>
#include <Tools/LittleEndian.h>

#include <string>
#include <string_view>

namespace
{
    using tevrak::Tools::AppendU16;
    using tevrak::Tools::cLuaSource;
    namespace Input = tevrak::Input;

    constexpr uint16_t kVersion = 2;
    constexpr uint16_t kPlatform = 1;

    // Peels modifiers off the front, one for each '+', and takes what is left as the key.
    // "Control+Shift+Q" sets bit 1, then bit 2, and ends with modifiers 3 and the text "Q"; a text
    // without '+' skips the loop and keeps modifiers 0.
    std::optional<Input::sKeyCombo> ParseCombo(std::string_view text)
    {
        uint8_t modifiers = 0;
        for (size_t plus = text.find('+'); plus != std::string_view::npos; plus = text.find('+'))
        {
            const std::string_view modifier = text.substr(0, plus);
            const uint8_t bit = modifier == "Control" ? 1 : modifier == "Shift" ? 2 : modifier == "Alt" ? 4 : 0;
            // Bit 0 means the word is no modifier, which also covers the empty word in "+Q"; the
            // mask test refuses a repeat such as "Shift+Shift+Q".
            if (bit == 0 || (modifiers & bit) != 0)
            {
                return std::nullopt;
            }
            modifiers |= bit;
            text.remove_prefix(plus + 1);
        }
        const Input::sKeyCombo combo{Input::FindKey(text), static_cast<Input::eModifier>(modifiers)};
        if (!Input::IsValidKeyCombo(combo))
        {
            return std::nullopt;
        }
        return combo;
    }

    // Expects the list of actions on top of the source's stack. When it returns false, bytes may
    // already hold the header and some of the actions, so the content counts only after true.
    bool Build(cLuaSource& source, std::vector<uint8_t>& bytes)
    {
        // The limit of 0xFFFF keeps the count within the 16-bit header field written below.
        const size_t count = source.PushSequenceOfTables(-1, nullptr, "the list of actions", 0xFFFF);
        if (count == 0)
        {
            return false;
        }
        bytes = {'I', 'N', 'P', 'T'};
        AppendU16(bytes, kVersion);
        AppendU16(bytes, kPlatform);
        AppendU16(bytes, static_cast<uint16_t>(count));

        std::vector<std::string> actions;
        for (size_t i = 1; i <= count; ++i)
        {
            std::string where = "action " + std::to_string(i);
            source.PushElement(i);
            const bool hasOnlyFields = source.HasOnlyFields(-1, {"action", "events", "keys"}, where);
            // Each value is read only if the one before it was, so keys being present proves that
            // name and events are too, and the single test below is enough before they are
            // dereferenced.
            const auto name = hasOnlyFields ? source.GetString(-1, "action", where) : std::nullopt;
            const auto events = name ? source.GetStrings(-1, "events", where, 3) : std::nullopt;
            const auto keys = events ? source.GetStrings(-1, "keys", where, 255) : std::nullopt;
            // The action's table comes off before any check, so that the list is on top again when
            // the next PushElement runs.
            source.Pop();
            if (!keys)
            {
                return false;
            }
            if (!TakeActionName(source, *name, where, actions))
            {
                return false;
            }

            uint8_t eventMask = 0;
            for (const auto& event : *events)
            {
                const uint8_t bit = event == "Pressed"    ? Input::EventBit(Input::eEvent::Pressed)
                                    : event == "Released" ? Input::EventBit(Input::eEvent::Released)
                                    : event == "Held"     ? Input::EventBit(Input::eEvent::Held)
                                                          : 0;
                // The bits are combined with OR, so the order of the events in the source doesn't
                // affect the file.
                if (bit == 0 || (eventMask & bit) != 0)
                {
                    return source.Fail(where + " has the event \"" + event +
                                       "\": events are Pressed, Released and Held, each at most once");
                }
                eventMask |= bit;
            }

            std::vector<Input::sKeyCombo> combos;
            for (const auto& key : *keys)
            {
                const auto combo = ParseCombo(key);
                if (!combo)
                {
                    return source.Fail(where + " has the key \"" + key +
                                       "\", which is not a key name with optional Control+, Shift+ or Alt+ "
                                       "before it (a modifier key takes no modifiers)");
                }
                // Compares parsed combinations, not their spelling: "Control+Shift+Q" and
                // "Shift+Control+Q" both give modifiers 3 with the same key.
                for (const auto earlier : combos)
                {
                    if (earlier == *combo)
                    {
                        return source.Fail(where + " has the key \"" + key + "\" twice");
                    }
                }
                combos.push_back(*combo);
            }

            // Both lengths come before the variable parts, so a reader can find where the record
            // ends. "Quit" with two keys takes 3 + 4 + 2 * 2 = 11 bytes. The key count fits its
            // byte because GetStrings was given a limit of 255.
            bytes.push_back(static_cast<uint8_t>(name->size()));
            bytes.push_back(static_cast<uint8_t>(combos.size()));
            bytes.push_back(eventMask);
            bytes.insert(bytes.end(), name->begin(), name->end());
            for (const auto combo : combos)
            {
                bytes.push_back(static_cast<uint8_t>(combo.key));
                bytes.push_back(static_cast<uint8_t>(combo.modifiers));
            }
        }
        source.Pop();
        return true;
    }
}

int main(int argc, char** argv)
{
    return tevrak::Tools::RunBuilder(argc, argv, "<source.lua> <output.input>", Build);
}
